// The map-list cache (stand-in: the chapters read from "MapInfo").
#pragma once

#include <map>

#include "Global/Utils/ZySingleton.h"
#include "PvE/ZyLevel.h"
#include "engine/base/Object.h"

// FIXME: replaced by the map cache with its save operations, versions, map configuration and
// activity time limits; this keeps readAllMapInfo.
class ZyMapInfoHelper : public engine::Object, public ZySingleton<ZyMapInfoHelper> {
public:
    typedef std::map<int, engine::RefPtr<ZyLevelData>> ChapterMap;

    // Rebuilds the chapters from "MapInfo" in the document directory, by ascending chapter id;
    // null when the file cannot be opened.
    const ChapterMap* readAllMapInfo();

private:
    ChapterMap m_chapters;
};

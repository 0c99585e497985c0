// The map-list cache ("MapInfo") and the map configuration beside it ("MapConf").
#pragma once

#include <json/value.h>

#include <map>
#include <string>

#include "Global/Utils/ZySingleton.h"
#include "PvE/ZyLevel.h"
#include "engine/base/Object.h"

class ZyMapInfoHelper : public engine::Object, public ZySingleton<ZyMapInfoHelper> {
public:
    typedef std::map<int, engine::RefPtr<ZyLevelData>> ChapterMap;

    // Write the files from the answers' "version" and "map_info" / "map_conf"; nothing is read.
    bool saveMapInfo(const Json::Value& answer);
    bool saveMapConf(const Json::Value& answer);
    int getMapInfoVersion() const;
    int getMapConfVersion() const;
    // A cache file's "version" as an integer, -1 when missing or unparsable.
    static int getFileVersion(const std::string& name);
    static const char* getMapInfoFilePath() { return "MapInfo"; }

    // Rebuilds the chapters from "MapInfo", by ascending chapter id with each chapter's maps in
    // file order, each map given its weekly windows; null when the file cannot be opened.
    const ChapterMap* readAllMapInfo();
    // A new map record (autoreleased) from the first entry with that id, with its weekly windows;
    // null when there is none or the file cannot be read.
    ZyFirstLevel* getFirstLevel(int mapId) const;

    // The weekly windows of each map (ZyWeeklyWindowData, in file order) from "MapConf": its
    // "map_conf" holds {"map_id", "act_conf": [window...]} entries in "activity" (or is their
    // array). Maps without a window are left out; empty when the file is missing or unreadable.
    std::map<int, engine::RefPtr<engine::Array>> readMapWindows() const;
    // Windows that the maps read take in place of the file's (none: the file's again).
    void setActivityTimeLimits(int mapId, engine::Array* limits);

private:
    // The windows set for the map, else the file's; none when neither has any.
    engine::Array* windowsOf(int mapId,
                             const std::map<int, engine::RefPtr<engine::Array>>& fromFile) const;

    ChapterMap m_chapters;
    std::map<int, engine::RefPtr<engine::Array>> m_timeLimits;
};

// The map-list cache (stand-in).
#include "PvE/ZyMapInfoHelper.h"

#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonFile.h"
#include "engine/platform/FileUtils.h"

const ZyMapInfoHelper::ChapterMap* ZyMapInfoHelper::readAllMapInfo() {
    const std::string path = getDocumentPath() + "MapInfo";
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return nullptr;
    m_chapters.clear();
    Json::Value root;
    if (!readJsonFile(path, root)) return &m_chapters;
    const Json::Value& maps = jsonMember(root, "map_info");
    if (!maps.isArray() && !maps.isObject()) return &m_chapters;
    for (const Json::Value& entry : maps) {
        ZyFirstLevel* map = ZyFirstLevel::create();
        map->loadData(entry);
        engine::RefPtr<ZyLevelData>& chapter = m_chapters[map->getChapterId()];
        if (!chapter) chapter = ZyLevelData::create();
        chapter->getMaps()->addObject(map);
    }
    return &m_chapters;
}

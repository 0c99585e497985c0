// The map-list cache (stand-in).
#include "PvE/ZyMapInfoHelper.h"

#include <json/reader.h>

#include <fstream>

#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFields.h"

namespace {
ZyMapInfoHelper* sm_sharedMapInfo = nullptr;
}

ZyMapInfoHelper* ZyMapInfoHelper::sharedInstance() {
    if (!sm_sharedMapInfo) {
        sm_sharedMapInfo = new ZyMapInfoHelper();
        engine::registerPurge(&ZyMapInfoHelper::purgeInstance);
    }
    return sm_sharedMapInfo;
}

void ZyMapInfoHelper::purgeInstance() {
    if (sm_sharedMapInfo) sm_sharedMapInfo->release();
    sm_sharedMapInfo = nullptr;
}

const ZyMapInfoHelper::ChapterMap* ZyMapInfoHelper::readAllMapInfo() {
    std::ifstream in(getDocumentPath() + "MapInfo", std::ios::binary);
    if (!in) return nullptr;
    m_chapters.clear();
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    Json::Value root;
    std::string errors;
    if (!Json::parseFromStream(builder, in, &root, &errors)) return &m_chapters;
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

// The map-list cache ("MapInfo") and the map configuration beside it ("MapConf").
#include "PvE/ZyMapInfoHelper.h"

#include <sstream>

#include "Global/Data/ZyCacheFile.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"

namespace {
const char kMapConfFile[] = "MapConf";
}  // namespace

bool ZyMapInfoHelper::saveMapInfo(const Json::Value& answer) {
    return zycache::save(getMapInfoFilePath(), answer, "map_info");
}

bool ZyMapInfoHelper::saveMapConf(const Json::Value& answer) {
    return zycache::save(kMapConfFile, answer, "map_conf");
}

int ZyMapInfoHelper::getFileVersion(const std::string& name) { return zycache::readVersion(name); }

int ZyMapInfoHelper::getMapInfoVersion() const { return getFileVersion(getMapInfoFilePath()); }

int ZyMapInfoHelper::getMapConfVersion() const { return getFileVersion(kMapConfFile); }

const ZyMapInfoHelper::ChapterMap* ZyMapInfoHelper::readAllMapInfo() {
    Json::Value root;
    const zycache::ReadResult read = zycache::read(getMapInfoFilePath(), root);
    if (read == zycache::ReadResult::kMissing) return nullptr;
    m_chapters.clear();
    const Json::Value& maps = jsonMember(root, "map_info");
    if (!maps.isArray() && !maps.isObject()) return &m_chapters;
    for (const Json::Value& entry : maps) {
        ZyFirstLevel* map = ZyFirstLevel::create();
        if (!map) continue;
        map->loadData(entry);
        auto limits = m_timeLimits.find(map->getLevelId());
        if (limits != m_timeLimits.end()) map->setActivityTimeLimits(limits->second);
        engine::RefPtr<ZyLevelData>& chapter = m_chapters[map->getChapterId()];
        if (!chapter) chapter = ZyLevelData::create();
        if (chapter) chapter->getMaps()->addObject(map);
    }
    return &m_chapters;
}

ZyFirstLevel* ZyMapInfoHelper::getFirstLevel(int mapId) const {
    Json::Value root;
    if (zycache::read(getMapInfoFilePath(), root) != zycache::ReadResult::kRead) return nullptr;
    const Json::Value& maps = jsonMember(root, "map_info");
    if (!maps.isArray() && !maps.isObject()) return nullptr;
    std::stringstream ss;
    for (const Json::Value& entry : maps) {
        if (convertValueToInt(ss, jsonMember(entry, "map_id")) != mapId) continue;
        ZyFirstLevel* map = ZyFirstLevel::create();
        if (map) map->loadData(entry);
        return map;
    }
    return nullptr;
}

void ZyMapInfoHelper::setActivityTimeLimits(int mapId, engine::Array* limits) {
    if (limits)
        m_timeLimits[mapId] = limits;
    else
        m_timeLimits.erase(mapId);
}

// The map-list cache ("MapInfo") and the map configuration beside it ("MapConf").
#include "PvE/ZyMapInfoHelper.h"

#include <sstream>

#include "Global/Data/ZyActivityData.h"
#include "Global/Data/ZyCacheFile.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"

namespace {
// Keeps the map list and the map configuration in two cache files and builds chapter and map
// records from them. Saving touches only the files; records already built stay as they are until
// the next read. Both ways of reading join a map with its weekly windows through readMapWindows
// and windowsOf. readAllMapInfo keeps its result in m_chapters, while getFirstLevel parses the
// file anew and makes a single record apart from those chapters.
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

// The result points at m_chapters itself, so the next call changes what an earlier caller still
// holds.
const ZyMapInfoHelper::ChapterMap* ZyMapInfoHelper::readAllMapInfo() {
    Json::Value root;
    const zycache::ReadResult read = zycache::read(getMapInfoFilePath(), root);
    // This return comes before the clear, so a missing file leaves the chapters of the last read
    // in place. A file without a usable "map_info" gives an empty map instead of null.
    if (read == zycache::ReadResult::kMissing) return nullptr;
    m_chapters.clear();
    const Json::Value& maps = jsonMember(root, "map_info");
    if (!maps.isArray() && !maps.isObject()) return &m_chapters;
    // Read once ahead of the loop, so the configuration file is not parsed again for each map.
    const std::map<int, engine::RefPtr<engine::Array>> windows = readMapWindows();
    for (const Json::Value& entry : maps) {
        ZyFirstLevel* map = ZyFirstLevel::create();
        if (!map) continue;
        map->loadData(entry);
        if (engine::Array* limits = windowsOf(map->getLevelId(), windows))
            map->setActivityTimeLimits(limits);
        // The lookup adds an empty slot for a chapter's first map, filled just below. Maps of
        // chapters 2, 1, 2 end as chapter 1 with one map and chapter 2 with two.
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
        // The id is compared before a record is made, and the first match ends the search when an
        // id occurs twice.
        if (convertValueToInt(ss, jsonMember(entry, "map_id")) != mapId) continue;
        ZyFirstLevel* map = ZyFirstLevel::create();
        if (!map) return nullptr;
        map->loadData(entry);
        const std::map<int, engine::RefPtr<engine::Array>> windows = readMapWindows();
        if (engine::Array* limits = windowsOf(mapId, windows)) map->setActivityTimeLimits(limits);
        return map;
    }
    return nullptr;
}

std::map<int, engine::RefPtr<engine::Array>> ZyMapInfoHelper::readMapWindows() const {
    std::map<int, engine::RefPtr<engine::Array>> windows;
    Json::Value root;
    if (zycache::read(kMapConfFile, root) != zycache::ReadResult::kRead) return windows;
    const Json::Value& conf = jsonMember(root, "map_conf");
    const Json::Value& entries = conf.isArray() ? conf : jsonMember(conf, "activity");
    if (!entries.isArray()) return windows;
    std::stringstream ss;
    for (const Json::Value& entry : entries) {
        const Json::Value& list = jsonMember(entry, "act_conf");
        if (!list.isArray()) continue;
        engine::Array* loaded = engine::Array::create();
        for (const Json::Value& element : list) {
            ZyWeeklyWindowData* window = ZyWeeklyWindowData::create();
            if (window && window->loadData(element)) loaded->addObject(window);
        }
        if (loaded->count() == 0) continue;
        // Entries that repeat a map id add up: one with two windows and a later one with one give
        // three, in file order.
        engine::RefPtr<engine::Array>& held =
            windows[convertValueToInt(ss, jsonMember(entry, "map_id"))];
        if (!held) held = engine::Array::create();
        held->addObjectsFromArray(loaded);
    }
    return windows;
}

// The array is borrowed from m_timeLimits or from fromFile, so the caller has to keep fromFile
// alive while using it.
engine::Array* ZyMapInfoHelper::windowsOf(
    int mapId, const std::map<int, engine::RefPtr<engine::Array>>& fromFile) const {
    auto set = m_timeLimits.find(mapId);
    // An empty array that was set still counts, and hides the file's windows.
    if (set != m_timeLimits.end()) return set->second;
    auto read = fromFile.find(mapId);
    return read != fromFile.end() ? read->second.get() : nullptr;
}

// Takes effect with the next read; map records already made keep the windows they were given.
void ZyMapInfoHelper::setActivityTimeLimits(int mapId, engine::Array* limits) {
    if (limits)
        m_timeLimits[mapId] = limits;
    else
        m_timeLimits.erase(mapId);
}

// World-map records: chapters, maps, stages and the boss previews of a stage.
#include "PvE/ZyLevel.h"

#include <sstream>

#include "Global/Data/ZyRecordFields.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyAssert.h"

// Builds the world-map records from JSON: a map holds its stages, and a stage holds its boss
// previews. Each create makes an object and passes the result of its setup to finishCreate; the
// init methods make the arrays and strings that later calls use. Loading a map reads its own
// fields first and then creates and loads each stage, which loads its bosses in turn. Setters that
// take an array copy the entries into the record's own array.
ZyDungeonBossData* ZyDungeonBossData::create() {
    return engine::finishCreate(new ZyDungeonBossData(), true);
}

bool ZyDungeonBossData::loadData(const Json::Value& json) {
    std::stringstream ss;
    m_confId = convertValueToInt(ss, jsonMember(json, "pet_conf_id"));
    m_looks = convertValueToInt(ss, jsonMember(json, "pet_conf_looks"));
    // A looks value of 0 means none was given, so the pet's own id serves: id 120 with looks 0 is
    // shown with looks 120.
    if (m_looks == 0) m_looks = m_confId;
    zyrecord::readText(json, "pet_name", m_name);
    return true;
}

bool ZyLevel::init() {
    m_name = engine::String::create("");
    return m_name != nullptr;
}

// The base record reads and writes nothing and reports success; the stage and the map read their
// fields in their own versions.
bool ZyLevel::loadData(const Json::Value&) { return true; }

bool ZyLevel::saveData(Json::Value&) const { return true; }

ZySecondLevel* ZySecondLevel::create() {
    ZySecondLevel* stage = new ZySecondLevel();
    return engine::finishCreate(stage, stage->init());
}

bool ZySecondLevel::init() {
    m_bosses = engine::Array::create();
    return ZyLevel::init() && m_bosses;
}

bool ZySecondLevel::loadData(const Json::Value& json) {
    using namespace zyrecord;
    std::stringstream ss;
    readInt(ss, json, "dung_id", m_id);
    readStr(ss, json, "dung_name", m_name);
    if (!m_name) m_name = engine::String::create("");
    // Set after the fallback, so the title is never null even when the name was not readable.
    m_title = m_name;
    readInt(ss, json, "map_profer", m_property);
    readFloat(ss, json, "dung_x_position", m_position.x);
    readFloat(ss, json, "dung_y_position", m_position.y);
    readInt(ss, json, "dung_position_id", m_positionId);
    readInt(ss, json, "dung_power_deciline", m_cost);
    readInt(ss, json, "dung_steps", m_steps);
    if (m_bosses) loadRecordArray<ZyDungeonBossData>(m_bosses, json, "dung_boss");
    return true;
}

int ZySecondLevel::getShownPowerCost() const {
    // Adding a half before the cast rounds to the nearest whole number for costs of zero or more:
    // 5 at a multiplier of 0.5 is 2.5, then 3.0, shown as 3. The stored cost is unchanged.
    return static_cast<int>(static_cast<float>(m_cost) * m_multiplier + 0.5f);
}

void ZySecondLevel::setBosses(engine::Array* bosses) {
    if (!ZY_ASSERT(m_bosses)) return;
    // A copy first: the list given may be this very one.
    engine::RefPtr<engine::Array> copy = bosses ? engine::Array::createWithArray(bosses) : nullptr;
    // The array object stays the same and only its entries change; passing null leaves it empty.
    m_bosses->removeAllObjects();
    if (copy) m_bosses->addObjectsFromArray(copy);
}

ZyFirstLevel* ZyFirstLevel::create() {
    ZyFirstLevel* map = new ZyFirstLevel();
    return engine::finishCreate(map, map->init());
}

bool ZyFirstLevel::init() {
    m_stages = engine::Array::create();
    m_timeLimits = engine::Array::create();
    m_chapterName = engine::String::create("");
    return ZyLevel::init() && m_stages && m_timeLimits && m_chapterName;
}

bool ZyFirstLevel::loadData(const Json::Value& json) {
    using namespace zyrecord;
    std::stringstream ss;
    readInt(ss, json, "map_id", m_id);
    readStr(ss, json, "map_name", m_name);
    if (!m_name) m_name = engine::String::create("");
    readInt(ss, json, "map_profer", m_property);
    readFloat(ss, json, "map_x_position", m_position.x);
    readFloat(ss, json, "map_y_position", m_position.y);
    readInt(ss, json, "chapter_id", m_chapterId);
    readStr(ss, json, "chapter_name", m_chapterName);
    if (!m_chapterName) m_chapterName = engine::String::create("");
    // The map id has to be read before the stages are loaded, because each one is stamped with
    // this copy.
    const int mapId = m_id;
    loadRecordArray(m_stages, json, "dungeon", [mapId](const Json::Value& entry) {
        ZySecondLevel* stage = ZySecondLevel::create();
        if (!stage) return static_cast<engine::Object*>(nullptr);
        stage->loadData(entry);
        // The stage's own loadData sets neither the map id nor the kind, so both are filled in
        // here.
        stage->setMapId(mapId);
        stage->setStageKind(ZySecondLevel::kStageOfMapList);
        return static_cast<engine::Object*>(stage);
    });
    return true;
}

// Looks up by position id, not by stage id. If two stages share a position the first in the list
// wins, and no match gives null.
ZySecondLevel* ZyFirstLevel::getSecondLevel(int positionId) const {
    for (engine::Object* object : *m_stages) {
        auto* stage = static_cast<ZySecondLevel*>(object);
        if (stage->getPositionId() == positionId) return stage;
    }
    return nullptr;
}

void ZyFirstLevel::setActivityTimeLimits(engine::Array* limits) {
    // Copying before clearing keeps the entries when the caller passes this record's own array.
    engine::RefPtr<engine::Array> copy = limits ? engine::Array::createWithArray(limits) : nullptr;
    m_timeLimits->removeAllObjects();
    if (copy) m_timeLimits->addObjectsFromArray(copy);
}

ZyLevelData* ZyLevelData::create() {
    ZyLevelData* chapter = new ZyLevelData();
    return engine::finishCreate(chapter, chapter->init());
}

bool ZyLevelData::init() {
    m_maps = engine::Array::create();
    m_name = engine::String::create("");
    // Both members must exist for the chapter to count as set up.
    return m_maps && m_name;
}

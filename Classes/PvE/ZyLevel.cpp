// World-map records (stand-in).
#include "PvE/ZyLevel.h"

#include <sstream>

#include "Global/Data/ZyRecordFields.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"

ZyDungeonBossData* ZyDungeonBossData::create() {
    return engine::finishCreate(new ZyDungeonBossData(), true);
}

bool ZyDungeonBossData::loadData(const Json::Value& json) {
    std::stringstream ss;
    m_confId = convertValueToInt(ss, jsonMember(json, "pet_conf_id"));
    m_looks = convertValueToInt(ss, jsonMember(json, "pet_conf_looks"));
    if (m_looks == 0) m_looks = m_confId;
    const Json::Value& name = jsonMember(json, "pet_name");
    if (name.isString()) m_name = engine::String::create(name.asString());
    return true;
}

ZySecondLevel* ZySecondLevel::create() { return engine::finishCreate(new ZySecondLevel(), true); }

bool ZySecondLevel::loadData(const Json::Value& json) {
    std::stringstream ss;
    m_id = convertValueToInt(ss, jsonMember(json, "dung_id"));
    m_positionId = convertValueToInt(ss, jsonMember(json, "dung_position_id"));
    m_name = convertValueToStr(ss, jsonMember(json, "dung_name"));
    return true;
}

ZyFirstLevel* ZyFirstLevel::create() { return engine::finishCreate(new ZyFirstLevel(), true); }

bool ZyFirstLevel::loadData(const Json::Value& json) {
    std::stringstream ss;
    m_id = convertValueToInt(ss, jsonMember(json, "map_id"));
    m_chapterId = convertValueToInt(ss, jsonMember(json, "chapter_id"));
    m_name = convertValueToStr(ss, jsonMember(json, "map_name"));
    m_stages = engine::Array::create();
    zyrecord::loadRecordArray<ZySecondLevel>(m_stages, json, "dungeon");
    return true;
}

ZySecondLevel* ZyFirstLevel::getSecondLevel(int positionId) const {
    if (!m_stages) return nullptr;
    for (engine::Object* object : *m_stages) {
        auto* stage = static_cast<ZySecondLevel*>(object);
        if (stage->getPositionId() == positionId) return stage;
    }
    return nullptr;
}

ZyLevelData* ZyLevelData::create() { return engine::finishCreate(new ZyLevelData(), true); }

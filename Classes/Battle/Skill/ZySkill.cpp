// One skill record of a pet, an equipment card or an enemy, as the server sends it.
#include "Battle/Skill/ZySkill.h"

#include <sstream>

#include "Battle/Skill/ZySkillEffectFactory.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyAssert.h"

ZySkill* ZySkill::create() { return engine::finishCreate(new ZySkill(), true); }

ZySkill* ZySkill::createWithData(const Json::Value& json) {
    auto* skill = new ZySkill();
    return engine::finishCreate(skill, skill->initWithData(json));
}

bool ZySkill::initWithData(const Json::Value& json) {
    std::stringstream ss;
    m_skillId = convertValueToInt(ss, jsonMember(json, "skill_id"));
    m_name = convertValueToStr(ss, jsonMember(json, "skill_name"));
    m_level = convertValueToInt(ss, jsonMember(json, "skill_level"));
    m_levelMax = convertValueToInt(ss, jsonMember(json, "skill_level_max"));
    m_shortTags = convertValueToStr(ss, jsonMember(json, "shorttags"));
    m_downTime = convertValueToInt(ss, jsonMember(json, "skill_down_time"));
    m_skillType = convertValueToInt(ss, jsonMember(json, "skill_type"));
    m_curDownTime = m_downTime;
    m_effectConfig = jsonMember(json, "effect");
    return true;
}

bool ZySkill::saveData(Json::Value& json) const {
    if (!json.isNull() && !json.isObject()) return false;
    // Unsigned as the server writes it; a negative id (a malformed record) stays signed, or it
    // would come back from a resumed battle as another number.
    if (m_skillId >= 0)
        json["skill_id"] = Json::UInt(m_skillId);
    else
        json["skill_id"] = m_skillId;
    json["skill_name"] = m_name ? m_name->getString() : std::string();
    json["skill_level"] = m_level;
    json["skill_level_max"] = m_levelMax;
    json["shorttags"] = m_shortTags ? m_shortTags->getString() : std::string();
    json["skill_down_time"] = m_downTime;
    json["skill_type"] = m_skillType;
    json["effect"] = m_effectConfig;
    return true;
}

ZySkillEffect* ZySkill::createSkillEffect() {
    ZY_ASSERT(m_curDownTime >= 0);
    ZySkillEffect* effect = ZySkillEffectFactory::sharedInstance()->createSkillEffect(m_skillType);
    if (!effect) return nullptr;
    // The board-change kinds read the id in their loader.
    effect->setFactoryTypeId(m_skillType);
    if (!effect->initWithData(m_effectConfig)) return nullptr;
    return effect;
}

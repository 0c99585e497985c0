// The effect kinds of enemy behaviours: daze, charge and rage.
#include "Battle/Skill/ZySkillEnemyEffects.h"

#include <stdlib.h>

#include "Global/Utils/ZyNumbers.h"

// Loads the settings of three enemy behaviours from JSON and supplies two tests for whether one
// takes effect: a random draw against a chance and, for rage, an HP check. The chance loses its
// fraction before the draw, so 30.9 counts as 30 and fires on draws 0 to 30, which is 31 in 100.
bool ZySkillChanceFires(float chance) {
    // At least, not above: kept as the game has always drawn it.
    return ZyTruncateToInt(chance) >= lrand48() % 100;
}

bool ZySkillStagnateEffect::loadData(const Json::Value& json) {
    m_chance = readFloat(json, "skill_value");
    return true;
}

const char* ZySkillStagnateEffect::getSkillTypeName() const { return "发呆. "; }

bool ZySkillStorageCapacityEffect::loadData(const Json::Value& json) {
    m_chance = readFloat(json, "skill_value");
    m_chargedDamage = readFloat(json, "skill_value2");
    return true;
}

const char* ZySkillStorageCapacityEffect::getSkillTypeName() const { return "蓄力"; }

bool ZySkillHPAttackUpEffect::loadData(const Json::Value& json) {
    m_chance = readFloat(json, "skill_value");
    m_hpPercent = readFloat(json, "skill_value2");
    // The rage damage is stored under the time key; getSkillDamage returns it unchanged.
    m_rageDamage = readInt(json, "skill_affect_time");
    return true;
}

const char* ZySkillHPAttackUpEffect::getSkillTypeName() const { return "发怒. "; }

bool ZySkillHPAttackUpEffect::appliesAtHp(int curHp, int totalHp) const {
    if (totalHp <= 0) return false;
    float share = static_cast<float>(curHp) / static_cast<float>(totalHp);
    // The limit is inclusive: with m_hpPercent at 30, an enemy at 30 of 100 HP qualifies and one
    // at 31 does not.
    return share <= m_hpPercent / 100.0f;
}

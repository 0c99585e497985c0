// The effect kinds of the passive (leader) skills, asked by the battle at fixed moments.
#include "Battle/Skill/ZySkillLeaderEffects.h"

#include <stdlib.h>

#include <algorithm>

#include "Global/Utils/ZyNumbers.h"

namespace {

// A value read as a real and truncated to a whole number.
int truncatedValue(float value) { return ZyTruncateToInt(value); }

// The team's HP share in single precision, as the HP conditions compare it; false when the
// maximum is not above 0 and there is no share to take.
bool hpShare(int maxHp, int curHp, float& share) {
    // On false, share keeps its old value. The callers join this call to the comparison with &&,
    // so they never compare a share that was not taken.
    if (maxHp <= 0) return false;
    share = static_cast<float>(curHp) / static_cast<float>(maxHp);
    return true;
}

}  // namespace

// --- revives

bool ZySkillReviveEffect::loadData(const Json::Value& json) {
    // Kept as a whole number, where ZySkillHPReviveEffect reads a percentage. With 0, a team with
    // any HP left passes the share test.
    m_threshold = static_cast<float>(readInt(json, "skill_value"));
    // Like the other loadData methods here, this returns true whatever was read, so the result
    // tells the caller nothing about bad values.
    return true;
}

const char* ZySkillReviveEffect::getSkillTypeName() const { return "复活. "; }

int ZySkillReviveEffect::handleHurtDamage(int damage, int maxHp, int curHp) const {
    // The threshold is a whole number compared with a share of at most 1: as configured, any
    // value of 1 or more never saves.
    float share = 0.0f;
    // The result is 0 for a hit that is not deadly too, so 0 alone does not mean that the team
    // falls. The && order matters, as hpShare fills share just before it is compared.
    return damage > curHp && hpShare(maxHp, curHp, share) && share > m_threshold ? 1 : 0;
}

bool ZySkillHPReviveEffect::loadData(const Json::Value& json) {
    m_threshold = readPercent(json, "skill_value");
    return true;
}

const char* ZySkillHPReviveEffect::getSkillTypeName() const { return "HP条件复活. "; }

// For a threshold of 0.5 and a maximum of 100, a hit of 80 is survived at 60 HP, since 0.6 is
// above 0.5. At exactly 50 HP it is not, because the comparison is strict.
int ZySkillHPReviveEffect::handleHurtDamage(int damage, int maxHp, int curHp) const {
    // Decided before any share is taken, so neither the threshold nor maxHp plays a part in an
    // exact hit.
    if (damage == curHp) return 1;
    float share = 0.0f;
    return damage > curHp && hpShare(maxHp, curHp, share) && share > m_threshold ? 1 : 0;
}

// --- after the attack

bool ZySkillAddAttackEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    return true;
}

const char* ZySkillAddAttackEffect::getSkillTypeName() const { return "Add Attack"; }

bool ZySkillAddRecoveryEffect::loadData(const Json::Value& json) {
    m_share = readPercent(json, "skill_value");
    return true;
}

const char* ZySkillAddRecoveryEffect::getSkillTypeName() const { return "追加回复. "; }

// --- multipliers

bool ZySkillMultiAttackDamageEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    return true;
}

const char* ZySkillMultiAttackDamageEffect::getSkillTypeName() const { return "攻击加倍被动. "; }

bool ZySkillAddOperateTimeEffect::loadData(const Json::Value& json) {
    // The fraction is dropped, so 2.9 adds 2 seconds, although getPlusOperatinTime returns a
    // float.
    m_seconds = truncatedValue(readFloat(json, "skill_value"));
    return true;
}

const char* ZySkillAddOperateTimeEffect::getSkillTypeName() const { return "增加移动时间. "; }

bool ZySkillMultiHPEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    return true;
}

const char* ZySkillMultiHPEffect::getSkillTypeName() const { return "HP加倍. "; }

bool ZySkillMultiRecPowerEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    return true;
}

const char* ZySkillMultiRecPowerEffect::getSkillTypeName() const { return "回复加倍. "; }

// --- reductions

bool ZySkillHPMultiHurtDamageEffect::loadData(const Json::Value& json) {
    m_reduction = readPercent(json, "skill_value");
    return true;
}

const char* ZySkillHPMultiHurtDamageEffect::getSkillTypeName() const { return "HP满时减伤. "; }

bool ZySkillReduceHurtDamageEffect::loadData(const Json::Value& json) {
    m_reduction = readPercent(json, "skill_value");
    return true;
}

const char* ZySkillReduceHurtDamageEffect::getSkillTypeName() const { return "减伤被动 "; }

// --- HP conditions, compared in single precision

bool ZySkillHPAULAttackMultiEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    m_hpShare = readPercent(json, "skill_value2");
    // Switches are truncated before the getters test them for being above 0, so 0.5 counts as off
    // and 1 as on.
    m_attackSwitch = truncatedValue(readFloat(json, "skill_affect_attack"));
    m_recoverySwitch = truncatedValue(readFloat(json, "skill_affect_return"));
    return true;
}

const char* ZySkillHPAULAttackMultiEffect::getSkillTypeName() const { return "HP高于X值N倍伤害. "; }

// Scales the share up to an HP limit and does not divide, so a maxHp of 0 needs no guard. With a
// maximum of 1000 and a share of 0.5 the limit is 500, and 500 itself qualifies.
bool ZySkillHPAULAttackMultiEffect::isHPEffectAble(int maxHp, int curHp) const {
    float limit = static_cast<float>(maxHp) * m_hpShare;
    return static_cast<float>(curHp) >= limit;
}

bool ZySkillHPBULAttackMultiEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    m_hpShare = readPercent(json, "skill_value2");
    return true;
}

const char* ZySkillHPBULAttackMultiEffect::getSkillTypeName() const { return "HP低于X值N倍伤害. "; }

// Mirrors the check in ZySkillHPAULAttackMultiEffect with the same inclusive limit. At exactly 500
// of 1000 HP, a share of 0.5 satisfies both kinds.
bool ZySkillHPBULAttackMultiEffect::isHPEffectAble(int maxHp, int curHp) const {
    float limit = static_cast<float>(maxHp) * m_hpShare;
    return static_cast<float>(curHp) <= limit;
}

// --- counter

bool ZySkillCounterRandAttackEffect::loadData(const Json::Value& json) {
    m_multi = static_cast<float>(readInt(json, "skill_value"));
    m_chance = static_cast<float>(readInt(json, "skill_value2"));
    return true;
}

const char* ZySkillCounterRandAttackEffect::getSkillTypeName() const {
    return "随机概率反击倍数-被动";
}

// Each call advances the random sequence, so asking twice about the same hit can give two answers.
// The draw runs from 0 to 99: a chance of 25 fires on 0 to 25, which is 26 in 100, and 99 or more
// fires every time.
bool ZySkillCounterRandAttackEffect::drawsCounter() const {
    return static_cast<float>(lrand48() % 100) <= m_chance;
}

// --- element counts and combos

bool ZySkillPropertyAttackMultiEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    m_elementCount = truncatedValue(readFloat(json, "skill_value2"));
    return true;
}

bool ZySkillRandProAtkMultiEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    m_elementCount = truncatedValue(readFloat(json, "skill_value2"));
    return true;
}

bool ZySkillComboAttackMultiEffect::loadData(const Json::Value& json) {
    // In this kind "skill_value" holds the combo minimum and not the multiplier, so getSkillValue
    // must not be used as a damage factor.
    m_minCombo = readInt(json, "skill_value");
    m_comboCap = readInt(json, "skill_value2");
    // The base multiplier comes from the time key and is returned by getComboMulti.
    m_baseMulti = readFloat(json, "skill_affect_time");
    return true;
}

float ZySkillComboAttackMultiEffect::multiplierForCombos(int combos) const {
    // 0 marks an unmet condition. A caller that multiplied by it unchecked would wipe out the
    // damage.
    if (combos < m_minCombo) return 0.0f;
    // Must come before std::min, which would otherwise take -1 as the count and push the result
    // below the base. With -1 the base applies unchanged, however many combos were made.
    if (m_comboCap == -1) return m_baseMulti;
    int counted = std::min(combos, m_comboCap);
    // With a minimum of 4, a cap of 7 and a base of 2, 4 combos give 2, 6 give 3, and 7 or more
    // give 3.5. The cap has to be at least the minimum, or the added part turns negative.
    return m_baseMulti + static_cast<float>(counted - m_minCombo) * 0.5f;
}

// --- all stats

bool ZySkillMultiAllEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    // The three switches only turn one shared multiplier on or off for each stat, so HP, attack
    // and recovery cannot have different factors within one effect.
    m_hpSwitch = truncatedValue(readFloat(json, "skill_affect_hp"));
    m_attackSwitch = truncatedValue(readFloat(json, "skill_affect_attack"));
    m_recoverySwitch = truncatedValue(readFloat(json, "skill_affect_return"));
    return true;
}

const char* ZySkillMultiAllEffect::getSkillTypeName() const { return "全加倍. "; }

// --- kinds the battle never acts on

bool ZySkillMultiCoinEffect::loadData(const Json::Value& json) {
    m_value = static_cast<float>(readInt(json, "skill_value"));
    return true;
}

const char* ZySkillMultiCoinEffect::getSkillTypeName() const { return "金币加倍. "; }

bool ZySkillHPAttackFixedEffect::loadData(const Json::Value& json) {
    // Stored as a share so that getSkillDamage can scale its argument by it directly.
    m_share = readPercent(json, "skill_value");
    return true;
}

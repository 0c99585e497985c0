// The effect kinds of the active skills that strike enemies.
#include "Battle/Skill/ZySkillAttackEffects.h"

#include <stdlib.h>

#include <climits>
#include <cmath>

namespace {

// Brings a double into the int range before the cast, because casting an out-of-range or NaN value
// is undefined in C++. The tests are negated so that NaN falls into the first branch and gives 0;
// values at or past a limit give that limit.
int truncateToInt(double value) {
    if (!(value > static_cast<double>(INT_MIN))) return value != value ? 0 : INT_MIN;
    if (!(value < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

// --- attack and heal

bool ZySkillAttackRecoveryMultiEffect::loadData(const Json::Value& json) {
    m_multi = static_cast<float>(readInt(json, "skill_value"));
    // A whole percentage: 35 makes the heal 0.35 of the damage.
    m_recoveryShare = readPercent(json, "skill_value2");
    return true;
}

const char* ZySkillAttackRecoveryMultiEffect::getSkillTypeName() const {
    return "攻击力N倍伤害及伤害值的N倍恢复. ";
}

int ZySkillAttackRecoveryMultiEffect::getSkillDamage() const {
    return scaleNumber(m_baseNum, m_multi);
}

// Works from the damage already cut to an int, so base 101 x 3 gives 303, and a share of 0.35 then
// heals int(106.05) = 106.
int ZySkillAttackRecoveryMultiEffect::getSkillRecovery() const {
    return scaleNumber(getSkillDamage(), m_recoveryShare);
}

// --- random multiplier

int ZySkillAttackRandMultiEffect::damageForDraw(int base, float upper, float lower, long r) {
    // In double, so that the largest draw stays below the top of the range.
    double span = std::fabs(static_cast<double>(upper) - static_cast<double>(lower));
    // Dividing by 2^31 gives a fraction from 0 up to but excluding 1. With upper 5, lower 2 and r
    // = 2^30 the multiplier is 0.5 x 3 + 2 = 3.5, so base 100 strikes for 350.
    double multi = static_cast<double>(r) * span / 2147483648.0 + static_cast<double>(lower);
    return truncateToInt(static_cast<double>(base) * multi);
}

bool ZySkillAttackRandMultiEffect::loadData(const Json::Value& json) {
    m_upperMulti = static_cast<float>(readInt(json, "skill_value"));
    m_lowerMulti = static_cast<float>(readInt(json, "skill_value2"));
    return true;
}

const char* ZySkillAttackRandMultiEffect::getSkillTypeName() const { return "攻击力随机倍数"; }

// lrand48 runs on process-wide state, so even a query made only for display moves the sequence on.
// Keep the result where the same number is needed twice.
int ZySkillAttackRandMultiEffect::getSkillDamage() const {
    return damageForDraw(m_baseNum, m_upperMulti, m_lowerMulti, lrand48());
}

// --- attack multiple

bool ZySkillAttackAtkMultiEffect::loadData(const Json::Value& json) {
    // Read as a float, so a multiplier such as 1.5 keeps its fraction: base 101 then gives
    // int(151.5) = 151.
    m_multi = readFloat(json, "skill_value");
    return true;
}

const char* ZySkillAttackAtkMultiEffect::getSkillTypeName() const { return "攻击力N倍伤害. "; }

int ZySkillAttackAtkMultiEffect::getSkillDamage() const { return scaleNumber(m_baseNum, m_multi); }

// --- fixed damage

bool ZySkillAttackFixedEffect::loadData(const Json::Value& json) {
    m_damage = readInt(json, "skill_value");
    return true;
}

// --- share of the target's HP

bool ZySkillAttackHPMultiEffect::loadData(const Json::Value& json) {
    m_share = readPercent(json, "skill_value");
    return true;
}

int ZySkillAttackHPMultiEffect::getSkillDamage() const { return scaleNumber(m_baseNum, m_share); }

// --- damage by the team's HP band

bool ZySkillTeamHPMultiEffect::loadData(const Json::Value& json) {
    m_hpShare = readPercent(json, "skill_affect_hp");
    m_highDamage = readInt(json, "skill_value");
    m_lowDamage = readInt(json, "skill_value2");
    // The base loader reads this same key as the remaining turns, so here one number fills both
    // fields.
    m_lastStandDamage = readInt(json, "skill_affect_time");
    return true;
}

// The first matching test wins. With maxHp 1000 and a share of 0.5 the limit is 500: 501 HP gives
// the high damage, 500 the low one, 1 HP the last-stand one and 0 HP the fallback 1. If the limit
// is below 1, a team at 1 HP already counts as high.
int ZySkillTeamHPMultiEffect::isHPEffectDamage(int maxHp, int curHp) const {
    float limit = static_cast<float>(maxHp) * m_hpShare;
    float current = static_cast<float>(curHp);
    if (maxHp >= curHp && current > limit) return m_highDamage;
    if (current <= limit && curHp > 1) return m_lowDamage;
    if (curHp == 1) return m_lastStandDamage;
    return 1;
}

// --- delay

bool ZySkillAddActionTimeEffect::loadData(const Json::Value& json) {
    m_turns = readInt(json, "skill_value");
    return true;
}

const char* ZySkillAddActionTimeEffect::getSkillTypeName() const { return "Add beh. "; }

// --- defence break

bool ZySkillRuinDefendEffect::loadData(const Json::Value& json) {
    m_break = readPercent(json, "skill_value");
    return true;
}

const char* ZySkillRuinDefendEffect::getSkillTypeName() const { return "破坏防御. "; }

// --- poison

bool ZySkillPoisionEffect::loadData(const Json::Value& json) {
    m_multi = static_cast<float>(readInt(json, "skill_value"));
    return true;
}

const char* ZySkillPoisionEffect::getSkillTypeName() const { return "中毒. "; }

// restoreBaseNum undoes this product by dividing a saved damage by getMulti, so both must use the
// same factor.
int ZySkillPoisionEffect::getSkillDamage() const { return scaleNumber(m_baseNum, m_multi); }

// --- fixed damage at the cost of the team's HP

bool ZySkillSuicideAttackFixedEffect::loadData(const Json::Value& json) {
    m_damage = readInt(json, "skill_value");
    return true;
}

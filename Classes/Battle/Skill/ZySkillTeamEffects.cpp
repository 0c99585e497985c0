// The effect kinds of the active skills that act on the attacking team or on the stone board.
#include "Battle/Skill/ZySkillTeamEffects.h"

#include "Battle/Model/ZyElementWheel.h"
#include "Global/Utils/ZyNumbers.h"

namespace {

// A board kind's "skill_value" names an element plus one: 0 hearts, 1 water, ... 5 dark.
int stoneOfValue(int value) { return convertPetPropToStoneType(value - 1); }

// Stone kinds the board knows besides the six: every kind as a source, a fresh draw as a target,
// and a kind no chain matches.
constexpr int kEveryStone = -4;
// Used only as a target: factory id 118 pairs it with kEveryStone as the source.
constexpr int kRedrawnStone = -1;
constexpr int kUnmatchedStone = -3;
// Same value as the -2 the stone fields start with in the header, so an effect that has not been
// loaded and one loaded with an unhandled factory id report the same kinds.
constexpr int kNoStone = -2;

}  // namespace

// --- heals

bool ZySkillRecoveryMultiEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    return true;
}

const char* ZySkillRecoveryMultiEffect::getSkillTypeName() const { return "回复力*n回复. "; }

// Worked out afresh on each call from two inputs that both start at 0, so loadData() and
// setBaseNum() must both have run, in either order, before the result means anything.
int ZySkillRecoveryMultiEffect::getSkillRecovery() const { return scaleNumber(m_baseNum, m_multi); }

bool ZySkillRecoveryFixedEffect::loadData(const Json::Value& json) {
    m_recovery = readInt(json, "skill_value");
    return true;
}

const char* ZySkillRecoveryFixedEffect::getSkillTypeName() const { return "固定数值回复. "; }

const char* ZySkillRecoveryFullEffect::getSkillTypeName() const { return "满血回复. "; }

// --- team buffs

bool ZySkillMultiAckDamageEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    return true;
}

const char* ZySkillMultiAckDamageEffect::getSkillTypeName() const { return "攻击加倍主动. "; }

bool ZySkillAddRecoveryStatusEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    return true;
}

const char* ZySkillAddRecoveryStatusEffect::getSkillTypeName() const {
    return "N回合内增加回复力X倍. ";
}

int ZySkillAddRecoveryStatusEffect::applyToRecovery(int recovery) const {
    if (m_multi == 0.0f) return recovery;
    return scaleNumber(recovery, m_multi);
}

// The recovery from before the effect is not remembered: the value passed in is divided, so
// whatever changed it meanwhile is divided as well. With a multiplier of 1.5, 450 goes back to
// 300. The division runs in float, which holds whole numbers exactly only up to 16777216.
int ZySkillAddRecoveryStatusEffect::revertRecovery(int recovery) const {
    if (m_multi == 0.0f) return recovery;
    return ZyTruncateToInt(static_cast<float>(recovery) / m_multi);
}

bool ZySkillMultiHurtDamageEffect::loadData(const Json::Value& json) {
    // Read through readPercent() and not readFloat() like the multipliers, because
    // handleHurtDamage() hands the stored share to reduceNumber() as it stands.
    m_reduction = readPercent(json, "skill_value");
    return true;
}

const char* ZySkillMultiHurtDamageEffect::getSkillTypeName() const { return "减伤主动."; }

int ZySkillMultiHurtDamageEffect::handleHurtDamage(int damage) const {
    return reduceNumber(damage, m_reduction);
}

// --- board changes

bool ZySkillChangeStoneBoardEffect::loadData(const Json::Value& json) {
    int value = readInt(json, "skill_value");
    int element = getAffectProperty();
    // The value is used by ids 113 and 115 only, the skill's element by 110, 111, 115 and 116.
    switch (getFactoryTypeId()) {
    case 110:
        // Stone kind 0 is the heart: 110 turns hearts into the skill's element, and 111 below does
        // the reverse.
        m_fromStone = 0;
        m_toStone = convertPetPropToStoneType(element);
        break;
    case 111:
        m_fromStone = convertPetPropToStoneType(element);
        m_toStone = 0;
        break;
    case 113:
        m_fromStone = kEveryStone;
        // The skill's element plays no part here: a value of 3 turns the whole board into the
        // stone of element 2.
        m_toStone = stoneOfValue(value);
        break;
    case 114:
        m_fromStone = kEveryStone;
        m_toStone = kUnmatchedStone;
        break;
    case 115:
        // The source comes from the skill's element and the target from the data, so a value of 0
        // turns the skill's own stones into hearts.
        m_fromStone = convertPetPropToStoneType(element);
        m_toStone = stoneOfValue(value);
        break;
    case 116:
        // The source is whatever element strengthProperty() pairs with the skill's element; the
        // target is the skill's element itself.
        m_fromStone = convertPetPropToStoneType(strengthProperty(element));
        m_toStone = convertPetPropToStoneType(element);
        break;
    case 118:
        m_fromStone = kEveryStone;
        m_toStone = kRedrawnStone;
        break;
    default:
        // An unhandled id still loads successfully; both kinds then say that there is nothing to
        // change.
        m_fromStone = kNoStone;
        m_toStone = kNoStone;
        break;
    }
    return true;
}

const char* ZySkillChangeStoneBoardEffect::getSkillTypeName() const { return "改变珠子. "; }

bool ZySkillChangeMultiStoneEffect::loadData(const Json::Value& json) {
    int value = readInt(json, "skill_value");
    int value2 = readInt(json, "skill_value2");
    // Cleared first, so that loading again under another id keeps no pair from the earlier load.
    m_fromStone = m_toStone = m_fromStone2 = m_toStone2 = kNoStone;
    int id = getFactoryTypeId();
    if (id == 112 || id == 117) {
        m_fromStone = convertPetPropToStoneType(getAffectProperty());
        m_toStone = stoneOfValue(value);
        m_fromStone2 = convertPetPropToStoneType(getAffectProperty2());
        // Id 112 turns both elements into one kind, id 117 gives each its own. With values 2 and
        // 4, the second pair's target comes from 2 under 112 and from 4 under 117.
        m_toStone2 = stoneOfValue(id == 112 ? value : value2);
    }
    return true;
}

const char* ZySkillChangeMultiStoneEffect::getSkillTypeName() const { return "改变珠子2. "; }

bool ZySkillChangeStoneNoEffect::loadData(const Json::Value& json) {
    m_stopTime = readInt(json, "skill_value");
    return true;
}

const char* ZySkillChangeStoneNoEffect::getSkillTypeName() const { return "移珠不消除. "; }

bool ZySkillChangeStonePlusEffect::loadData(const Json::Value& json) {
    m_fromStone = convertPetPropToStoneType(getAffectProperty());
    m_toStone = stoneOfValue(readInt(json, "skill_value"));
    return true;
}

const char* ZySkillChangeStonePlusEffect::getSkillTypeName() const { return "改变珠子. "; }

bool ZySkillChangeMultiStonePlusEffect::loadData(const Json::Value& json) {
    m_fromStone = convertPetPropToStoneType(getAffectProperty());
    m_toStone = stoneOfValue(readInt(json, "skill_value"));
    m_fromStone2 = convertPetPropToStoneType(getAffectProperty2());
    m_toStone2 = stoneOfValue(readInt(json, "skill_value2"));
    return true;
}

const char* ZySkillChangeMultiStonePlusEffect::getSkillTypeName() const { return "改变珠子. "; }

// --- the rest

const char* ZySkillChangeSoundEffect::getSkillTypeName() const { return "改变声音. "; }

bool ZySkillAllAttackEffect::loadData(const Json::Value& json) {
    // Read as an integer and then widened, so getSkillValue() gives a whole number here, unlike
    // the multipliers read as floats.
    m_value = static_cast<float>(readInt(json, "skill_value"));
    return true;
}

const char* ZySkillAllAttackEffect::getSkillTypeName() const { return "全体攻击"; }

bool ZySkillCounterMultiAttackEffect::loadData(const Json::Value& json) {
    m_multi = readFloat(json, "skill_value");
    return true;
}

const char* ZySkillCounterMultiAttackEffect::getSkillTypeName() const { return "反击倍数主动"; }

int ZySkillCounterMultiAttackEffect::getSkillDamage() const {
    // With a base number of 200 and a multiplier of 2.5 the strike is 500. The base starts at 1,
    // so setBaseNum() has to come before this call.
    return scaleNumber(m_baseNum, m_multi);
}

// One skill effect: the base every effect kind derives from, with its neutral answers.
#include "Battle/Skill/ZySkillEffect.h"

#include <sstream>
#include <string>

#include "Global/Data/ZyUiPort.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyNumbers.h"

namespace {

// 1..5 name the elements 0..4; 0 and below are kept as they are.
int affectedProperty(int value) { return value > 0 ? value - 1 : value; }

}  // namespace

// A plain base effect with the header's default fields; no configuration is read.
ZySkillEffect* ZySkillEffect::create() { return engine::finishCreate(new ZySkillEffect(), true); }

// The base keys are read before loadData runs, so a kind's loader can rely on them. Its answer
// becomes the result, and a false makes ZySkill::createSkillEffect return null.
bool ZySkillEffect::initWithData(const Json::Value& json) {
    m_config = json;
    std::stringstream ss;
    // A configured -2 passes through unchanged; as the first element it makes both filters accept
    // every unit.
    m_affectProperty =
        affectedProperty(convertValueToInt(ss, jsonMember(json, "skill_affect_profer")));
    m_affectProperty2 =
        affectedProperty(convertValueToInt(ss, jsonMember(json, "skill_affect_profer2")));
    m_affectRawPetType = convertValueToInt(ss, jsonMember(json, "skill_affect_type"));
    // Above 10 the number packs two types as decimal digits: 37 gives 3 and 7. Otherwise it is a
    // single type and the second is -1.
    if (m_affectRawPetType > 10) {
        m_affectPetType = m_affectRawPetType / 10;
        m_affectPetType2 = m_affectRawPetType % 10;
    } else {
        m_affectPetType = m_affectRawPetType;
        m_affectPetType2 = -1;
    }
    // The goal packs three flags: 4 and up hits all targets, the 2 bit ignores the element and the
    // 1 bit ignores defence. So 5 means all targets with defence ignored.
    int goal = convertValueToInt(ss, jsonMember(json, "skill_affect_goal"));
    m_allTargets = goal > 3;
    m_ignoreElement = (goal / 2) % 2 != 0;
    m_ignoreDefence = goal % 2 != 0;
    // Written straight to the field, so loading sends no notice through the UI port as
    // setEffectTime would.
    m_remainTime = convertValueToInt(ss, jsonMember(json, "skill_affect_time"));
    return loadData(json);
}

// The field is set before the port is told, so a listener that asks for getEffectTime gets the new
// turns.
void ZySkillEffect::setEffectTime(int turns) {
    m_remainTime = turns;
    ZyUiPort::current()->skillEffectTimeChanged(this);
}

// The clone carries over the owner, remaining turns, configuration and factory id as well. Only
// the raw pet type is reset; the two split types stay, so the filters answer as they do for the
// source.
ZySkillEffect* ZySkillEffect::copy() const {
    ZySkillEffect* effect = cloneEffect();
    effect->m_affectRawPetType = -1;
    return engine::finishCreate(effect, true);
}

// Reverses scaleNumber up to truncation: damage 350 with a factor of 3.5 gives base 100, but base
// 101 x 1.5 was saved as 151 and comes back as 100. The zero test prevents a division by zero.
void ZySkillEffect::restoreBaseNum(int savedDamage) {
    float multi = getMulti();
    if (multi == 0.0f) return;
    setBaseNum(ZyTruncateToInt(static_cast<float>(savedDamage) / multi));
}

// A derived kind that did not override this would be copied as a bare ZySkillEffect and lose its
// own fields and answers.
ZySkillEffect* ZySkillEffect::cloneEffect() const { return new ZySkillEffect(*this); }

int ZySkillEffect::readInt(const Json::Value& json, const char* key) {
    std::stringstream ss;
    return convertValueToInt(ss, jsonMember(json, key));
}

float ZySkillEffect::readFloat(const Json::Value& json, const char* key) {
    std::stringstream ss;
    return convertValueToFloat(ss, jsonMember(json, key));
}

float ZySkillEffect::readPercent(const Json::Value& json, const char* key) {
    std::stringstream ss;
    return convertValueToPercent(ss, jsonMember(json, key));
}

// A float holds whole numbers exactly only up to 2^24, so larger inputs can shift slightly:
// 16777217 x 1 gives 16777216.
int ZySkillEffect::scaleNumber(int number, float factor) {
    float product = static_cast<float>(number) * factor;
    return ZyTruncateToInt(product);
}

// 200 with a reduction of 0.25 gives 150. The reduction is not limited here: above 1 it turns a
// positive damage negative, and below 0 it raises it.
int ZySkillEffect::reduceNumber(int damage, float reduction) {
    float d = static_cast<float>(damage);
    float reduced = d - d * reduction;
    return ZyTruncateToInt(reduced);
}

// Element and type are alternatives: a match on either one is enough.
bool ZySkillEffect::matchesPackedFilter(ZyPetProperty property, int packedPetType) const {
    if (property == m_affectProperty || property == m_affectProperty2 || m_affectProperty == -2)
        return true;
    if (m_affectPetType == -2) return true;
    auto isAffected = [this](int type) {
        return type == m_affectPetType || type == m_affectPetType2;
    };
    // A unit's packed type is split like the effect's, and one shared digit suffices: a unit of 37
    // matches an effect on type 7.
    if (packedPetType <= 9) return isAffected(packedPetType);
    return isAffected(packedPetType / 10) || isAffected(packedPetType % 10);
}

// Same alternatives as the packed filter, but petType is compared whole and never split into
// digits.
bool ZySkillEffect::matchesPlainFilter(ZyPetProperty property, ZyPetType petType) const {
    return property == m_affectProperty || property == m_affectProperty2 ||
           m_affectProperty == -2 || m_affectPetType == -2 || petType == m_affectPetType ||
           petType == m_affectPetType2;
}

// Succeeds without reading anything, so a kind with no keys of its own needs no loader.
bool ZySkillEffect::loadData(const Json::Value&) { return true; }
int ZySkillEffect::getSkillEffectType() const { return kSkillEffectTypeBase; }
const char* ZySkillEffect::getSkillTypeName() const { return "root class. "; }
// Ignored here, so a caller can hand a base number to any effect without checking its kind.
void ZySkillEffect::setBaseNum(int) {}
int ZySkillEffect::getSkillDamage() const { return 0; }
int ZySkillEffect::getSkillDamage(int) const { return 0; }
int ZySkillEffect::getSkillRecovery() const { return 0; }
int ZySkillEffect::getSkillRecovery(int) const { return 0; }
int ZySkillEffect::getAddActionTime() const { return 0; }
int ZySkillEffect::getStopTime() const { return 0; }
int ZySkillEffect::getSkillAttackProperty() const { return m_affectProperty; }
int ZySkillEffect::getSkillAttackProperty2() const { return m_affectProperty2; }
// Gives the number as configured, still packed, so a copy answers -1 here.
int ZySkillEffect::getSkillAttackpetType() const { return m_affectRawPetType; }
bool ZySkillEffect::canDefend() const { return !m_ignoreDefence; }
bool ZySkillEffect::canProperty() const { return m_ignoreElement; }
// The neutral answer passes the damage through, so effects can be applied in a row without testing
// their kind.
int ZySkillEffect::handleHurtDamage(int damage) const { return damage; }
int ZySkillEffect::handleHurtDamage(int damage, int, int) const { return damage; }
int ZySkillEffect::handleDefendPoint(int number) const { return number; }
float ZySkillEffect::getPlusOperatinTime() const { return 0.0f; }
int ZySkillEffect::getOriginalStoneType() const { return 0; }
int ZySkillEffect::getOriginalStoneType2() const { return 0; }
int ZySkillEffect::getChangetoStoneType() const { return 0; }
int ZySkillEffect::getChangetoStoneType2() const { return 0; }
float ZySkillEffect::getSkillValue() const { return 0.0f; }
float ZySkillEffect::getSkillValue2() const { return 0.0f; }
// Denies every unit by default; a kind that applies to units must override this, usually with one
// of the two filters.
bool ZySkillEffect::isEffectAble(ZyPetProperty, ZyPetType) const { return false; }
bool ZySkillEffect::isEffectAble(ZyPetProperty, int) const { return false; }
bool ZySkillEffect::isHPEffectAble(int, int) const { return false; }
int ZySkillEffect::isHPEffectDamage(int, int) const { return 0; }
bool ZySkillEffect::isEffectHP() const { return false; }
bool ZySkillEffect::isEffectAttack() const { return false; }
bool ZySkillEffect::isEffectReturn() const { return false; }
float ZySkillEffect::getComboMulti() const { return 1.0f; }
// With the neutral factor 1, restoreBaseNum hands the saved damage on as the base number.
float ZySkillEffect::getMulti() const { return 1.0f; }
bool ZySkillEffect::saveData(Json::Value&) const { return true; }

// --- the list of active effects

ZySkillEffects* ZySkillEffects::create() {
    auto* effects = new ZySkillEffects();
    return engine::finishCreate(effects, effects->init());
}

bool ZySkillEffects::init() {
    m_effects = engine::Array::create();
    if (!m_effects) return false;
    // m_effects is a raw pointer and the created array is autoreleased, so this reference keeps it
    // alive until the destructor releases it.
    m_effects->retain();
    return true;
}

ZySkillEffects::~ZySkillEffects() {
    // Still null when init failed to get an array.
    if (m_effects) m_effects->release();
}

void ZySkillEffects::addSkillEffect(ZySkillEffect* effect) {
    if (effect) m_effects->addObject(effect);
}

void ZySkillEffects::reduceSkillEffectTime() {
    // The walk holds its own references: an observer may change the list while it is told.
    engine::RefPtr<engine::Array> walk = engine::Array::createWithArray(m_effects);
    // Removal waits until the walk is over. The plain pointers stay valid because the walk array
    // holds a reference to each effect until the method returns.
    std::vector<ZySkillEffect*> ended;
    for (engine::Object* object : *walk) {
        auto* effect = static_cast<ZySkillEffect*>(object);
        int type = effect->getSkillEffectType();
        // A charge keeps its turns here, but still passes through the zero test below.
        if (type != kSkillEffectTypeStorageCapacity)
            effect->setEffectTime(effect->getEffectTime() - 1);
        // An effect with 1 turn left ends now. One that was already at 0 goes to -1 and stays in
        // the list, so 0 at the start works as "no turn limit".
        if (effect->getEffectTime() == 0 && type != kSkillEffectTypeComboAttackMulti) {
            if (m_observer) m_observer->removeSkillEffectNotify(effect);
            ended.push_back(effect);
        }
    }
    // The list changes only after the notices, so the observer still finds an ended effect in it.
    // Effects the observer adds meanwhile are not in the walk and lose no turn yet.
    for (ZySkillEffect* effect : ended) m_effects->removeObject(effect);
}

void ZySkillEffects::removeAllEffects() {
    engine::RefPtr<engine::Array> walk = engine::Array::createWithArray(m_effects);
    if (m_observer) {
        for (engine::Object* object : *walk)
            m_observer->removeSkillEffectNotify(static_cast<ZySkillEffect*>(object));
    }
    m_effects->removeAllObjects();
}

// Adds to the caller's set without clearing it, so the kinds of several lists can be gathered into
// one set.
void ZySkillEffects::gatherSkillEffectType(std::set<int>& types) const {
    for (engine::Object* object : *m_effects)
        types.insert(static_cast<ZySkillEffect*>(object)->getSkillEffectType());
}

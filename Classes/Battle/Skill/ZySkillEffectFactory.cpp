// Makes skill effects by factory type id through registered creators.
#include "Battle/Skill/ZySkillEffectFactory.h"

#include "Battle/Skill/ZySkillAttackEffects.h"
#include "Battle/Skill/ZySkillEnemyEffects.h"
#include "Battle/Skill/ZySkillLeaderEffects.h"
#include "Battle/Skill/ZySkillTeamEffects.h"
#include "engine/base/Log.h"

namespace {

using CreaterFactory = ZySkillEffectCreater* (*)();

// Holds a function pointer and not a creator object, so the static table itself creates no
// creators. They come into being only when initDefaultCreaters calls make.
struct Registration {
    int id;
    CreaterFactory make;
};

// Gives every creator class the one signature that CreaterFactory needs. Each class's create()
// returns its own pointer type, and a pointer to such a function does not convert to
// CreaterFactory, so the upcast has to happen in this wrapper.
template <class Creater>
ZySkillEffectCreater* make() {
    return Creater::create();
}

// Factory type id -> creator, in ascending id order. Ids not listed make nothing.
const Registration kRegistrations[] = {
    {100, &make<ZySkillAttackRandMultiEffectCreater>},
    {101, &make<ZySkillAttackAtkMultiEffectCreater>},
    {102, &make<ZySkillAttackFixedEffectCreater>},
    {103, &make<ZySkillAttackHPMultiEffectCreater>},
    {104, &make<ZySkillPoisionEffectCreater>},
    {105, &make<ZySkillMultiHurtDamageEffectCreater>},
    {106, &make<ZySkillRuinDefendEffectCreater>},
    {107, &make<ZySkillAddActionTimeEffectCreater>},
    {108, &make<ZySkillRecoveryMultiEffectCreater>},
    {109, &make<ZySkillRecoveryFixedEffectCreater>},
    {110, &make<ZySkillChangeStoneBoardEffectCreater>},
    {111, &make<ZySkillChangeStoneBoardEffectCreater>},
    {112, &make<ZySkillChangeMultiStoneEffectCreater>},
    {113, &make<ZySkillChangeStoneBoardEffectCreater>},
    {114, &make<ZySkillChangeStoneBoardEffectCreater>},
    {115, &make<ZySkillChangeStoneBoardEffectCreater>},
    {116, &make<ZySkillChangeStoneBoardEffectCreater>},
    {117, &make<ZySkillChangeMultiStoneEffectCreater>},
    {118, &make<ZySkillChangeStoneBoardEffectCreater>},
    {119, &make<ZySkillChangeStoneNoEffectCreater>},
    {120, &make<ZySkillChangeStonePlusEffectCreater>},
    {121, &make<ZySkillChangeMultiStonePlusEffectCreater>},
    {122, &make<ZySkillAllAttackEffectCreater>},
    {123, &make<ZySkillCounterMultiAttackEffectCreater>},
    {124, &make<ZySkillTeamHPMultiEffectCreater>},
    {132, &make<ZySkillSuicideAttackFixedEffectCreater>},
    {133, &make<ZySkillRecoveryFullEffectCreater>},
    {134, &make<ZySkillAttackRecoveryMultiEffectCreater>},
    {135, &make<ZySkillMultiAckDamageEffectCreater>},
    {136, &make<ZySkillAddRecoveryStatusEffectCreater>},
    {201, &make<ZySkillMultiAttackDamageEffectCreater>},
    {202, &make<ZySkillReduceHurtDamageEffectCreater>},
    {203, &make<ZySkillAddRecoveryEffectCreater>},
    {204, &make<ZySkillAddAttackEffectCreater>},
    {205, &make<ZySkillReviveEffectCreater>},
    {206, &make<ZySkillAddOperateTimeEffectCreater>},
    {207, &make<ZySkillMultiHPEffectCreater>},
    {208, &make<ZySkillMultiRecPowerEffectCreater>},
    {209, &make<ZySkillHPMultiHurtDamageEffectCreater>},
    {212, &make<ZySkillCounterRandAttackEffectCreater>},
    {213, &make<ZySkillMultiCoinEffectCreater>},
    {214, &make<ZySkillHPAttackFixedEffectCreater>},
    {215, &make<ZySkillHPAULAttackMultiEffectCreater>},
    {216, &make<ZySkillHPBULAttackMultiEffectCreater>},
    {217, &make<ZySkillPropertyAttackMultiEffectCreater>},
    {218, &make<ZySkillComboAttackMultiEffectCreater>},
    {219, &make<ZySkillHPReviveEffectCreater>},
    {220, &make<ZySkillRandProAtkMultiEffectCreater>},
    {250, &make<ZySkillChangeSoundEffectCreater>},
    {301, &make<ZySkillMultiAllEffectCreater>},
    {401, &make<ZySkillStagnateEffectCreater>},
    {402, &make<ZySkillStorageCapacityEffectCreater>},
    {403, &make<ZySkillHPAttackUpEffectCreater>},
};

}  // namespace

// Gives back the one reference that initDefaultCreaters took with retain.
ZySkillEffectFactory::~ZySkillEffectFactory() {
    if (m_creaters) m_creaters->release();
}

// Without a table the call is dropped silently. Note that setObject takes the object first and the
// key second, the reverse of this method's own order.
void ZySkillEffectFactory::registerCreater(int id, ZySkillEffectCreater* creater) {
    if (m_creaters) m_creaters->setObject(creater, id);
}

void ZySkillEffectFactory::removeCreater(int id) {
    if (m_creaters) m_creaters->removeObjectForKey(id);
}

// Runs from the constructor and may be called again later. A later call starts from an empty
// table, so creators registered or removed by hand since then are back to the defaults.
void ZySkillEffectFactory::initDefaultCreaters() {
    // Null on the call from the constructor. On a later call this drops the old table, which keeps
    // the factory at one held reference.
    if (m_creaters) m_creaters->release();
    m_creaters = engine::IntDictionary::create();
    // This reference is the one that the destructor, or the next call of this method, releases.
    m_creaters->retain();
    // The table must be set before this loop, as registerCreater ignores calls without one. Ids
    // that share a class, such as 110 and 111, still get an instance each, so replacing one leaves
    // the other alone.
    for (const Registration& r : kRegistrations) registerCreater(r.id, r.make());
}

// Looks up the creator and lets it make the effect, which has not loaded its data yet. Callers
// must be ready for null: id 125, for example, is not among the defaults, so it is logged and
// gives null unless someone registered it.
ZySkillEffect* ZySkillEffectFactory::createSkillEffect(int id) {
    // A missing table and an unknown id both end up as null here, so one check handles both.
    auto* creater = m_creaters ? m_creaters->objectForKeyAs<ZySkillEffectCreater>(id) : nullptr;
    if (!creater) {
        engine::log("Error SkillType = %d", id);
        return nullptr;
    }
    return creater->createSkillEffect();
}

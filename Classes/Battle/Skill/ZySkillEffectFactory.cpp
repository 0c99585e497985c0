// Makes skill effects by factory type id through registered creators.
#include "Battle/Skill/ZySkillEffectFactory.h"

#include "Battle/Skill/ZySkillAttackEffects.h"
#include "Battle/Skill/ZySkillTeamEffects.h"
#include "engine/platform/Log.h"

namespace {

using CreaterFactory = ZySkillEffectCreater* (*)();

struct Registration {
    int id;
    CreaterFactory make;
};

template <class Creater>
ZySkillEffectCreater* make() {
    return Creater::create();
}

template <int kType>
ZySkillEffectCreater* pending() {
    return ZyPendingSkillEffectCreater<kType>::create();
}

// Factory type id -> creator. An effect kind, once built, replaces its `pending<type>` here with
// `&<Kind>Creater::create`. Ids not listed make nothing.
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
    {201, &pending<32>},  // ZySkillMultiAttackDamageEffect
    {202, &pending<37>},  // ZySkillReduceHurtDamageEffect
    {203, &pending<31>},  // ZySkillAddRecoveryEffect
    {204, &pending<30>},  // ZySkillAddAttackEffect
    {205, &pending<29>},  // ZySkillReviveEffect
    {206, &pending<33>},  // ZySkillAddOperateTimeEffect
    {207, &pending<34>},  // ZySkillMultiHPEffect
    {208, &pending<35>},  // ZySkillMultiRecPowerEffect
    {209, &pending<36>},  // ZySkillHPMultiHurtDamageEffect
    {212, &pending<40>},  // ZySkillCounterRandAttackEffect
    {213, &pending<-1>},  // ZySkillMultiCoinEffect
    {214, &pending<10>},  // ZySkillHPAttackFixedEffect
    {215, &pending<38>},  // ZySkillHPAULAttackMultiEffect
    {216, &pending<39>},  // ZySkillHPBULAttackMultiEffect
    {217, &pending<41>},  // ZySkillPropertyAttackMultiEffect
    {218, &pending<43>},  // ZySkillComboAttackMultiEffect
    {219, &pending<29>},  // ZySkillHPReviveEffect
    {220, &pending<42>},  // ZySkillRandProAtkMultiEffect
    {250, &make<ZySkillChangeSoundEffectCreater>},
    {301, &pending<44>},  // ZySkillMultiAllEffect
    {401, &pending<46>},  // ZySkillStagnateEffect
    {402, &pending<47>},  // ZySkillStorageCapacityEffect
    {403, &pending<48>},  // ZySkillHPAttackUpEffect
};

}  // namespace

ZySkillEffectFactory::~ZySkillEffectFactory() {
    if (m_creaters) m_creaters->release();
}

void ZySkillEffectFactory::registerCreater(int id, ZySkillEffectCreater* creater) {
    if (m_creaters) m_creaters->setObject(creater, id);
}

void ZySkillEffectFactory::removeCreater(int id) {
    if (m_creaters) m_creaters->removeObjectForKey(id);
}

void ZySkillEffectFactory::initDefaultCreaters() {
    if (m_creaters) m_creaters->release();
    m_creaters = engine::IntDictionary::create();
    m_creaters->retain();
    for (const Registration& r : kRegistrations) registerCreater(r.id, r.make());
}

ZySkillEffect* ZySkillEffectFactory::createSkillEffect(int id) {
    auto* creater = m_creaters ? m_creaters->objectForKeyAs<ZySkillEffectCreater>(id) : nullptr;
    if (!creater) {
        engine::log("Error SkillType = %d", id);
        return nullptr;
    }
    return creater->createSkillEffect();
}

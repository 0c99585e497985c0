// Makes skill effects by factory type id through registered creators.
#include "Battle/Skill/ZySkillEffectFactory.h"

#include "Battle/Skill/ZySkillAttackEffects.h"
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
    {105, &pending<19>},  // ZySkillMultiHurtDamageEffect
    {106, &make<ZySkillRuinDefendEffectCreater>},
    {107, &make<ZySkillAddActionTimeEffectCreater>},
    {108, &pending<14>},  // ZySkillRecoveryMultiEffect
    {109, &pending<15>},  // ZySkillRecoveryFixedEffect
    {110, &pending<20>},  // ZySkillChangeStoneBoardEffect
    {111, &pending<20>},  // ZySkillChangeStoneBoardEffect
    {112, &pending<21>},  // ZySkillChangeMultiStoneEffect
    {113, &pending<20>},  // ZySkillChangeStoneBoardEffect
    {114, &pending<20>},  // ZySkillChangeStoneBoardEffect
    {115, &pending<20>},  // ZySkillChangeStoneBoardEffect
    {116, &pending<20>},  // ZySkillChangeStoneBoardEffect
    {117, &pending<21>},  // ZySkillChangeMultiStoneEffect
    {118, &pending<20>},  // ZySkillChangeStoneBoardEffect
    {119, &pending<22>},  // ZySkillChangeStoneNoEffect
    {120, &pending<23>},  // ZySkillChangeStonePlusEffect
    {121, &pending<24>},  // ZySkillChangeMultiStonePlusEffect
    {122, &pending<26>},  // ZySkillAllAttackEffect
    {123, &pending<27>},  // ZySkillCounterMultiAttackEffect
    {124, &make<ZySkillTeamHPMultiEffectCreater>},
    {132, &make<ZySkillSuicideAttackFixedEffectCreater>},
    {133, &pending<16>},  // ZySkillRecoveryFullEffect
    {134, &make<ZySkillAttackRecoveryMultiEffectCreater>},
    {135, &pending<17>},  // ZySkillMultiAckDamageEffect
    {136, &pending<18>},  // ZySkillAddRecoveryStatusEffect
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
    {250, &pending<25>},  // ZySkillChangeSoundEffect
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

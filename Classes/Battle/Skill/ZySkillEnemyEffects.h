// The effect kinds of enemy behaviours: daze, charge and rage.
#pragma once

#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/Skill/ZySkillEffectFactory.h"

// Draws lrand48 once: a behaviour of chance `chance` fires when int(chance) is at least the draw
// mod 100. As configured, a chance of 0 still fires once in 100 and 99 or more always.
bool ZySkillChanceFires(float chance);

// Keeps the enemy from striking this turn, by chance.
class ZySkillStagnateEffect : public ZySkillEffectKind<ZySkillStagnateEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeStagnate; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_chance; }

private:
    float m_chance = 0.0f;
};

// By chance the enemy skips a turn to charge; its next strikes, as many as the effect's turns,
// deal the charged damage. The turn countdown leaves a charge's turns alone.
class ZySkillStorageCapacityEffect : public ZySkillEffectKind<ZySkillStorageCapacityEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeStorageCapacity; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_chance; }
    float getSkillValue2() const override { return m_chargedDamage; }

private:
    float m_chance = 0.0f;
    float m_chargedDamage = 0.0f;
};

// By chance, at or below an HP percentage, the enemy's strike deals the rage damage.
class ZySkillHPAttackUpEffect : public ZySkillEffectKind<ZySkillHPAttackUpEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeHPAttackUp; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_chance; }
    // A whole percentage, not divided by 100.
    float getSkillValue2() const override { return m_hpPercent; }
    int getSkillDamage() const override { return m_rageDamage; }

    // Whether an enemy at `curHp` of `totalHp` is at or below the HP percentage, the share taken
    // in single precision; never for a total of 0 or less, which gives no share.
    bool appliesAtHp(int curHp, int totalHp) const;

private:
    float m_chance = 0.0f;
    float m_hpPercent = 0.0f;
    int m_rageDamage = 0;
};

ZY_SKILL_EFFECT_CREATER(ZySkillStagnateEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillStorageCapacityEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillHPAttackUpEffect);

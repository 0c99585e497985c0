// The effect kinds of the passive (leader) skills, asked by the battle at fixed moments.
#pragma once

#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/Skill/ZySkillEffectFactory.h"

// Saves the team from a deadly hit while its HP share is above a whole-number threshold.
class ZySkillReviveEffect : public ZySkillEffectKind<ZySkillReviveEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeRevive; }
    const char* getSkillTypeName() const override;
    // 1 when the hit is survived, else 0.
    int handleHurtDamage(int damage, int maxHp, int curHp) const override;
    bool isEffectAble(ZyPetProperty, ZyPetType) const override { return true; }

private:
    float m_threshold = 0.0f;
};

// Saves the team from a hit that empties its HP exactly, or from a deadly hit while its HP share
// is above a percentage.
class ZySkillHPReviveEffect : public ZySkillEffectKind<ZySkillHPReviveEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeRevive; }
    const char* getSkillTypeName() const override;
    // 1 when the hit is survived, else 0.
    int handleHurtDamage(int damage, int maxHp, int curHp) const override;

private:
    float m_threshold = 0.0f;
};

// After each attack the owner strikes again for its attack x "skill_value".
class ZySkillAddAttackEffect : public ZySkillEffectKind<ZySkillAddAttackEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeAddAttack; }
    const char* getSkillTypeName() const override;
    int getSkillDamage(int number) const override { return scaleNumber(number, m_multi); }
    bool isEffectAble(ZyPetProperty, ZyPetType) const override { return true; }

private:
    float m_multi = 0.0f;
};

// After each attack the team heals by a share of the owner's recovery.
class ZySkillAddRecoveryEffect : public ZySkillEffectKind<ZySkillAddRecoveryEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeAddRecovery; }
    const char* getSkillTypeName() const override;
    int getSkillRecovery(int number) const override { return scaleNumber(number, m_share); }
    bool isEffectAble(ZyPetProperty, ZyPetType) const override { return true; }

private:
    float m_share = 0.0f;
};

// Multiplies the damage of the pets its packed filter accepts.
class ZySkillMultiAttackDamageEffect : public ZySkillEffectKind<ZySkillMultiAttackDamageEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeMultiAttackDamage; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_multi; }
    bool isEffectAble(ZyPetProperty property, int packedPetType) const override {
        return matchesPackedFilter(property, packedPetType);
    }

private:
    float m_multi = 0.0f;
};

// Adds whole seconds to the move time.
class ZySkillAddOperateTimeEffect : public ZySkillEffectKind<ZySkillAddOperateTimeEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeAddOperateTime; }
    const char* getSkillTypeName() const override;
    float getPlusOperatinTime() const override { return static_cast<float>(m_seconds); }

private:
    int m_seconds = 0;
};

// Multiplies the HP of the pets its packed filter accepts.
class ZySkillMultiHPEffect : public ZySkillEffectKind<ZySkillMultiHPEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeMultiHP; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_multi; }
    bool isEffectAble(ZyPetProperty property, int packedPetType) const override {
        return matchesPackedFilter(property, packedPetType);
    }

private:
    float m_multi = 0.0f;
};

// Multiplies the recovery of the pets its packed filter accepts.
class ZySkillMultiRecPowerEffect : public ZySkillEffectKind<ZySkillMultiRecPowerEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeMultiRecPower; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_multi; }
    bool isEffectAble(ZyPetProperty property, int packedPetType) const override {
        return matchesPackedFilter(property, packedPetType);
    }

private:
    float m_multi = 0.0f;
};

// Takes a share off the hits taken at full HP (the battle checks the HP).
class ZySkillHPMultiHurtDamageEffect : public ZySkillEffectKind<ZySkillHPMultiHurtDamageEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeHPMultiHurtDamage; }
    const char* getSkillTypeName() const override;
    int handleHurtDamage(int damage) const override { return reduceNumber(damage, m_reduction); }

private:
    float m_reduction = 0.0f;
};

// Takes a share off the hits of the enemies its plain filter accepts.
class ZySkillReduceHurtDamageEffect : public ZySkillEffectKind<ZySkillReduceHurtDamageEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeReduceHurtDamage; }
    const char* getSkillTypeName() const override;
    int handleHurtDamage(int damage) const override { return reduceNumber(damage, m_reduction); }
    bool isEffectAble(ZyPetProperty property, ZyPetType petType) const override {
        return matchesPlainFilter(property, petType);
    }

private:
    float m_reduction = 0.0f;
};

// Multiplies every pet's damage while the team's HP is at or above a share.
class ZySkillHPAULAttackMultiEffect : public ZySkillEffectKind<ZySkillHPAULAttackMultiEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeHPAULAttackMulti; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_multi; }
    bool isHPEffectAble(int maxHp, int curHp) const override;
    bool isEffectAttack() const override { return m_attackSwitch > 0; }
    bool isEffectReturn() const override { return m_recoverySwitch > 0; }
    bool isEffectAble(ZyPetProperty, int) const override { return true; }

private:
    float m_multi = 0.0f;
    float m_hpShare = 0.0f;
    int m_attackSwitch = 0;
    int m_recoverySwitch = 0;
};

// Multiplies every pet's damage while the team's HP is at or below a share.
class ZySkillHPBULAttackMultiEffect : public ZySkillEffectKind<ZySkillHPBULAttackMultiEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeHPBULAttackMulti; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_multi; }
    bool isHPEffectAble(int maxHp, int curHp) const override;
    bool isEffectAble(ZyPetProperty, int) const override { return true; }

private:
    float m_multi = 0.0f;
    float m_hpShare = 0.0f;
};

// Now and then the owner strikes back at a hit for the damage taken x "skill_value".
class ZySkillCounterRandAttackEffect : public ZySkillEffectKind<ZySkillCounterRandAttackEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeCounterRandAttack; }
    const char* getSkillTypeName() const override;
    void setBaseNum(int number) override { m_baseNum = number; }
    int getSkillDamage() const override { return scaleNumber(m_baseNum, m_multi); }
    float getSkillValue2() const override { return m_chance; }

    // Draws lrand48 once: the counter fires when the draw mod 100 is at most the chance, so a
    // chance of 0 still fires once in 100.
    bool drawsCounter() const;

private:
    float m_multi = 0.0f;
    float m_chance = 0.0f;
    int m_baseNum = 0;
};

// Multiplies the attacking pets' damage once enough elements attack, the skill's own two aside.
class ZySkillPropertyAttackMultiEffect
    : public ZySkillEffectKind<ZySkillPropertyAttackMultiEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypePropertyAttackMulti; }
    float getSkillValue() const override { return m_multi; }
    float getSkillValue2() const override { return static_cast<float>(m_elementCount); }

private:
    float m_multi = 0.0f;
    int m_elementCount = 3;
};

// Multiplies the attacking pets' damage once enough elements attack, every element counting.
class ZySkillRandProAtkMultiEffect : public ZySkillEffectKind<ZySkillRandProAtkMultiEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeRandProAtkMulti; }
    float getSkillValue() const override { return m_multi; }
    float getSkillValue2() const override { return static_cast<float>(m_elementCount); }

private:
    float m_multi = 0.0f;
    int m_elementCount = 3;
};

// Multiplies the attacking pets' damage by the turn's combo count.
class ZySkillComboAttackMultiEffect : public ZySkillEffectKind<ZySkillComboAttackMultiEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeComboAttackMulti; }
    float getSkillValue() const override { return static_cast<float>(m_minCombo); }
    float getSkillValue2() const override { return static_cast<float>(m_comboCap); }
    float getComboMulti() const override { return m_baseMulti; }

    // The multiplier for `combos` combos: 0 below the minimum; else the base multiplier plus a
    // half for each combo past the minimum, counted up to the cap (none when the cap is -1).
    float multiplierForCombos(int combos) const;

private:
    int m_minCombo = 1;
    int m_comboCap = 1;
    float m_baseMulti = 1.0f;
};

// Multiplies HP, attack and recovery, each by its switch, of the pets its packed filter accepts.
class ZySkillMultiAllEffect : public ZySkillEffectKind<ZySkillMultiAllEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeMultiAll; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_multi; }
    bool isEffectHP() const override { return m_hpSwitch > 0; }
    bool isEffectAttack() const override { return m_attackSwitch > 0; }
    bool isEffectReturn() const override { return m_recoverySwitch > 0; }
    bool isEffectAble(ZyPetProperty property, int packedPetType) const override {
        return matchesPackedFilter(property, packedPetType);
    }

private:
    float m_multi = 0.0f;
    int m_hpSwitch = 0;
    int m_attackSwitch = 0;
    int m_recoverySwitch = 0;
};

// A coin multiplier that the battle never acts on.
class ZySkillMultiCoinEffect : public ZySkillEffectKind<ZySkillMultiCoinEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeBase; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_value; }
    bool isEffectAble(ZyPetProperty property, ZyPetType petType) const override {
        return matchesPlainFilter(property, petType);
    }

private:
    float m_value = 0.0f;
};

// A share of a number that the battle never asks for.
class ZySkillHPAttackFixedEffect : public ZySkillEffectKind<ZySkillHPAttackFixedEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeHPAttackFixed; }
    int getSkillDamage(int number) const override { return scaleNumber(number, m_share); }

private:
    float m_share = 0.0f;
};

ZY_SKILL_EFFECT_CREATER(ZySkillReviveEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillHPReviveEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillAddAttackEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillAddRecoveryEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillMultiAttackDamageEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillAddOperateTimeEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillMultiHPEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillMultiRecPowerEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillHPMultiHurtDamageEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillReduceHurtDamageEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillHPAULAttackMultiEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillHPBULAttackMultiEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillCounterRandAttackEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillPropertyAttackMultiEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillRandProAtkMultiEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillComboAttackMultiEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillMultiAllEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillMultiCoinEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillHPAttackFixedEffect);

// The effect kinds of the active skills that act on the attacking team or on the stone board.
#pragma once

#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/Skill/ZySkillEffectFactory.h"

// Heals by the caster's recovery x "skill_value".
class ZySkillRecoveryMultiEffect : public ZySkillEffectKind<ZySkillRecoveryMultiEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeRecoveryMulti; }
    const char* getSkillTypeName() const override;
    void setBaseNum(int number) override { m_baseNum = number; }
    int getSkillRecovery() const override;

private:
    float m_multi = 0.0f;
    int m_baseNum = 0;
};

// Heals by a fixed amount.
class ZySkillRecoveryFixedEffect : public ZySkillEffectKind<ZySkillRecoveryFixedEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeRecoveryFixed; }
    const char* getSkillTypeName() const override;
    int getSkillRecovery() const override { return m_recovery; }

private:
    int m_recovery = 0;
};

// Heals the attacking team to full; the battle acts on the type alone.
class ZySkillRecoveryFullEffect : public ZySkillEffectKind<ZySkillRecoveryFullEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    int getSkillEffectType() const override { return kSkillEffectTypeRecoveryFull; }
    const char* getSkillTypeName() const override;
};

// While it lasts, multiplies the damage of the pets its packed filter accepts.
class ZySkillMultiAckDamageEffect : public ZySkillEffectKind<ZySkillMultiAckDamageEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeMultiAckDamage; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_multi; }
    bool isEffectAble(ZyPetProperty property, int packedPetType) const override {
        return matchesPackedFilter(property, packedPetType);
    }

private:
    float m_multi = 1.0f;
};

// While it lasts, multiplies the attacking team's recovery.
class ZySkillAddRecoveryStatusEffect : public ZySkillEffectKind<ZySkillAddRecoveryStatusEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeAddRecoveryStatus; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_multi; }
    bool isEffectAble(ZyPetProperty, int) const override { return true; }

    // The team's recovery while the effect lasts, and the recovery divided back when it ends.
    // A multiplier of 0 cannot be divided back, so such an effect leaves the recovery alone both
    // ways.
    int applyToRecovery(int recovery) const;
    int revertRecovery(int recovery) const;

private:
    float m_multi = 0.0f;
};

// While it lasts, takes a share off the hits of the enemies its plain filter accepts.
class ZySkillMultiHurtDamageEffect : public ZySkillEffectKind<ZySkillMultiHurtDamageEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeMultiHurtDamage; }
    const char* getSkillTypeName() const override;
    int handleHurtDamage(int damage) const override;
    bool isEffectAble(ZyPetProperty property, ZyPetType petType) const override {
        return matchesPlainFilter(property, petType);
    }

private:
    float m_reduction = 0.0f;
};

// Changes every visible stone of one kind into another; the kinds depend on the factory id.
class ZySkillChangeStoneBoardEffect : public ZySkillEffectKind<ZySkillChangeStoneBoardEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    // Reads the factory type id, which the maker sets before initialising.
    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeChangeStoneBoard; }
    const char* getSkillTypeName() const override;
    int getOriginalStoneType() const override { return m_fromStone; }
    int getChangetoStoneType() const override { return m_toStone; }

private:
    int m_fromStone = -2;
    int m_toStone = -2;
};

// Two stone changes, the first pair before the second.
class ZySkillChangeMultiStoneEffect : public ZySkillEffectKind<ZySkillChangeMultiStoneEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    // Reads the factory type id, which the maker sets before initialising.
    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeChangeMultiStone; }
    const char* getSkillTypeName() const override;
    int getOriginalStoneType() const override { return m_fromStone; }
    int getChangetoStoneType() const override { return m_toStone; }
    int getOriginalStoneType2() const override { return m_fromStone2; }
    int getChangetoStoneType2() const override { return m_toStone2; }

private:
    int m_fromStone = -2;
    int m_toStone = -2;
    int m_fromStone2 = -2;
    int m_toStone2 = -2;
};

// Stops the drag time for some seconds.
class ZySkillChangeStoneNoEffect : public ZySkillEffectKind<ZySkillChangeStoneNoEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeChangeStoneNo; }
    const char* getSkillTypeName() const override;
    int getStopTime() const override { return m_stopTime; }

private:
    int m_stopTime = 0;
};

// Marks the visible stones of the skill's element as plus stones.
class ZySkillChangeStonePlusEffect : public ZySkillEffectKind<ZySkillChangeStonePlusEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeChangeStonePlus; }
    const char* getSkillTypeName() const override;
    int getOriginalStoneType() const override { return m_fromStone; }
    int getChangetoStoneType() const override { return m_toStone; }

private:
    int m_fromStone = -2;
    int m_toStone = -2;
};

// Marks the visible stones of the skill's two elements as plus stones.
class ZySkillChangeMultiStonePlusEffect
    : public ZySkillEffectKind<ZySkillChangeMultiStonePlusEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeChangeMultiStonePlus; }
    const char* getSkillTypeName() const override;
    int getOriginalStoneType() const override { return m_fromStone; }
    int getChangetoStoneType() const override { return m_toStone; }
    int getOriginalStoneType2() const override { return m_fromStone2; }
    int getChangetoStoneType2() const override { return m_toStone2; }

private:
    int m_fromStone = -2;
    int m_toStone = -2;
    int m_fromStone2 = -2;
    int m_toStone2 = -2;
};

// A skill without an effect in battle.
class ZySkillChangeSoundEffect : public ZySkillEffectKind<ZySkillChangeSoundEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    int getSkillEffectType() const override { return kSkillEffectTypeChangeSound; }
    const char* getSkillTypeName() const override;
};

// While it lasts, every pet strikes all enemies.
class ZySkillAllAttackEffect : public ZySkillEffectKind<ZySkillAllAttackEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeAllAttack; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_value; }
    bool isEffectAble(ZyPetProperty property, int packedPetType) const override {
        return matchesPackedFilter(property, packedPetType);
    }

private:
    float m_value = 1.0f;
};

// While it lasts, the caster strikes back at each enemy hit for the damage taken x "skill_value".
class ZySkillCounterMultiAttackEffect : public ZySkillEffectKind<ZySkillCounterMultiAttackEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeCounterMultiAttack; }
    const char* getSkillTypeName() const override;
    void setBaseNum(int number) override { m_baseNum = number; }
    int getSkillDamage() const override;

private:
    float m_multi = 1.0f;
    int m_baseNum = 1;
};

ZY_SKILL_EFFECT_CREATER(ZySkillRecoveryMultiEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillRecoveryFixedEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillRecoveryFullEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillMultiAckDamageEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillAddRecoveryStatusEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillMultiHurtDamageEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillChangeStoneBoardEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillChangeMultiStoneEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillChangeStoneNoEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillChangeStonePlusEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillChangeMultiStonePlusEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillChangeSoundEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillAllAttackEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillCounterMultiAttackEffect);

// The effect kinds of the active skills that strike enemies.
#pragma once

#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/Skill/ZySkillEffectFactory.h"

// Strikes for attack x "skill_value" and heals the team by a share of that damage.
class ZySkillAttackRecoveryMultiEffect
    : public ZySkillEffectKind<ZySkillAttackRecoveryMultiEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeAttackRecoveryMulti; }
    const char* getSkillTypeName() const override;
    void setBaseNum(int number) override { m_baseNum = number; }
    int getSkillDamage() const override;
    int getSkillRecovery() const override;

private:
    float m_multi = 0.0f;
    float m_recoveryShare = 0.0f;
    int m_baseNum = 0;
};

// Strikes for attack x a multiplier drawn afresh on every damage query, from "skill_value2" up to
// "skill_value2" + |"skill_value" - "skill_value2"|.
class ZySkillAttackRandMultiEffect : public ZySkillEffectKind<ZySkillAttackRandMultiEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    // The damage for one draw `r` of lrand48 (0 .. 2^31 - 1).
    static int damageForDraw(int base, float upper, float lower, long r);

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeAttackRandMulti; }
    const char* getSkillTypeName() const override;
    void setBaseNum(int number) override { m_baseNum = number; }
    // Draws lrand48 once: the plan and the hit of one cast draw separately.
    int getSkillDamage() const override;

private:
    float m_upperMulti = 1.0f;
    float m_lowerMulti = 0.0f;
    int m_baseNum = 0;
};

// Strikes for attack x "skill_value".
class ZySkillAttackAtkMultiEffect : public ZySkillEffectKind<ZySkillAttackAtkMultiEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeAttackAtkMulti; }
    const char* getSkillTypeName() const override;
    void setBaseNum(int number) override { m_baseNum = number; }
    int getSkillDamage() const override;

private:
    float m_multi = 0.0f;
    int m_baseNum = 0;
};

// Strikes for a fixed damage; a second affected element other than -1 limits it to enemies of
// that element (the battle's check).
class ZySkillAttackFixedEffect : public ZySkillEffectKind<ZySkillAttackFixedEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeAttackFixed; }
    int getSkillDamage() const override { return m_damage; }

private:
    int m_damage = 0;
};

// Strikes for a share of the target's current HP, which the battle hands over as the base number.
class ZySkillAttackHPMultiEffect : public ZySkillEffectKind<ZySkillAttackHPMultiEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeAttackHPMulti; }
    void setBaseNum(int number) override { m_baseNum = number; }
    int getSkillDamage() const override;

private:
    float m_share = 0.0f;
    int m_baseNum = 0;
};

// Strikes for a damage chosen by the attacking team's HP band.
class ZySkillTeamHPMultiEffect : public ZySkillEffectKind<ZySkillTeamHPMultiEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeTeamHPMulti; }
    // The battle hands over the damage of the band (isHPEffectDamage).
    void setBaseNum(int number) override { m_damage = number; }
    int getSkillDamage() const override { return m_damage; }
    int isHPEffectDamage(int maxHp, int curHp) const override;

private:
    float m_hpShare = 1.0f;
    int m_highDamage = 1;
    int m_lowDamage = 1;
    int m_lastStandDamage = 1;
    int m_damage = 1;
};

// Adds turns to an enemy's attack countdown.
class ZySkillAddActionTimeEffect : public ZySkillEffectKind<ZySkillAddActionTimeEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeAddActionTime; }
    const char* getSkillTypeName() const override;
    int getAddActionTime() const override { return m_turns; }

private:
    int m_turns = 0;
};

// Takes a share off an enemy's defence while it lasts.
class ZySkillRuinDefendEffect : public ZySkillEffectKind<ZySkillRuinDefendEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeRuinDefend; }
    const char* getSkillTypeName() const override;
    float getSkillValue() const override { return m_break; }

private:
    float m_break = 0.0f;
};

// Strikes an enemy at the end of each of its turns for attack x "skill_value", past its defence.
class ZySkillPoisionEffect : public ZySkillEffectKind<ZySkillPoisionEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypePoision; }
    const char* getSkillTypeName() const override;
    void setBaseNum(int number) override { m_baseNum = number; }
    int getSkillDamage() const override;
    // A poison has no element of its own; it picks its single target as -3.
    int getSkillAttackProperty() const override { return -3; }
    bool canDefend() const override { return false; }
    float getMulti() const override { return m_multi; }

private:
    int m_baseNum = 0;
    float m_multi = 0.0f;
};

// Strikes for a fixed damage; the cast drops the attacking team to 1 HP.
class ZySkillSuicideAttackFixedEffect : public ZySkillEffectKind<ZySkillSuicideAttackFixedEffect> {
    ZY_SKILL_EFFECT_KIND_QUERIES;

    bool loadData(const Json::Value& json) override;
    int getSkillEffectType() const override { return kSkillEffectTypeSuicideAttackFixed; }
    int getSkillDamage() const override { return m_damage; }

private:
    int m_damage = 0;
};

ZY_SKILL_EFFECT_CREATER(ZySkillAttackRecoveryMultiEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillAttackRandMultiEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillAttackAtkMultiEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillAttackFixedEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillAttackHPMultiEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillTeamHPMultiEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillAddActionTimeEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillRuinDefendEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillPoisionEffect);
ZY_SKILL_EFFECT_CREATER(ZySkillSuicideAttackFixedEffect);

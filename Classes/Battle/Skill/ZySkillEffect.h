// One skill effect: the base every effect kind derives from, with its neutral answers.
#pragma once

#include <json/value.h>

#include <set>

#include "Global/Data/ZyPetProperty.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

class ZyPetModel;

// The kind numbers the battle dispatches on; -1 is the base. 12, 13, 28 and 45 are not used.
enum ZySkillEffectType : int {
    kSkillEffectTypeBase = -1,
    // Active skills that strike enemies.
    kSkillEffectTypeAttackRecoveryMulti = 1,
    kSkillEffectTypeAttackRandMulti = 2,
    kSkillEffectTypeAttackAtkMulti = 3,
    kSkillEffectTypeAttackFixed = 4,
    kSkillEffectTypeAttackHPMulti = 5,
    kSkillEffectTypeTeamHPMulti = 6,
    kSkillEffectTypeAddActionTime = 7,
    kSkillEffectTypeRuinDefend = 8,
    kSkillEffectTypePoision = 9,
    kSkillEffectTypeHPAttackFixed = 10,
    kSkillEffectTypeSuicideAttackFixed = 11,
    // Active skills on the attacking team or the board.
    kSkillEffectTypeRecoveryMulti = 14,
    kSkillEffectTypeRecoveryFixed = 15,
    kSkillEffectTypeRecoveryFull = 16,
    kSkillEffectTypeMultiAckDamage = 17,
    kSkillEffectTypeAddRecoveryStatus = 18,
    kSkillEffectTypeMultiHurtDamage = 19,
    kSkillEffectTypeChangeStoneBoard = 20,
    kSkillEffectTypeChangeMultiStone = 21,
    kSkillEffectTypeChangeStoneNo = 22,
    kSkillEffectTypeChangeStonePlus = 23,
    kSkillEffectTypeChangeMultiStonePlus = 24,
    kSkillEffectTypeChangeSound = 25,
    kSkillEffectTypeAllAttack = 26,
    kSkillEffectTypeCounterMultiAttack = 27,
    // Passive (leader) skills.
    kSkillEffectTypeRevive = 29,
    kSkillEffectTypeAddAttack = 30,
    kSkillEffectTypeAddRecovery = 31,
    kSkillEffectTypeMultiAttackDamage = 32,
    kSkillEffectTypeAddOperateTime = 33,
    kSkillEffectTypeMultiHP = 34,
    kSkillEffectTypeMultiRecPower = 35,
    kSkillEffectTypeHPMultiHurtDamage = 36,
    kSkillEffectTypeReduceHurtDamage = 37,
    kSkillEffectTypeHPAULAttackMulti = 38,
    kSkillEffectTypeHPBULAttackMulti = 39,
    kSkillEffectTypeCounterRandAttack = 40,
    kSkillEffectTypePropertyAttackMulti = 41,
    kSkillEffectTypeRandProAtkMulti = 42,
    kSkillEffectTypeComboAttackMulti = 43,
    kSkillEffectTypeMultiAll = 44,
    // Enemy behaviours.
    kSkillEffectTypeStagnate = 46,
    kSkillEffectTypeStorageCapacity = 47,
    kSkillEffectTypeHPAttackUp = 48,
};

class ZySkillEffect : public engine::Object {
public:
    static ZySkillEffect* create();

    // Copies the configuration, reads the base keys, then the kind's own keys.
    bool initWithData(const Json::Value& json);
    // Sets the remaining turns; the views that show the effect hear of it through the UI port.
    void setEffectTime(int turns);
    int getEffectTime() const { return m_remainTime; }
    // A new effect of the same kind and parameters; its raw affected pet type is -1.
    ZySkillEffect* copy() const;
    // Sets the base number of an effect rebuilt from its saved damage: int(damage / getMulti).
    // A factor of 0 (a poison saved without "skill_value") leaves the base number alone.
    void restoreBaseNum(int savedDamage);

    virtual bool loadData(const Json::Value& json);
    virtual int getSkillEffectType() const;
    virtual const char* getSkillTypeName() const;
    virtual void setBaseNum(int number);
    virtual int getSkillDamage() const;
    virtual int getSkillDamage(int number) const;
    virtual int getSkillRecovery() const;
    virtual int getSkillRecovery(int number) const;
    virtual int getAddActionTime() const;
    virtual int getStopTime() const;
    virtual int getSkillAttackProperty() const;
    virtual int getSkillAttackProperty2() const;
    virtual int getSkillAttackpetType() const;
    virtual bool canDefend() const;
    virtual bool canProperty() const;
    virtual int handleHurtDamage(int damage) const;
    virtual int handleHurtDamage(int damage, int maxHp, int curHp) const;
    virtual int handleDefendPoint(int number) const;
    virtual float getPlusOperatinTime() const;
    virtual int getOriginalStoneType() const;
    virtual int getOriginalStoneType2() const;
    virtual int getChangetoStoneType() const;
    virtual int getChangetoStoneType2() const;
    virtual float getSkillValue() const;
    virtual float getSkillValue2() const;
    virtual bool isEffectAble(ZyPetProperty property, ZyPetType petType) const;
    virtual bool isEffectAble(ZyPetProperty property, int packedPetType) const;
    virtual bool isHPEffectAble(int maxHp, int curHp) const;
    virtual int isHPEffectDamage(int maxHp, int curHp) const;
    virtual bool isEffectHP() const;
    virtual bool isEffectAttack() const;
    virtual bool isEffectReturn() const;
    virtual float getComboMulti() const;
    virtual float getMulti() const;
    virtual bool saveData(Json::Value& json) const;

    ZyPetModel* getOwner() const { return m_owner; }
    void setOwner(ZyPetModel* owner) { m_owner = owner; }
    int getFactoryTypeId() const { return m_factoryTypeId; }
    void setFactoryTypeId(int id) { m_factoryTypeId = id; }
    int getAffectProperty() const { return m_affectProperty; }
    int getAffectProperty2() const { return m_affectProperty2; }
    int getAffectRawPetType() const { return m_affectRawPetType; }
    int getAffectPetType() const { return m_affectPetType; }
    int getAffectPetType2() const { return m_affectPetType2; }
    bool isAllTargets() const { return m_allTargets; }
    bool isIgnoreDefence() const { return m_ignoreDefence; }
    bool isIgnoreElement() const { return m_ignoreElement; }
    const Json::Value& getConfig() const { return m_config; }

protected:
    // Each kind answers `new Kind(*this)`, so that copy keeps the kind and its parameters.
    virtual ZySkillEffect* cloneEffect() const;

    // Readers of one key of a kind's configuration (a missing key reads 0).
    static int readInt(const Json::Value& json, const char* key);
    static float readFloat(const Json::Value& json, const char* key);
    // A whole percentage: 35 gives 0.35.
    static float readPercent(const Json::Value& json, const char* key);

    // number x factor in single precision, truncated toward zero (clamped into the int range).
    static int scaleNumber(int number, float factor);
    // damage - damage x reduction, the same way.
    static int reduceNumber(int damage, float reduction);

    // The two filters the element- and type-limited kinds answer isEffectAble with.
    bool matchesPackedFilter(ZyPetProperty property, int packedPetType) const;
    bool matchesPlainFilter(ZyPetProperty property, ZyPetType petType) const;

private:
    ZyPetModel* m_owner = nullptr;
    int m_affectProperty = -2;
    int m_affectProperty2 = -2;
    int m_affectRawPetType = -1;
    int m_affectPetType = -1;
    int m_affectPetType2 = -1;
    int m_remainTime = 0;
    bool m_allTargets = false;
    int m_factoryTypeId = -1;
    bool m_ignoreDefence = false;
    bool m_ignoreElement = false;
    Json::Value m_config;
};

// Opens a kind's public queries: keeps in sight the overloads of the queries it overrides one of.
#define ZY_SKILL_EFFECT_KIND_QUERIES       \
public:                                    \
    using ZySkillEffect::getSkillDamage;   \
    using ZySkillEffect::getSkillRecovery; \
    using ZySkillEffect::handleHurtDamage; \
    using ZySkillEffect::isEffectAble

// The base of effect kind `Kind`: its static factory, and the copy that keeps the kind and its
// parameters.
template <class Kind>
class ZySkillEffectKind : public ZySkillEffect {
public:
    static Kind* create() { return engine::finishCreate(new Kind(), true); }

protected:
    ZySkillEffect* cloneEffect() const override {
        return new Kind(static_cast<const Kind&>(*this));
    }
};

class ZySkillEffectsObserver {
public:
    virtual ~ZySkillEffectsObserver() = default;
    virtual void removeSkillEffectNotify(ZySkillEffect* effect) = 0;
};

// The effects active on one battle unit or on the attacking team.
class ZySkillEffects : public engine::Object {
public:
    static ZySkillEffects* create();

    void setObserver(ZySkillEffectsObserver* observer) { m_observer = observer; }
    ZySkillEffectsObserver* getObserver() const { return m_observer; }
    engine::Array* getEffects() const { return m_effects; }
    unsigned count() const { return m_effects->count(); }
    ZySkillEffect* effectAtIndex(unsigned index) const {
        return m_effects->objectAtIndexAs<ZySkillEffect>(index);
    }

    void addSkillEffect(ZySkillEffect* effect);
    // One turn passes: counts every effect down (charges excepted) and drops those that reach
    // exactly 0 (the combo multiplier excepted), telling the observer first.
    void reduceSkillEffectTime();
    // Tells the observer of every effect in order, then empties the list.
    void removeAllEffects();
    void gatherSkillEffectType(std::set<int>& types) const;

    ~ZySkillEffects() override;

private:
    bool init();

    engine::Array* m_effects = nullptr;
    ZySkillEffectsObserver* m_observer = nullptr;
};

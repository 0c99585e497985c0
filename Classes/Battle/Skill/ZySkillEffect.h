// One skill effect: the base every effect kind derives from, with its neutral answers.
#pragma once

#include <json/value.h>

#include <set>

#include "Global/Data/ZyPetProperty.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"
namespace engine {
class Node;
}

class ZyPetModel;

// The kind numbers the battle dispatches on; -1 is the base.
enum ZySkillEffectType : int {
    kSkillEffectTypeBase = -1,
    kSkillEffectTypeComboAttackMulti = 43,
    kSkillEffectTypeStorageCapacity = 47,
};

class ZySkillEffect : public engine::Object {
public:
    static ZySkillEffect* create();

    // Copies the configuration, reads the base keys, then the kind's own keys.
    bool initWithData(const Json::Value& json);
    // Sets the remaining turns and shows them on the turns label when it is a label.
    void setEffectTime(int turns);
    int getEffectTime() const { return m_remainTime; }
    // A new effect of the same kind and parameters; its raw affected pet type is -1.
    ZySkillEffect* copy() const;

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
    engine::Node* getIconNode() const { return m_iconNode; }
    void setIconNode(engine::Node* node) { m_iconNode = node; }
    engine::Node* getTurnsLabel() const { return m_turnsLabel; }
    void setTurnsLabel(engine::Node* node) { m_turnsLabel = node; }
    const Json::Value& getConfig() const { return m_config; }

protected:
    // Each kind answers `new Kind(*this)`, so that copy keeps the kind and its parameters.
    virtual ZySkillEffect* cloneEffect() const;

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
    // Display nodes of a lasting team effect, not owned.
    engine::Node* m_iconNode = nullptr;
    engine::Node* m_turnsLabel = nullptr;
    Json::Value m_config;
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

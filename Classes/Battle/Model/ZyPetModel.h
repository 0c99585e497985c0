// One battle unit (a team pet or an enemy), its damage of the turn and its observer.
#pragma once

#include <deque>

#include "Battle/Model/ZyElementWheel.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Global/Data/ZyCardData.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

// Posted with the unit when an enemy dies.
extern const char* const kMonsterDiedNotification;

// The damage of one unit in one turn.
class ZyDamageStruct : public engine::Object {
public:
    static ZyDamageStruct* create();

    // Everything the unit deals this turn, its sub-element share included.
    int getMainDamage() const { return m_main; }
    void setMainDamage(int damage) { m_main = damage; }
    int getSubDamage() const { return m_sub; }
    void setSubDamage(int damage) { m_sub = damage; }
    // What each further combo adds: a quarter of the damage as it stood after the last chain.
    int getMainComboStep() const { return m_mainStep; }
    void setMainComboStep(int step) { m_mainStep = step; }
    int getSubComboStep() const { return m_subStep; }
    void setSubComboStep(int step) { m_subStep = step; }
    bool isAttackAllMain() const { return m_allMain; }
    void setAttackAllMain(bool all) { m_allMain = all; }
    bool isAttackAllSub() const { return m_allSub; }
    void setAttackAllSub(bool all) { m_allSub = all; }
    int getProperty() const { return m_property; }
    void setProperty(int property) { m_property = property; }
    int getSubProperty() const { return m_subProperty; }
    void setSubProperty(int property) { m_subProperty = property; }
    bool canDefend() const { return m_canDefend; }
    void setCanDefend(bool can) { m_canDefend = can; }
    bool isIgnoreProperty() const { return m_ignoreProperty; }
    void setIgnoreProperty(bool ignore) { m_ignoreProperty = ignore; }
    bool isMinimumOne() const { return m_minimumOne; }
    void setMinimumOne(bool one) { m_minimumOne = one; }

private:
    int m_main = 0;
    int m_sub = 0;
    int m_mainStep = 0;
    int m_subStep = 0;
    bool m_allMain = false;
    bool m_allSub = false;
    int m_property = kPetPropertyNone;
    int m_subProperty = kPetPropertyNone;
    bool m_canDefend = true;
    bool m_ignoreProperty = false;
    bool m_minimumOne = true;
};

// What a head cell or an enemy node hears of its unit; every notice is empty by default.
class ZyPetDataObserver {
public:
    virtual ~ZyPetDataObserver() = default;
    virtual void attackedNotify(int /*slot*/, int /*property*/, int /*damage*/, int /*taken*/) {}
    virtual void attackedNotify(ZySkillEffect* /*effect*/, const char* /*text*/) {}
    virtual void EnemyNodeHpProgressFromTo() {}
    virtual void removeEffectNotify(ZySkillEffect* /*effect*/) {}
    virtual void collectEggNotify() {}
    virtual void petDropEggNotify(int /*startLevel*/, int /*plusSum*/) {}
    virtual void petDropCoinBoxNotify() {}
    virtual void petDiedNotify() {}
    virtual void actionWaitChangeNotify(int /*wait*/, float /*duration*/) {}
    virtual void startAttackNotify() {}
    virtual void accumulateDamageNotify(int /*amount*/) {}
    virtual void accumulateSubDamageNotify(int /*amount*/) {}
    virtual void clearDamageNotify() {}
    virtual void actionOverNotify() {}
    virtual void skillReadyNotify(int /*skill*/) {}
    virtual void skillReleasedNotify(int /*skill*/) {}
    virtual void setSubProperty(int /*property*/) {}
};

// Death states.
enum ZyPetDeathState : int {
    kPetAlive = 0,
    kPetDied = 1,
    kPetDiedWithCoinBox = 2,
    kPetDiedWithPet = 3,
};

class ZyPetModel : public engine::Object, public ZySkillEffectsObserver {
public:
    static const int kAttackSkillCount = 3;

    // A unit with its index within its floor (-1 for team pets), not set up.
    static ZyPetModel* create(int index);
    // Set up from the card; null without one.
    static ZyPetModel* createWithCard(int index, ZyPetData* card);
    // HP, the first action wait, fresh damage and effect lists, the skills' full cool-downs.
    bool initWithCard(ZyPetData* card);
    ~ZyPetModel() override;

    // Tells the observer that an effect ended.
    void removeSkillEffectNotify(ZySkillEffect* effect) override;
    // The will-attack flag: false when a behaviour skill used up this enemy turn.
    virtual bool getmonsterIsatkAction() const { return m_willAttack; }
    virtual void setmonsterIsatkAction(bool attack) { m_willAttack = attack; }

    int getIndex() const { return m_index; }
    ZyPetData* getPetData() const { return m_card; }
    int getProperty() const;
    int getSubProperty() const;
    int getCurrentHP() const { return m_hp; }
    void setCurrentHP(int hp) { m_hp = hp; }
    // Current HP less the hits planned and not yet landed.
    int getPredictedHP() const { return m_predictedHP; }
    // Sets both HP values and forgets planned hits (the resume restore).
    void restoreHP(int hp);
    int getDeathState() const { return m_deathState; }
    bool isAlive() const { return m_deathState == kPetAlive; }
    int getActionWait() const { return m_actionWait; }
    void setActionWait(int wait) { m_actionWait = wait; }
    bool isHold() const { return m_hold; }
    void setHold(bool hold) { m_hold = hold; }
    ZySkillEffects* getSkillEffects() const { return m_effects; }
    ZyPetDataObserver* getObserver() const { return m_observer; }
    // Stores the observer; a new one hears every active effect and a ready own skill.
    void setObserver(ZyPetDataObserver* observer);

    // Skill 0 is the card's own active skill, 1 and 2 those of its equipment; null when missing.
    ZySkill* getAttackSkill(int skill) const;
    // The turns until the skill is ready; -1 when missing.
    int getAttackSkillCoolDownTime(int skill) const;
    void setAttackSkillCoolDownTime(int skill, int turns);
    // Every present skill one turn nearer; each one ready afterwards is announced.
    void reduceAttackSkillCoolDownTime();
    void releaseAttackSkill(int skill);

    // The damage list's last record, the current turn's (made on first use).
    ZyDamageStruct* getDamage();
    engine::Array* getDamageList() const { return m_damageList; }
    // Starts a fresh record.
    void clearDamage();
    void setDamage(int amount, bool show);
    // The damage of a chain of `count` stones (`plus` of them marked) of `element`.
    void calcAndAddDamage(int count, int plus, int element);
    // One further combo.
    void calcComboAndAddDamage();

    int calculateAttackedDamage(int property, int damage, bool canDefend, bool ignoreProperty,
                                bool minimumOne) const;
    void beAttacked(int slot, int property, int damage, bool canDefend, bool ignoreProperty,
                    bool minimumOne);
    void beAttacked(ZySkillEffect* effect, int slot);
    // Plans the same hits on the predicted HP.
    void attackTest(int slot, int property, int damage, bool canDefend, bool ignoreProperty,
                    bool minimumOne);
    void attackTest(ZySkillEffect* effect, int slot);

    // The end of the enemy's turn: poison ticks, then every effect ages by one turn.
    void finishOneAction();
    // Runs once: effects go, drops are credited, the death is announced and recorded.
    void die();
    void collectDrop();
    void resetActionWait();
    void startAttack();

private:
    explicit ZyPetModel(int index);
    bool init();
    void drawFirstActionWait();
    void addDamageWithShare(int count, int plus, float share);
    void planHit(int taken);
    void landHit();
    bool isSkillHit(int type) const;

    int m_index;
    ZyPetDataObserver* m_observer = nullptr;
    engine::RefPtr<ZyPetData> m_card;
    int m_hp = 0;
    int m_predictedHP = 0;
    // Hits planned on the predicted HP and not landed yet, oldest first: after each landing the
    // prediction is current HP less these, so a hit that turned out larger or smaller than its
    // plan (a random multiplier drawn again) cannot leave the two apart.
    std::deque<int> m_plannedHits;
    int m_deathState = kPetAlive;
    bool m_willAttack = true;
    int m_actionWait = 0;
    bool m_hold = false;
    engine::RefPtr<engine::Array> m_damageList;
    engine::RefPtr<ZySkillEffects> m_effects;
};

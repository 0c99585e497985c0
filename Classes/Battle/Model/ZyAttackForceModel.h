// The attacking team: one HP pool, one recovery, six units and the turn's damage and heal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Battle/Model/ZyPetModel.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "engine/base/Object.h"

class ZyFriendData;

// What one enemy's hit does to the team, worked out before the team's controller shows it.
struct ZyEnemyHit {
    int damage = 0;
    // The enemy's charge that ran out with this hit: its marks go.
    engine::RefPtr<ZySkillEffect> spentCharge;
    // The enemy's rage skills that fired, each with its skill's name, for the enemy's notices.
    std::vector<std::pair<engine::RefPtr<ZySkillEffect>, std::string>> rages;
    // The team's revive that saves it from this hit; the team stands at 0 HP until it acts.
    engine::RefPtr<ZySkillEffect> revive;
    // The team's counters the hit sets off, each given the hit's damage as its base.
    std::vector<engine::RefPtr<ZySkillEffect>> counters;
};

class ZyAttackForceModel : public engine::Object {
public:
    static const int kSlotCount = 6;
    // Slot 0 is the leader, 1..4 the members, 5 the chosen helper's pet.
    static const int kHelperSlot = 5;

    static ZyAttackForceModel* create();
    // Set up from the player's current team and the helper (none: no helper); false without a
    // leader.
    bool initWithData(ZyFriendData* helper);

    // Null for an empty slot; a slot outside 0..5 reports the internal check.
    ZyPetModel* getAttackPetModel(int slot) const;
    // -1 when the unit is none of the six.
    int getIndexOfPetModel(const ZyPetModel* unit) const;

    int getRecovery() const { return m_recovery; }
    int getMaxHP() const { return m_maxHP; }
    int getCurrentHP() const { return m_currentHP; }
    int getHeal() const { return m_heal; }
    int getHealComboStep() const { return m_healStep; }
    int getSlotHP(int slot) const;
    int getSlotRecovery(int slot) const;

    // Every unit adds the chain's damage; a chain of five or more lets matching units hit all.
    void accumulateDamage(int count, int plus, int element);
    // A chain of hearts adds to the turn's heal.
    void accumulateHP(int count, int plus);
    void caculateOneCombo();
    // Applies the turn's heal, capped at the maximum, and records the HP.
    void restoreHP();
    void setAttackForceCurrentHP(int hp);
    // The tutorial's fixed team: its maximum and recovery, set before the battle starts.
    void setMaxHP(int hp) { m_maxHP = hp; }
    void setRecovery(int recovery) { m_recovery = recovery; }

    // An enemy's hit, taken through the team's own effects: a running charge deals its charged
    // damage (using up one turn of it) and rules out the rage skills, which otherwise fire on
    // their HP share and chance; reductions and multipliers follow, then a revive and the
    // counters. The HP is taken off here; a null enemy or card does nothing.
    ZyEnemyHit takeEnemyHit(ZyPetModel* enemy, ZySkillEffects* teamEffects);

    // The multipliers of leader and team effects, applied before the attack.
    bool handleAttackDamageEffects(ZySkillEffect* effect);
    bool manyPropertyMulti(ZySkillEffect* effect, bool apply);
    float countComboskillDamage(int combo, ZySkillEffect* effect, bool apply);
    void handleBuffEffect(ZySkillEffect* effect);
    // Every unit's skills one turn nearer; the counters are recorded.
    void reduceAttackSkillCoolDownTime();
    // The counters in the recorded order: slot 0..5, skills 0..2, missing skills skipped.
    std::vector<int> getAttackSkillCoolDownTimes() const;

private:
    ZyAttackForceModel() = default;
    bool matches(ZySkillEffect* effect, const ZyPetModel* unit) const;
    void multiplyDamage(float factor);
    void recordCoolDowns() const;
    void restoreCoolDowns(const std::vector<int>& turns);

    int m_recovery = 0;
    int m_maxHP = 0;
    int m_currentHP = 0;
    int m_heal = 0;
    int m_healStep = 0;
    int m_slotHP[kSlotCount] = {};
    int m_slotRecovery[kSlotCount] = {};
    engine::RefPtr<ZyPetModel> m_units[kSlotCount];
};

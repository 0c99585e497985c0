// The enemies of a battle as floors of units: targets, the enemy turn's steps and the floors.
#pragma once

#include <set>
#include <vector>

#include "Battle/Model/ZyPetModel.h"
#include "Global/Data/ZyDungeonData.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

// One step of the enemy turn, as the dungeon controller runs it: 0.2 s pauses between strikes.
struct ZyEnemyTurnStep {
    enum Kind {
        kFinishOneAction,  // the unit's poison ticks and effect ageing
        kStartAttack,      // the unit's attack starts showing
        kPause,            // 0.2 s
        kAttack,           // the unit strikes (`enemyAttackStep`)
        kFinishCheck,      // the end of the turn (`finishEnemyTurn`)
    };
    Kind kind;
    ZyPetModel* unit;
};

// What the floor check decided: 2 the fight goes on, 0 the next floor comes, 1 the dungeon is
// won; with the wait before the change (longer when something dropped).
struct ZyFloorCheck {
    int result;
    float delay;
};

class ZyDungeonModel : public engine::Object {
public:
    static const int kFightGoesOn = 2;
    static const int kDungeonComplete = 1;
    static const int kNextLevel = 0;

    // Floors of units from the dungeon's floors; restored from the resume snapshot when resuming.
    static ZyDungeonModel* create(ZyDungeonData* dungeon);

    engine::Array* getFloors() const { return m_floors; }
    int getCurrentLevelIndex() const { return m_current; }
    // The background picture's number: the dungeon's map.
    int getBackgroundImageID() const { return m_imageId; }
    bool isLastLevel() const { return m_current + 1 >= static_cast<int>(m_floors->count()); }
    // The current floor; null without floors, and a report when the index is past them.
    engine::Array* getCurrentLevelEnemyTeam() const;
    // A new array of the current floor's units whose predicted HP is above 0.
    engine::Array* getCurrentAliveEnemies() const;
    // The next floor; its index, HP and waits are recorded together.
    void goNextLevel();
    // 2 while a unit is alive; else 1 on the last floor, 0 before it.
    int checkCanGoNextLevel() const;
    // Dead units that dropped something show it; true when there was a drop.
    bool collectPetDrops();
    void gatherAllSkillEffects(std::set<int>& types) const;

    // The tapped enemy's index in the current floor; -1 for none.
    int getLockedTarget() const { return m_locked; }
    void setLockedTarget(int index) { m_locked = index; }
    // Alive units, weak to the element first and resisting last, each part by predicted HP.
    engine::Array* sortedAtkPrioEnemy(int element) const;
    // The locked target while it is predicted alive, else the first of the order; null for none.
    ZyPetModel* getAttackTarget(int element) const;

    // Skill targets as indexes in the current floor; the hits are planned on them.
    std::vector<int> getBeAttackedMonters(ZySkillEffect* effect);
    std::vector<int> getAllMonsters(ZySkillEffect* effect);
    // A unit's attack on one target (the given one, else the usual choice) or on all; -1 or
    // empty when none is alive.
    int getBeAttackedMonters(bool sub, ZyDamageStruct* damage, ZyPetModel* unit);
    std::vector<int> getAllMonters(bool sub, ZyDamageStruct* damage);
    // Planned hits land.
    void defendAttack(int slot, ZyDamageStruct* damage, int index, bool sub);
    void defendSkillAttack(int slot, ZySkillEffect* effect, int index);

    // The enemy turn's steps; empty when the floor is already cleared. Waits count down as the
    // list is built, unless the board refresh froze them, and behaviour skills are tried then.
    std::vector<ZyEnemyTurnStep> buildEnemyTurn(bool countdown, bool boardRefresh);
    // Daze and charge: true when one fired (the unit's attack is used up).
    bool checkpetModelskill(ZyPetModel* unit);
    // A unit's strike step: true when the strike is to be shown (alive, not held); the wait is
    // reset and recorded for every living unit.
    bool enemyAttackStep(ZyPetModel* unit);
    // The end of the turn: true when the fight goes on (the next player turn), with the
    // tutorial's steps 200, 508 and 509 completed.
    bool finishEnemyTurn();
    // The floor check with its drops; moves to the next floor at once when there is one.
    ZyFloorCheck checkGoNextLevel();

private:
    ZyDungeonModel() = default;
    bool initWithDungeonData(ZyDungeonData* dungeon);
    void restoreCurrentLevel();
    int indexInCurrentLevel(const ZyPetModel* unit) const;
    void recordCurrentLevel() const;

    engine::RefPtr<engine::Array> m_floors;
    int m_current = 0;
    int m_locked = -1;
    int m_imageId = 0;
};

// What the battle screen asks of the two controllers it relays between.
#pragma once

#include <set>
#include <vector>

#include "Battle/Board/ZyStoneMatrix.h"
#include "Battle/Scene/ZyBattleRules.h"
#include "engine/base/Color.h"
#include "engine/base/Object.h"

namespace engine {
class Node;
}
class ZyAttackForceModel;
class ZyDungeonModel;
class ZyPetModel;
class ZySkillEffect;
class ZyDamageStruct;

// The dungeon controller as the screen uses it (ZyDungeonControllerSide in play).
class ZyBattleDungeonSide : public engine::Object {
public:
    virtual engine::Node* getView() = 0;
    virtual ZyDungeonModel* getModel() const = 0;
    virtual void showNextLevelTeam() = 0;
    // 0 next floor, 1 dungeon complete, 2 enemies remain.
    virtual int checkGoNextLevel() = 0;
    virtual void finishAttackAction(bool countdown) = 0;
    virtual void setIs_AllStoneClear(bool refresh) = 0;
    virtual void defendAttack(int slot, ZyDamageStruct* damage, int index, bool sub) = 0;
    virtual void defendSkillAttack(int slot, ZySkillEffect* effect, int index) = 0;
    virtual std::vector<ZyAttackTarget> getAllMonsters(bool sub, ZyDamageStruct* damage) = 0;
    virtual std::vector<ZyAttackTarget> getDefendAttackMonsters(bool sub, ZyDamageStruct* damage,
                                                                ZyPetModel* target) = 0;
    virtual std::vector<ZyAttackTarget> getAllMonsters(ZySkillEffect* effect) = 0;
    virtual std::vector<ZyAttackTarget> getDefendAttackMonsters(ZySkillEffect* effect) = 0;
    // The floor's battle-count banner is absent or reports that the fight has begun.
    virtual bool isFightBegun() const = 0;
    virtual void pauseSchedulerAndActions() = 0;
    virtual void resumeSchedulerAndActions() = 0;
    virtual void setColor(const engine::Color3& color) = 0;
    virtual const engine::Color3& getColor() const = 0;
};

// The attack-force controller as the screen uses it, with the team's skill side
// (ZyAtkForceControllerSide in play).
class ZyBattleTeamSide : public engine::Object {
public:
    // The controller's node, a child of the screen.
    virtual engine::Node* getNode() = 0;
    virtual bool hasTeam() const = 0;
    virtual int getCurrentHP() const = 0;
    virtual void atkForceDieCallback() = 0;
    virtual void setNoTouch(bool on) = 0;
    virtual void setStoneBoardReady() = 0;
    virtual void skilllastEffectCalculate() = 0;
    virtual void startRandomAutoAttack(bool show) = 0;
    virtual void endRandomAutoAttack(bool remove) = 0;
    virtual bool isTurnInProgress() const = 0;
    virtual void setTurnInProgress(bool on) = 0;
    virtual bool checkShouldCastSkill(ZySkillEffect* effect) = 0;
    virtual bool isAtkForceDied() const = 0;
    virtual void attackedByEnemy(ZyPetModel* enemy) = 0;
    virtual void reset() = 0;
    virtual bool getRuinDefendisContinue() const = 0;
    virtual void setRuinDefendisContinue(bool on) = 0;
    virtual void RuinDefendSkillEffectContinue(ZySkillEffect* effect) = 0;
    // The board controller's refresh flag.
    virtual bool getIsAllStoneClear() const = 0;
    virtual void setColor(const engine::Color3& color) = 0;
    // What the tutorial's guidance asks of the board and the team bar; sides without a board
    // ignore it.
    virtual void lockStoneMove(const std::vector<ZySearchLine>& /*lines*/) {}
    virtual void lockStoneMove(const ZySearchUnit& /*start*/, const ZySearchUnit& /*end*/) {}
    virtual void setPreventStoneMove(bool /*prevent*/) {}
    virtual void playTutorialPetHeadShow() {}
    virtual void setTeamBarVisible(bool /*visible*/) {}
    virtual void setStonesVisible(bool /*visible*/) {}
    virtual ZyAttackForceModel* getAttackForceModel() const { return nullptr; }
    virtual engine::Node* getTeamBar() const { return nullptr; }
    virtual void equipSkillNotify() {}
};

// Makes the two sides of a new battle screen: the real controllers unless another factory is
// installed (tests install recording stand-ins).
class ZyBattleSidesFactory {
public:
    virtual ~ZyBattleSidesFactory() = default;
    virtual ZyBattleDungeonSide* makeDungeonSide() = 0;
    virtual ZyBattleTeamSide* makeTeamSide() = 0;
    static void setShared(ZyBattleSidesFactory* factory);
    static ZyBattleSidesFactory* shared();
};

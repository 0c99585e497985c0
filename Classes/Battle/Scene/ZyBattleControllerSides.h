// The battle screen's two sides over the real controllers, with the team's skill side: the
// turn-start bookkeeping of lasting effects, the cast checks, the defence-break continuation and
// the auto battle.
#pragma once

#include "Battle/AttackForce/ZyAtkForceController.h"
#include "Battle/Dungeon/ZyDungeonController.h"
#include "Battle/Scene/ZyBattleSides.h"

class ZyDungeonControllerSide : public ZyBattleDungeonSide {
public:
    static ZyDungeonControllerSide* create(ZyDungeonControllerObserver* observer);
    ~ZyDungeonControllerSide() override;
    ZyDungeonController* getController() const { return m_controller; }

    engine::Node* getView() override { return m_controller->getView(); }
    ZyDungeonModel* getModel() const override { return m_controller->getModel(); }
    void showNextLevelTeam() override { m_controller->showNextLevelTeam(); }
    int checkGoNextLevel() override { return m_controller->checkGoNextLevel(); }
    void finishAttackAction(bool countdown) override {
        m_controller->finishAttackAction(countdown);
    }
    void setIs_AllStoneClear(bool refresh) override { m_controller->setIs_AllStoneClear(refresh); }
    void defendAttack(int slot, ZyDamageStruct* damage, int index, bool sub) override {
        m_controller->defendAttack(slot, damage, index, sub);
    }
    void defendSkillAttack(int slot, ZySkillEffect* effect, int index) override {
        m_controller->defendSkillAttack(slot, effect, index);
    }
    std::vector<ZyAttackTarget> getAllMonsters(bool sub, ZyDamageStruct* damage) override;
    std::vector<ZyAttackTarget> getDefendAttackMonsters(bool sub, ZyDamageStruct* damage,
                                                        ZyPetModel* target) override;
    std::vector<ZyAttackTarget> getAllMonsters(ZySkillEffect* effect) override;
    std::vector<ZyAttackTarget> getDefendAttackMonsters(ZySkillEffect* effect) override;
    // The fight begins when the floor counter has slid through the first time.
    bool isFightBegun() const override;
    void pauseSchedulerAndActions() override;
    void resumeSchedulerAndActions() override;
    void setColor(const engine::Color3& color) override { m_controller->setColor(color); }
    const engine::Color3& getColor() const override { return m_controller->getColor(); }

private:
    ZyDungeonControllerSide() = default;
    engine::RefPtr<ZyDungeonController> m_controller;
};

class ZyAtkForceControllerSide : public ZyBattleTeamSide, public ZyHeadCellSkillReleaser {
public:
    static constexpr float kAutoDelay = 1.0f;
    static constexpr int kAutoFrames = 12;
    static constexpr float kAutoFrameTime = 0.035f;
    static constexpr float kAutoFlight = 0.4f;
    // The opening animation of an auto turn, on the controller at z 12.
    static constexpr int kAutoAnimationTag = 17;
    static constexpr int kAutoAnimationZOrder = 12;
    // The side releases the skills of the controller's tapped head cells.
    static ZyAtkForceControllerSide* create(ZyAtkForceControllerObserver* observer);
    ~ZyAtkForceControllerSide() override;
    ZyAtkForceController* getController() const { return m_controller; }

    engine::Node* getNode() override { return m_controller; }
    bool hasTeam() const override { return m_controller->getAttackForceModel() != nullptr; }
    int getCurrentHP() const override;
    void atkForceDieCallback() override { m_controller->atkForceDieCallback(); }
    void setNoTouch(bool on) override { m_controller->setNoTouch(on); }
    void setStoneBoardReady() override { m_controller->setStoneBoardReady(); }
    // Lasting team effects count down (not on the first turn after a resume), type 18 gives its
    // recovery back when it ends, and the icons close up.
    void skilllastEffectCalculate() override;
    void startRandomAutoAttack(bool show) override;
    void endRandomAutoAttack(bool remove) override;
    bool isTurnInProgress() const override { return m_controller->isTurnInProgress(); }
    void setTurnInProgress(bool on) override { m_controller->setTurnInProgress(on); }
    // The team side's checks; a refusal shows its alert.
    bool checkShouldCastSkill(ZySkillEffect* effect) override;
    bool isAtkForceDied() const override { return m_controller->isAtkForceDied(); }
    void attackedByEnemy(ZyPetModel* enemy) override { m_controller->attackedByEnemy(enemy); }
    void reset() override { m_controller->reset(); }
    bool getRuinDefendisContinue() const override {
        return m_controller->getRuinDefendisContinue();
    }
    void setRuinDefendisContinue(bool on) override { m_controller->setRuinDefendisContinue(on); }
    void RuinDefendSkillEffectContinue(ZySkillEffect* effect) override;
    bool getIsAllStoneClear() const override;
    void setColor(const engine::Color3& color) override { m_controller->setColor(color); }
    void lockStoneMove(const std::vector<ZySearchLine>& lines) override;
    void lockStoneMove(const ZySearchUnit& start, const ZySearchUnit& end) override;
    void setPreventStoneMove(bool prevent) override { m_controller->setPreventStoneMove(prevent); }
    void playTutorialPetHeadShow() override { m_controller->playTutorialPetHeadShow(); }
    void setTeamBarVisible(bool visible) override;
    void setStonesVisible(bool visible) override;
    ZyAttackForceModel* getAttackForceModel() const override {
        return m_controller->getAttackForceModel();
    }
    engine::Node* getTeamBar() const override;
    void equipSkillNotify() override;

    // One auto turn: the chains drawn, each sending its energy from the panel to the units of its
    // element (hearts to the HP bar); when the flights land the energy counts and the team
    // attacks. It never waits on the panel, so a missing panel cannot stall the turn.
    void makeRandomAutoAttack();
    int getTurnCount() const { return m_turns; }

    // A tap on a head cell showing `face` (1 the unit, 2 its equipment): the skill of that face
    // when it is ready (on the equipment face the second equipment skill when only it is ready),
    // through the cast check and the confirmation dialog.
    void tapHeadCell(int slot, int face) override;
    void skillReleaseButtonCallback(ZyPetModel* unit, ZySkill* skill);
    // The confirmation's yes: the cut-in, then the effect. An equipment skill whose equipment
    // the unit does not hold (a helper's carried skill) releases nothing.
    void startAttackSkill(engine::Object* unit);
    void hidePopMenu(engine::Object* sender);
    void skillReleaseEffectCallback(engine::Object* effect);
    void castToSelfSkill(ZySkillEffect* effect);
    void addLastSkillEffect(ZySkillEffect* effect, bool record);
    // A lasting effect among the team effects gets its icon and label, and an added-recovery
    // one raises the team's recovery.
    void showLastSkillEffect(ZySkillEffect* effect);
    // The skill chosen by the last tap: 0 the unit's own, 1 and 2 its equipment's.
    static int sm_skillIndex;

private:
    void releaseSkill(engine::Object* unit);
    // The equipment of attack skill `index` (1 or 2): the one in slot index - 1, or, when that
    // slot is empty and the unit has exactly two attack skills, the one in slot index.
    static ZyEquipData* skillEquipment(ZyPetModel* unit, int index);
    // The effect's hit on the enemies, flying from the caster's head cell.
    void hitFromCaster(ZySkillEffect* effect, ZyPetModel* caster);
    void addTutorialSkillMask(ZyLayer* screen, float holeHeight);
    void finishAttackSkill();
    ZyAtkForceControllerSide() = default;
    // The auto turn's opening animation, then its attack; without frames the attack comes at once.
    void polymerizeEffect();
    void polymerizeEffectDone(engine::Node* sprite);
    void landAutoChains();
    engine::Point autoPanelPoint() const;
    // A move of the player's owns the turn: a stone is held, the board clears, or the turn runs.
    bool moveOwnsTurn() const;

    engine::RefPtr<ZyAtkForceController> m_controller;
    ZyAtkForceControllerObserver* m_observer = nullptr;
    engine::RefPtr<ZySkillEffect> m_releasing;
    int m_turns = 0;
    std::vector<int> m_autoChains;  // drawn, their energy in flight
};

// Makes the real sides; the battle screen uses it when no other factory is installed.
class ZyControllerSidesFactory : public ZyBattleSidesFactory {
public:
    explicit ZyControllerSidesFactory(ZyAtkForceControllerObserver* team,
                                      ZyDungeonControllerObserver* dungeon)
        : m_team(team), m_dungeon(dungeon) {}
    ZyBattleDungeonSide* makeDungeonSide() override {
        return ZyDungeonControllerSide::create(m_dungeon);
    }
    ZyBattleTeamSide* makeTeamSide() override { return ZyAtkForceControllerSide::create(m_team); }

private:
    ZyAtkForceControllerObserver* m_team;
    ZyDungeonControllerObserver* m_dungeon;
};

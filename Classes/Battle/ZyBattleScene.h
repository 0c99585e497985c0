// The battle screen: the mediator between the dungeon and the attacking team, the opening story,
// the victory road to the result screen, the defeat with its revive, and the battle menu.
#pragma once

#include <set>
#include <vector>

#include "Battle/AttackForce/ZyAtkForceController.h"
#include "Battle/Dungeon/ZyDungeonController.h"
#include "Battle/Scene/ZyBattleRules.h"
#include "Battle/Scene/ZyBattleSides.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/UI/ZyLayer.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Array.h"
#include "engine/scene/Colorable.h"

class ZyBattleMenuBar;
class ZyButton;
class ZyBattleMenuLayer;

// A straight move from a start to an end that ignores where its target stands when it starts.
class ZyStreakAction : public engine::IntervalAction {
public:
    static ZyStreakAction* create(float seconds, const engine::Point& start,
                                  const engine::Point& end);
    bool initWithDuration(float seconds, const engine::Point& start, const engine::Point& end);
    void update(float t) override;
    ZyStreakAction* clone() const override;

private:
    engine::Point m_start;
    engine::Point m_end;
    engine::Point m_delta;
};

class ZyBattleScene : public ZyLayer,
                      public engine::Colorable,
                      public ZyAtkForceControllerObserver,
                      public ZyDungeonControllerObserver,
                      public ZyBattleRecorder {
public:
    static constexpr int kPopupTag = 12;
    static constexpr int kPopupZOrder = 20;
    static constexpr int kColourCopyTag = 13;
    static constexpr int kGreyCopyTag = 14;
    static constexpr int kVictoryBackgroundTag = 103;
    static constexpr int kChartDimTag = 666;
    static constexpr int kAutoCoverTag = 1407;
    static constexpr int kAutoCoverPriority = -21;
    static constexpr int kGuideMaskTag = 100;
    static constexpr int kGuideHolderTag = 101;
    static constexpr int kSkillArrowTag = 102;
    static constexpr int kTutorialPetTag = 104;
    static constexpr int kEggArrowTag = 1056;
    static constexpr int kBlinkTextTag = 7046;
    static const char* const kScreenShotImageKey;
    static const char* const kTipsFile;

    static ZyBattleScene* create() {
        auto* layer = new ZyBattleScene();
        return engine::finishCreate(layer, layer->init());
    }
    ~ZyBattleScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The opening story; the battle pauses while it plays.
    virtual void pauseAndShowAdv();
    virtual void resume();
    virtual void resume(engine::Object* sender);
    // The snapshot asks for the enemy HP of the current floor while this is the running screen.
    void recordCurrentLevelEnemyHP() override;

    void setColor(const engine::Color3& color) override;
    const engine::Color3& getColor() const override;
    uint8_t getOpacity() const override { return 255; }
    void setOpacity(uint8_t) override {}
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

    // The tutorial's guidance: the display of the current step (nothing outside the tutorial),
    // with the helpers of its steps.
    void updateTutorialShow(engine::Object* sender);
    void updateTutorialShow();
    void addArrowAndText(const engine::Point& point, const std::string& text, engine::Node* holder);
    void showGetEggTutorial();
    void showTutorialMStoneDialog();
    void showFreeAtkGuide(engine::Object* sender);

    // What the attack-force controller reports.
    void AtkForceController_beginClear() override;
    void AtkForceController_attackEnemy(int slot, ZyDamageStruct* damage,
                                        const engine::Point& start, ZyPetModel* target) override;
    void AtkForceController_attackEnemy(ZySkillEffect* effect, int slot,
                                        const engine::Point& start) override;
    void AtkForceController_finishAttackAction() override;
    void AtkForceController_finishAttackSkill() override;
    void AtkForceController_atkForceDied() override;
    void AtkForceController_requestMonstersSkillEffects(std::set<int>& types) override;
    bool checkShouldCastSkill(ZySkillEffect* effect) override;
    // What the dungeon controller reports.
    void DungeonController_enemyAttack(ZyPetModel* enemy, float delay) override;
    void DungeonController_stoneBoardReady() override;
    void DungeonController_NextLevelAppear() override;
    void DungeonController_dungeonComplete() override;

    // The victory road.
    void showSucessBorder();
    void startTurnIntoBattleClear(engine::Object* sender);
    void battleSuccessCallback(engine::Object* answer);
    void cancelSuccessRerequestCallback(engine::Object* dialog);
    void popRerequestMenu(engine::Object* sender);

    // The auto-battle switch and the element chart.
    void autoBattleSwitch(engine::Object* sender);
    void showRelationChart(engine::Object* sender);
    void hideRelationChart(engine::Object* sender);
    void beAttackedEffect();

    // The defeat road.
    void beginFailAnimation(engine::Node* banner);
    void turnIntoGray(bool on);
    void popRetryDialog();
    void popRetryDialog(engine::Object* sender);
    void rebornToBattle(engine::Object* sender);
    void reviveCallback(engine::Object* answer);
    // The server refused the revive: the give-up dialog, as after a cancelled request.
    void reviveRefused(engine::Object* nothing);
    void reviveCallback();
    void goToMStoneStore(engine::Object* sender);
    void showBattleCostAndReward(engine::Object* sender);

    // The battle menu and the way out.
    void menuButtonClickCallback(engine::Object* sender);
    void exitBattleCallback(engine::Object* sender);
    void checkCallBack(engine::Object* sender);
    void hidePopMenu();
    void hidePopMenu(engine::Object* sender);
    void exitBattleAndBacktoLevelMap(engine::Object* sender);

    ZyBattleDungeonSide* getDungeonSide() const { return m_dungeon; }
    ZyBattleTeamSide* getTeamSide() const { return m_team; }
    ZyBattleMenuBar* getMenuBar() const { return m_menuBar; }
    ZyButton* getAutoButton() const { return m_autoButton; }
    ZyButton* getChartButton() const { return m_chartButton; }
    bool isAutoBattle() const { return m_autoBattle; }
    engine::Array* getPendingRuinDefend() const { return m_pendingRuinDefend; }
    const ZyAttackTarget& getLastTarget() const { return m_lastTarget; }
    // The victory tip last shown, empty before one.
    const std::string& getShownTip() const { return m_shownTip; }

protected:
    ZyBattleScene();

private:
    void flyShare(int slot, ZyDamageStruct* damage, const engine::Point& start, ZyPetModel* target,
                  bool sub, bool mainFlew);
    void landShare(engine::Object* hit);
    void landSkillHit(engine::Object* hit);
    void applySkillHit(ZySkillEffect* effect, int slot, int index);
    void recordSkillTurns(ZySkillEffect* effect);
    void switchAutoOff();
    void setAutoButtonLook(bool on);
    void removeStreak(engine::Node* streak);
    void victoryBannerDone(engine::Node* banner);
    void removeGreyCopy(engine::Node* copy);
    void reviveMusic();
    ZyBattleMenuLayer* popup(ZyBattleMenuLayer* dialog);
    // Removes the child of the screen that holds the sender (a dialog's button); false when the
    // sender stands in none.
    bool closePopupOf(engine::Object* sender);
    engine::Array* aliveEnemies() const;
    // The tutorial's parts of the relays.
    bool playTutorialScript();
    void tutorialBeginClear();
    void tutorialFinishAttack();
    void tutorialVictory(bool fromBanner);
    // The guide mask with its hole, over the board only or over the whole screen.
    void addGuideMask(bool overBoard, float width, float height, const engine::Point& hole,
                      int arrow, const char* text, int frame);
    void removeTag(int tag);
    void enemyHitDone();
    void firstTutorialShow();
    void showDialog();

    engine::RefPtr<ZyBattleDungeonSide> m_dungeon;
    engine::RefPtr<ZyBattleTeamSide> m_team;
    ZyBattleMenuBar* m_menuBar = nullptr;  // a child
    bool m_autoBattle = false;
    bool m_tutorialShowPending = false;
    ZyButton* m_relationButton = nullptr;          // on the dungeon view
    ZyButton* m_chartButton = nullptr;             // a child
    ZyButton* m_autoButton = nullptr;              // a child, only after the tutorial
    engine::Array* m_pendingRuinDefend = nullptr;  // retained
    ZyAttackTarget m_lastTarget;
    std::string m_shownTip;
    engine::Color3 m_white{255, 255, 255};
};

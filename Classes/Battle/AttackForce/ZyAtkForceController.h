// The player's half of a battle: the team, its board, the turn's energy and attacks, and the
// enemies' hits on the team.
#pragma once

#include <set>
#include <vector>

#include "Battle/AttackForce/ZyAttackForceBar.h"
#include "Battle/AttackForce/ZyAttackForceBloodBar.h"
#include "Battle/Board/ZyStoneBoardController.h"
#include "Battle/Model/ZyAttackForceModel.h"
#include "Battle/Scene/ZySkillViews.h"
#include "Global/UI/ZyLayer.h"
#include "engine/scene/Colorable.h"

// What the battle screen hears of the team.
class ZyAtkForceControllerObserver {
public:
    virtual ~ZyAtkForceControllerObserver() = default;
    virtual void AtkForceController_beginClear() = 0;
    // One unit's attack; the target is the enemy to hit (counters) or none (the dungeon picks).
    virtual void AtkForceController_attackEnemy(int slot, ZyDamageStruct* damage,
                                                const engine::Point& start, ZyPetModel* target) = 0;
    virtual void AtkForceController_attackEnemy(ZySkillEffect* effect, int slot,
                                                const engine::Point& start) = 0;
    virtual void AtkForceController_finishAttackAction() = 0;
    virtual void AtkForceController_finishAttackSkill() = 0;
    virtual void AtkForceController_atkForceDied() = 0;
    virtual void AtkForceController_requestMonstersSkillEffects(std::set<int>& types) = 0;
    virtual bool checkShouldCastSkill(ZySkillEffect* effect) = 0;
};

// Who releases the skill of a tapped head cell (the battle screen's team side).
class ZyHeadCellSkillReleaser {
public:
    virtual ~ZyHeadCellSkillReleaser() = default;
    // A tap on the cell of `slot` showing `face` (1 the unit, 2 its equipment).
    virtual void tapHeadCell(int slot, int face) = 0;
};

// The design height of the next lasting-effect icon: -80 with each new team controller, 30 lower
// for each icon shown, 30 higher for each that goes.
extern int skilliconHeight;
constexpr int kSkillIconTop = -80;
constexpr int kSkillIconStep = 30;

// Half the window's width in design points.
float ZyGetCenterX();

class ZyAtkForceController : public ZyLayer,
                             public engine::Colorable,
                             public ZyStoneBoardControllerObserver,
                             public ZyAttackForceBarObserver,
                             public ZySkillEffectsObserver {
public:
    static const int kNoTouchTag = 10;
    static const int kNoTouchZOrder = 10;
    static const int kNoTouchPriority = -20;
    static const int kFlyerZOrder = 11;
    static const int kTutorialTeamValue = 20000;
    static constexpr float kBaseWait = 0.5f;
    static constexpr float kAttackerWait = 0.1f;
    static constexpr float kMultiplierPause = 0.3f;
    static constexpr float kRevivePause = 0.8f;
    static constexpr float kDeathDelay = 0.5f;
    static constexpr float kCounterDelay = 0.5f;
    static constexpr float kFlightTime = 0.3f;
    static constexpr float kFlyerFadeTime = 0.2f;
    static constexpr float kShowStagger = 0.25f;
    static const int kShowNameTag = 30;
    static const int kShowNameZOrder = 3;

    static ZyAtkForceController* create();
    ~ZyAtkForceController() override;

    void setObserver(ZyAtkForceControllerObserver* observer) { m_observer = observer; }
    ZyAtkForceControllerObserver* getObserver() const { return m_observer; }
    void setSkillReleaser(ZyHeadCellSkillReleaser* releaser) { m_releaser = releaser; }
    ZyAttackForceModel* getAttackForceModel() const { return m_team; }
    ZySkillEffects* getSkillEffects() const { return m_effects; }
    // The icons and turns labels of the team's lasting effects.
    ZySkillMarks* getSkillMarks() const { return m_marks; }
    ZyStoneBoardController* getStoneBoardController() const { return m_board; }
    ZyAttackForceBloodBar* getBloodBar() const { return m_bloodBar; }
    ZyAttackForceBar* getAttackForceBar() const { return m_bar; }
    // Whether a chain was cleared this turn (cool-downs tick at the end of the attack); an auto
    // turn's drawn chains count as cleared.
    bool isChainCleared() const { return m_chainCleared; }
    void setChainCleared(bool cleared) { m_chainCleared = cleared; }
    // The lasting effects brought back from the snapshot at set-up, in the team effects already;
    // the skill side gives them their icons and their hold on the recovery. Taken once.
    std::vector<engine::RefPtr<ZySkillEffect>> takeRestoredEffects() {
        std::vector<engine::RefPtr<ZySkillEffect>> taken;
        taken.swap(m_restoredEffects);
        return taken;
    }
    bool isTurnInProgress() const { return m_turnInProgress; }
    void setTurnInProgress(bool busy) { m_turnInProgress = busy; }
    bool getRuinDefendisContinue() const { return m_ruinContinues; }
    void setRuinDefendisContinue(bool continues) { m_ruinContinues = continues; }

    // The enemy strikes the team now.
    void attackedByEnemy(ZyPetModel* enemy);
    bool isAtkForceDied() const;
    void atkForceDieCallback();
    // The cover goes and the board opens for the next move; not while the team is dead.
    void setStoneBoardReady();
    // Full HP again (the revive).
    void reset();
    // The cover that swallows touches while the turn runs.
    void setNoTouch(bool on);
    bool isNoTouch() const;
    void setPreventStoneMove(bool prevent);

    // The world point where a unit's attack starts: its head cell's origin moved by (50, 50).
    engine::Point attackStartPoint(int slot) const;
    // The damage multipliers of the team effects, then the attack sequence (after a 0.3 s
    // pause when one applied).
    void checkAttackDamageSkill();
    // Runs the team's attacks one after another; gives the final pause, in seconds.
    float beginAttackAction();
    void finishAttackActionCall();
    // An extra attack (type 30) or a counter (27, 40) of the effect's owner.
    void addAttackSkillEffectCallback(engine::Object* effect);
    // An extra heal (31) or the revive (29).
    void addRecoverySkillEffectCallback(engine::Object* effect);
    // A flyer from `start` to `target` (world space) over `duration`: the white spark fading out
    // on arrival, or the stone type's particles; it goes when it lands. Gives the flyer.
    engine::Node* addEnergyEffect(const engine::Point& start, const engine::Point& target, int type,
                                  float duration, bool particles);
    // The particle file of a stone type's energy; hearts and anything else fly "HP".
    static const char* energyParticleFile(int type);
    // Each cell in turn hops out and back while its unit's name rises over it.
    void playTutorialPetHeadShow();

    void StoneBoardController_beginClear() override;
    void StoneBoardController_clearOneChain(const std::vector<engine::Point>& centres, int plus,
                                            int type, float duration) override;
    void StoneBoardController_calculateOneCombo(float duration) override;
    void StoneBoardController_finishClear(float duration) override;
    // A touch turns the flipped head cells back; a move that ends the turn marks it in progress.
    void StoneBoardController_touchBegan() override;
    void StoneBoardController_turnBegins() override { setTurnInProgress(true); }
    void removeSkillEffectNotify(ZySkillEffect* effect) override;
    ZyPetHeadCell* AttackForceBar_CellForIndex(int slot) override;
    // Held: the pet-info pop-up (tag 11); released on the face: the pop-up goes and the face's
    // skill is tried; released elsewhere above the cell's bottom: the cells turn.
    void AttackForceBar_CellTouchDown(int slot, const engine::Point& point) override;
    void AttackForceBar_CellTouchUpInside(int slot, int face) override;
    void AttackForceBar_CellTouchUpOutside(int slot, const engine::Point& point) override;
    static const int kPetInfoTag = 11;
    static const int kPetInfoZOrder = 5;

    void setColor(const engine::Color3& color) override;
    const engine::Color3& getColor() const override { return m_color; }
    void setOpacity(uint8_t) override {}
    uint8_t getOpacity() const override { return 255; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

protected:
    ZyAtkForceController();
    bool init() override;

private:
    void initAttackForceModel();
    void addLeaderSkills(ZyPetModel* unit);
    void restoreFromSnapshot();
    // The unit with an attack skill of factory id `id` and effect configuration `config`.
    ZyPetModel* casterOf(int id, const Json::Value& config) const;
    void enemyCommonAttack();
    void sendAttack(ZyPetModel* unit, ZyPetModel* target);
    void attackOfUnit(engine::Object* unit);
    void healBeforeAttack();
    void reviveCallback();
    void beginAttackActionCall();
    void reopenAfterRevive();

    ZyAtkForceControllerObserver* m_observer = nullptr;
    ZyHeadCellSkillReleaser* m_releaser = nullptr;
    engine::RefPtr<ZyAttackForceModel> m_team;
    engine::RefPtr<ZySkillEffects> m_effects;
    engine::RefPtr<ZySkillMarks> m_marks = ZySkillMarks::create();
    engine::RefPtr<ZyStoneBoardController> m_board;
    ZyAttackForceBloodBar* m_bloodBar = nullptr;
    ZyAttackForceBar* m_bar = nullptr;
    engine::RefPtr<ZyPetModel> m_attackingEnemy;
    engine::RefPtr<ZySkillEffect> m_revive;
    std::vector<engine::RefPtr<ZySkillEffect>> m_restoredEffects;
    bool m_chainCleared = false;
    bool m_readyWhileDead = false;
    bool m_stonesStoppedByDefeat = false;
    bool m_turnInProgress = false;
    bool m_ruinContinues = false;
    engine::Color3 m_color{255, 255, 255};
};

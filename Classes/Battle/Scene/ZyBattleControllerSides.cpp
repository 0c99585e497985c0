// The battle screen's sides over the real controllers.
#include "Battle/Scene/ZyBattleControllerSides.h"

#include <set>
#include <string>

#include "Battle/AttackForce/ZyAttackForceBar.h"
#include "Battle/Board/ZyStoneBoardController.h"
#include "Battle/Board/ZyStoneMatrix.h"
#include "Battle/Model/ZyAttackForceModel.h"
#include "Battle/Scene/ZyBattleRules.h"
#include "Battle/Scene/ZySkillViews.h"
#include "Battle/Skill/ZySkill.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/ZySkillReleaseEffect.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"

namespace {

// Only the wait before an auto attack carries this tag, so stopping by it cancels an attack that
// has not begun; the animation and the energy flight that follow run without it.
const int kAutoActionTag = 0x5a17;
// The same value as kStoneTypeHeart: a drawn chain of this kind heals the team, and the others go
// to the units as damage.
const int kHeart = 0;
const int kAutoPanelTag = 16;
const char* const kAutoPanelFile = "auto_battle.ccbi";
const int kTutorialSkillArrowTag = 102;
const int kTutorialSkillMaskTag = 100;
const int kTutorialSkillMaskZOrder = 180;

// The tutorial's step while it runs, else 0.
int tutorialStep() {
    ZyTutorialManager* guide = ZyTutorialManager::sharedInstance();
    // 0 equals none of the steps the callers compare with, so no tutorial branch runs once the
    // tutorial is over.
    return guide->isTutorialRunning() ? guide->getCurrentStep() : 0;
}

// The panel's lamp of a stone type: heart, fire, water, wood, light, dark.
int lampTagOf(int stoneType) {
    // Indexed by stone type, so the order must follow StoneType: water (2) gives 10012 and dark
    // (5) gives 10010. A kind outside 0..5 gives -1.
    static const int kTags[] = {10008, 10013, 10012, 10009, 10011, 10010};
    return stoneType >= 0 && stoneType < 6 ? kTags[stoneType] : -1;
}

// Rewrites the dungeon controller's targets in the type this side hands out. The order stays, and
// index and point are what is taken over.
std::vector<ZyAttackTarget> converted(const std::vector<ZyEnemyTarget>& targets) {
    std::vector<ZyAttackTarget> out;
    out.reserve(targets.size());
    for (const ZyEnemyTarget& t : targets) out.push_back({t.index, t.point});
    return out;
}

}  // namespace

// ZyDungeonControllerSide

ZyDungeonControllerSide* ZyDungeonControllerSide::create(ZyDungeonControllerObserver* observer) {
    auto* side = new ZyDungeonControllerSide();
    side->m_controller = ZyDungeonController::create(0);
    if (side->m_controller) {
        // The observer is set before the view is asked for and before the entering, so a notice
        // sent from either already has a receiver.
        side->m_controller->setObserver(observer);
        side->m_controller->getView();
        // Never in the scene graph, so its entering is run by hand for its timed actions.
        side->m_controller->onEnter();
    }
    // Success hangs on the controller alone. The other methods use m_controller untested, so a
    // side without one must not be handed out as a good one.
    return engine::finishCreate(side, side->m_controller != nullptr);
}

// Undoes `create`: the observer goes first, so that stopping and leaving cannot call back into a
// screen that may be closing, and onExit answers the onEnter run by hand. The test covers a side
// whose controller was never made.
ZyDungeonControllerSide::~ZyDungeonControllerSide() {
    if (!m_controller) return;
    m_controller->setObserver(nullptr);
    m_controller->stopAllActions();
    m_controller->onExit();
}

std::vector<ZyAttackTarget> ZyDungeonControllerSide::getAllMonsters(bool sub,
                                                                    ZyDamageStruct* damage) {
    return converted(m_controller->getAllMonsters(sub, damage));
}

std::vector<ZyAttackTarget> ZyDungeonControllerSide::getDefendAttackMonsters(bool sub,
                                                                             ZyDamageStruct* damage,
                                                                             ZyPetModel* target) {
    return converted(m_controller->getDefendAttackMonsters(sub, damage, target));
}

std::vector<ZyAttackTarget> ZyDungeonControllerSide::getAllMonsters(ZySkillEffect* effect) {
    return converted(m_controller->getAllMonsters(effect));
}

std::vector<ZyAttackTarget> ZyDungeonControllerSide::getDefendAttackMonsters(
    ZySkillEffect* effect) {
    return converted(m_controller->getDefendAttackMonsters(effect));
}

bool ZyDungeonControllerSide::isFightBegun() const {
    ZyDungeonView* view = m_controller->getDungeonView();
    ZyBattleCountInfo* counter = view ? view->getBattleCountInfo() : nullptr;
    // Without a view or a counter the fight counts as begun, so a caller that waits for the
    // counter is not held up by its absence.
    return !counter || counter->getIsbeginFight();
}

void ZyDungeonControllerSide::pauseSchedulerAndActions() {
    m_controller->pauseSchedulerAndActions();
    // The view is paused beside the controller because it runs actions of its own;
    // resumeSchedulerAndActions has to name the same two nodes, or one of them would stay still.
    if (ZyDungeonView* view = m_controller->getDungeonView()) view->pauseSchedulerAndActions();
}

void ZyDungeonControllerSide::resumeSchedulerAndActions() {
    m_controller->resumeSchedulerAndActions();
    if (ZyDungeonView* view = m_controller->getDungeonView()) view->resumeSchedulerAndActions();
}

// ZyAtkForceControllerSide

ZyAtkForceControllerSide* ZyAtkForceControllerSide::create(ZyAtkForceControllerObserver* observer) {
    auto* side = new ZyAtkForceControllerSide();
    side->m_controller = ZyAtkForceController::create();
    side->m_observer = observer;
    if (side->m_controller) {
        side->m_controller->setObserver(observer);
        // From here the controller calls back into this side for skills. The destructor takes the
        // pointer away again, since the controller may live longer than the side.
        side->m_controller->setSkillReleaser(side);
        // Effects resumed from the snapshot stand as when they were cast.
        for (const engine::RefPtr<ZySkillEffect>& effect :
             side->m_controller->takeRestoredEffects())
            side->showLastSkillEffect(effect);
    }
    return engine::finishCreate(side, side->m_controller != nullptr);
}

ZyAtkForceControllerSide::~ZyAtkForceControllerSide() {
    if (m_controller) m_controller->setSkillReleaser(nullptr);
}

int ZyAtkForceControllerSide::getCurrentHP() const {
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    // Without a team the HP reads as 0, the same as for a fallen team.
    return team ? team->getCurrentHP() : 0;
}

bool ZyAtkForceControllerSide::getIsAllStoneClear() const {
    ZyStoneBoardController* board = m_controller->getStoneBoardController();
    return board && board->isBoardRefresh();
}

// Takes one turn off the lasting effects. Effects in their last turn are dealt with first, their
// recovery boost undone and their pictures removed; then the times fall, are recorded and go into
// the labels. At the end the remaining icons are laid out anew.
void ZyAtkForceControllerSide::skilllastEffectCalculate() {
    ZySkillEffects* effects = m_controller->getSkillEffects();
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    // The snapshot already holds the first decrease after a resume.
    const bool resumedFirst = ZyDataManager::sharedInstance()->isResuming() && m_turns == 0;
    // Only the first call after a resume is passed over. An effect restored with 3 turns left
    // still has 3 after that call and 2 after the next one; without the test it would lose a turn
    // at each resume.
    if (effects && !resumedFirst) {
        // Gives back the recovery that showLastSkillEffect added when the effect was cast. It
        // looks for a time of 1, so it must run before the times are reduced, and both places must
        // use the same skill value.
        for (unsigned i = 0; team && i < effects->count(); ++i) {
            ZySkillEffect* effect = effects->effectAtIndex(i);
            if (effect && effect->getSkillEffectType() == ZyBattleRules::kAddRecoveryType &&
                effect->getEffectTime() == 1)
                team->setRecovery(
                    ZyBattleRules::restoredRecovery(team->getRecovery(), effect->getSkillValue()));
        }
        // The controller's expiry notice leaves the pictures alone: an effect in its last turn
        // takes its icon and label away here.
        ZySkillMarks* marks = m_controller->getSkillMarks();
        for (unsigned i = 0; i < effects->count(); ++i) {
            ZySkillEffect* effect = effects->effectAtIndex(i);
            if (!effect || effect->getEffectTime() != 1) continue;
            const ZySkillMarks::Mark mark = marks->find(effect);
            // showLastSkillEffect takes one step off this height for each icon it adds; the step
            // returns here when the effect had both its icon and its label.
            if (mark.icon && mark.label) skilliconHeight += kSkillIconStep;
            if (mark.icon) mark.icon->removeFromParent();
            if (mark.label) mark.label->removeFromParent();
            // The entry goes with the pictures, so that the label pass and the layout below do not
            // reach for nodes already taken off the screen.
            marks->forget(effect);
        }
        // The times fall only after both passes above have looked for a 1, and before the record,
        // so that the snapshot holds the reduced times. The skip after a resume relies on that.
        effects->reduceSkillEffectTime();
        ZyDungeonFullDataHelper::sharedInstance()->recordPlayerBuffEffectTime(effects);
        for (unsigned i = 0; i < effects->count(); ++i) {
            ZySkillEffect* effect = effects->effectAtIndex(i);
            // An effect without an icon has no label among the marks; the cast then gives null and
            // the effect is passed over.
            if (auto* label = effect ? dynamic_cast<ZyLabel*>(marks->labelOf(effect)) : nullptr)
                label->setString(std::to_string(effect->getEffectTime()));
        }
    }
    // Counted even when the tick was skipped, otherwise every later turn of a resumed battle would
    // be skipped too.
    ++m_turns;
    // Runs on a skipped turn as well. It closes the gaps that the removed icons leave.
    if (effects) ZySkillViews::layoutIcons(effects->getEffects(), m_controller->getSkillMarks());
}

// Gathers what the rules need to know, the effects on both sides, the team's HP and whether the
// stones to be changed are on the board, and lets castRefusal decide. On a refusal the player sees
// the reason and the answer is false.
bool ZyAtkForceControllerSide::checkShouldCastSkill(ZySkillEffect* effect) {
    if (!effect) return false;
    ZyCastState state;
    if (ZySkillEffects* effects = m_controller->getSkillEffects())
        effects->gatherSkillEffectType(state.teamEffectTypes);
    // The enemies' effects are not known on this side, so the observer fills the set in.
    if (m_observer)
        m_observer->AtkForceController_requestMonstersSkillEffects(state.enemyEffectTypes);
    if (ZyAttackForceModel* team = m_controller->getAttackForceModel()) {
        state.currentHP = team->getCurrentHP();
        state.maxHP = team->getMaxHP();
    }
    if (ZyStoneBoardController* board = m_controller->getStoneBoardController()) {
        state.hasOriginalStone = board->haveStone(effect->getOriginalStoneType());
        state.hasOriginalStone2 = board->haveStone(effect->getOriginalStoneType2());
    }
    const int refusal = ZyBattleRules::castRefusal(effect->getSkillEffectType(), state);
    if (refusal == kCastAllowed) return true;
    // The refusal is also the number of its text: whatever castRefusal returns other than
    // kCastAllowed is looked up as a string and shown.
    ZyBattleMenuLayer::showAlert(CGameData::sharedInstance()->GetDisStr(refusal), 30);
    return false;
}

// Sends a skill's hit to the enemies through the observer. Without an observer or a caster nothing
// is sent, and the caller is not told.
void ZyAtkForceControllerSide::hitFromCaster(ZySkillEffect* effect, ZyPetModel* caster) {
    if (!m_observer || !caster) return;
    // The team slot, not the unit's index: a team unit has none (an index marks an enemy).
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    const int slot = team ? team->getIndexOfPetModel(caster) : -1;
    m_observer->AtkForceController_attackEnemy(effect, slot, m_controller->attackStartPoint(slot));
}

void ZyAtkForceControllerSide::RuinDefendSkillEffectContinue(ZySkillEffect* effect) {
    if (effect) hitFromCaster(effect, effect->getOwner());
    // Cleared even when there is no effect to send, so that the controller does not keep the mark
    // from an empty call.
    m_controller->setRuinDefendisContinue(false);
}

// Starts an auto turn, which goes on in steps: the wait, polymerizeEffect with its animation,
// makeRandomAutoAttack with the draw and the energy flight, and landAutoChains, which counts the
// chains and starts the attack.
void ZyAtkForceControllerSide::startRandomAutoAttack(bool show) {
    // A wait still running is dropped first, so a second start begins the delay again and does not
    // lead to two attacks.
    m_controller->stopActionByTag(kAutoActionTag);
    if (show && !m_controller->getChildByTag(kAutoPanelTag)) {
        // The panel is only decoration: when it cannot be loaded the turn runs all the same, with
        // no lamps and with the energy leaving from the fixed point.
        if (engine::Node* panel = ZyEffectManager::GET_CCBI_Node(kAutoPanelFile)) {
            panel->setPosition(ZyGetScreenPoint(0, 280, kZyAlignmentBottom));
            m_controller->addChild(panel, 10, kAutoPanelTag);
        }
    }
    engine::Action* wait = engine::Sequence::create(
        {engine::Delay::create(kAutoDelay),
         engine::CallFunction::create(this, engine::selector<engine::VoidSelector>(
                                                &ZyAtkForceControllerSide::polymerizeEffect))});
    // The tag sits on the whole sequence, so stopping it drops the delay and the call behind it
    // together.
    wait->setTag(kAutoActionTag);
    m_controller->runAction(wait);
}

// Stops an auto turn that is still waiting; one that has passed its wait runs on. With `remove`
// false the panel stays up and the next start uses it again.
void ZyAtkForceControllerSide::endRandomAutoAttack(bool remove) {
    m_controller->stopActionByTag(kAutoActionTag);
    if (remove) m_controller->removeChildByTag(kAutoPanelTag);
}

// True while a move of the player's or a running turn has the board: a turn is marked, chains are
// being cleared, or a stone is held. polymerizeEffect and tapHeadCell both ask this before they
// start something of their own.
bool ZyAtkForceControllerSide::moveOwnsTurn() const {
    ZyStoneBoardController* board = m_controller->getStoneBoardController();
    ZyStoneMatrix* matrix =
        board && board->getBoardView() ? board->getBoardView()->getMatrix() : nullptr;
    return m_controller->isTurnInProgress() || (board && board->isClearing()) ||
           (matrix && matrix->isDragging());
}

engine::Point ZyAtkForceControllerSide::autoPanelPoint() const {
    if (engine::Node* panel = m_controller->getChildByTag(kAutoPanelTag))
        return panel->getPosition();
    // The same point at which startRandomAutoAttack puts the panel, so the energy starts from
    // there with or without it.
    return ZyGetScreenPoint(0, 280, kZyAlignmentBottom);
}

void ZyAtkForceControllerSide::polymerizeEffect() {
    // A fallen team makes no attack; marking the turn first would leave it marked for good.
    if (m_controller->isAtkForceDied()) return;
    // An auto turn now would run a second attack over the move's; the next turn start brings it
    // back.
    if (moveOwnsTurn()) return;
    // moveOwnsTurn reads this mark, so from here to the turn's end a tap on a head cell casts no
    // skill. It has to come after that test, which would otherwise stop this very turn.
    m_controller->setTurnInProgress(true);
    engine::Animation* animation = engine::Animation::create();
    // The picture numbers start at 1 and have three digits: the first is polymerizeEffect001.png.
    for (int i = 1; i <= kAutoFrames; ++i)
        animation->addSpriteFrameWithFileName(
            ZySafeFormat("skillReleaseEffect/polymerizeEffect%03d.png", i));
    animation->setDelayPerUnit(kAutoFrameTime);
    // Missing pictures drop out of the animation; with none the turn goes on at once.
    engine::Animate* animate = engine::Animate::create(animation, false);
    if (!animate) {
        makeRandomAutoAttack();
        return;
    }
    ZySprite* sprite = ZySprite::create();
    sprite->setPosition(ZyGetScreenPoint(0, 280, kZyAlignmentBottom) + engine::Point(60, 8));
    // A sprite left from an earlier turn is removed first, so that one sprite at a time has this
    // tag.
    m_controller->removeChildByTag(kAutoAnimationTag);
    m_controller->addChild(sprite, kAutoAnimationZOrder, kAutoAnimationTag);
    sprite->runAction(engine::Sequence::create(
        {animate, engine::CallFunction::create(
                      this, engine::selector<engine::NodeSelector>(
                                &ZyAtkForceControllerSide::polymerizeEffectDone))}));
}

void ZyAtkForceControllerSide::polymerizeEffectDone(engine::Node* sprite) {
    // The sprite is removed from inside its own action. This reference keeps it alive until the
    // method ends, where the parent's may have been the last one.
    engine::RefPtr<engine::Node> held = sprite;
    if (sprite) sprite->removeFromParent();
    makeRandomAutoAttack();
}

// Makes the auto turn's attack from drawn chains; the stones on the board are neither searched nor
// cleared. It lights the panel's lamps and sends the energy off, while the counting of damage and
// healing is left to landAutoChains.
void ZyAtkForceControllerSide::makeRandomAutoAttack() {
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    ZyStoneBoardController* board = m_controller->getStoneBoardController();
    const std::vector<int> chains =
        ZySkillViews::drawAutoChains(ZyDataManager::sharedInstance()->getDungeonData());
    // Each drawn chain is one combo, so five chains set a count of 5.
    if (board) board->setComboCount(static_cast<int>(chains.size()));
    if (!team) return;
    // The drawn chains are cleared chains: the turn's end ticks the cool-downs as after a move.
    m_controller->setChainCleared(!chains.empty());
    // The enemies' waits and effect turns are recorded as for a move of the player's.
    if (m_observer) m_observer->AtkForceController_beginClear();
    engine::Node* panel = m_controller->getChildByTag(kAutoPanelTag);
    const engine::Point from = autoPanelPoint();
    std::set<int> lit;
    for (int type : chains) {
        // `insert` reports true only for a type not seen yet, so a lamp flashes once however often
        // its kind was drawn: chains 1, 1, 0 light fire once and heart once. Without the panel no
        // lamp is looked for.
        engine::Node* lamp =
            panel && lit.insert(type).second ? panel->getChildByTag(lampTagOf(type)) : nullptr;
        if (lamp) {
            // A flash left from the turn before would otherwise go on changing the lamp's scale
            // and opacity along with the new one.
            lamp->stopAllActions();
            lamp->runAction(engine::Sequence::create(
                {engine::Show::create(), engine::FadeIn::create(0.1f),
                 engine::ScaleTo::create(0.2f, 1.5f), engine::ScaleTo::create(0.2f, 1),
                 engine::Delay::create(0.5f), engine::FadeOut::create(0.5f)}));
        }
        if (type == kHeart) {
            ZyAttackForceBloodBar* bar = m_controller->getBloodBar();
            // A heart sends one flight to the middle of the blood bar, whatever units are in the
            // team; without a bar it goes to height 0.
            m_controller->addEnergyEffect(
                from, engine::Point(ZyGetCenterX(), bar ? bar->getPositionY() : 0), type,
                kAutoFlight, true);
            continue;
        }
        const int element = convertStoneTypeToPetProp(type);
        for (int slot = 0; slot < ZyAttackForceModel::kSlotCount; ++slot) {
            ZyPetModel* unit = team->getAttackPetModel(slot);
            // The second element is read from the pet data, so a unit without it must be left out
            // before the test below.
            if (!unit || !unit->getPetData()) continue;
            // The two elements are joined by an or, so a unit having the chain's element twice
            // still gets one flight for that chain. Two chains of the element send it two.
            if (unit->getProperty() == element ||
                unit->getPetData()->getPetSubProperty() == element)
                m_controller->addEnergyEffect(from, m_controller->attackStartPoint(slot), type,
                                              kAutoFlight, true);
        }
    }
    // The delayed call takes no argument, so the drawn kinds wait in this member until
    // landAutoChains fetches them.
    m_autoChains = chains;
    // The board takes no touch during the flight: a move begun now would overlap the attack that
    // is about to start.
    m_controller->setNoTouch(true);
    // The energy counts when it lands, and the attack waits for it.
    m_controller->runAction(engine::Sequence::create(
        {engine::Delay::create(kAutoFlight),
         engine::CallFunction::create(this, engine::selector<engine::VoidSelector>(
                                                &ZyAtkForceControllerSide::landAutoChains))}));
}

void ZyAtkForceControllerSide::landAutoChains() {
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    // The list is moved out before anything else, so that a second landing without a new draw
    // finds no chains to count.
    const std::vector<int> chains = std::move(m_autoChains);
    m_autoChains.clear();
    if (!team) return;
    for (int type : chains) {
        if (type != kHeart) {
            // Every drawn chain counts with the same 3 and 0, whatever its kind; the stone kind
            // becomes the element whose damage grows.
            team->accumulateDamage(3, 0, convertStoneTypeToPetProp(type));
            continue;
        }
        team->accumulateHP(3, 0);
        // Read again after each heart chain, so with several hearts the number on the bar ends at
        // the heal as it stands after the last one.
        if (team->getHeal() > 0)
            if (ZyAttackForceBloodBar* bar = m_controller->getBloodBar())
                bar->setHPPlus(team->getHeal());
    }
    // The attack begins here, after the loop, so that it finds the damage and the healing of all
    // chains.
    m_controller->checkAttackDamageSkill();
}

// The release of a tapped skill

int ZyAtkForceControllerSide::sm_skillIndex = 0;

// Chooses the skill behind a tapped face and asks for a confirmation. The chosen index stays in
// the static sm_skillIndex, because the dialog passes on only the unit; releaseSkill and
// skillReleaseEffectCallback read it later, so it must not change between the tap and the release.
void ZyAtkForceControllerSide::tapHeadCell(int slot, int face) {
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    ZyPetModel* unit = team ? team->getAttackPetModel(slot) : nullptr;
    // A second finger on a cell while the first holds a stone: the skill would land in the turn.
    if (!unit || moveOwnsTurn()) return;
    sm_skillIndex = ZyBattleRules::skillIndexForFace(face);
    ZySkill* skill = unit->getAttackSkill(sm_skillIndex);
    // A missing skill counts as not ready, so this is the null test for the lines below as well.
    auto ready = [](ZySkill* s) { return s && s->getCurDownTime() <= 0; };
    // The equipment face also reaches the second equipment skill while the first is not ready:
    // its cool-down runs and its notice shows, so it must be castable.
    if (sm_skillIndex == 1 && !ready(skill) && ready(unit->getAttackSkill(2))) {
        sm_skillIndex = 2;
        skill = unit->getAttackSkill(2);
    }
    if (!ready(skill)) return;
    skillReleaseButtonCallback(unit, skill);
    // The tutorial's skill steps move on once the confirmation is up, and point at its yes.
    const int step = tutorialStep();
    // Steps 503 and 810 end with the tap on the head cell; 504 and 811 end with the confirmation,
    // in startAttackSkill.
    if (step != 503 && step != 810) return;
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    if (screen) screen->removeChildByTag(kTutorialSkillArrowTag);
    ZyTutorialManager::sharedInstance()->completeCurrentStep();
    m_controller->setPreventStoneMove(false);
    if (screen) addTutorialSkillMask(screen, 60);
}

// Puts a guide mask over the screen with its hole at the dialog's yes button. The two callers
// differ only in the height of the hole, 60 after a completed step and 50 at step 811.
void ZyAtkForceControllerSide::addTutorialSkillMask(ZyLayer* screen, float holeHeight) {
    ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
    if (!mask) return;
    // The player's touch in the hole goes to the dialog; the game completes the step.
    mask->setHoleCompletesStep(false);
    mask->onSetSpriteAndPosition(150, holeHeight, ZyGetScreenPoint(110, -105, kZyAlignmentLeft), 1,
                                 nullptr, 1);
    // One guide mask at a time: an earlier one would stay under it, never to be taken away.
    screen->removeChildByTag(kTutorialSkillMaskTag);
    screen->addChild(mask, kTutorialSkillMaskZOrder, kTutorialSkillMaskTag);
}

void ZyAtkForceControllerSide::skillReleaseButtonCallback(ZyPetModel* unit, ZySkill* skill) {
    // This effect serves only for the question whether the skill may be cast. releaseSkill makes
    // another one after the confirmation, so nothing set here would reach the cast.
    engine::RefPtr<ZySkillEffect> effect = skill->createSkillEffect();
    if (!effect || !m_observer || !m_observer->checkShouldCastSkill(effect)) return;
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    if (!screen) return;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    // A skill may have no name; the label then gets an empty text.
    const char* name = skill->getSkillName() ? skill->getSkillName()->getCString() : "";
    dialog->addChild(ZyLabel::create(name, "JLinXin.ttf", 34));
    if (engine::Node* lines = ZySkillViews::createDescriptionBlock(
            skill->getShortTags() ? skill->getShortTags()->getString() : std::string()))
        dialog->addChild(lines);
    // The unit goes along with the yes button and comes back as the object of startAttackSkill;
    // the no button needs nothing.
    dialog->addBMFntConfirmCancelButtons(
        this, engine::selector<engine::ObjectSelector>(&ZyAtkForceControllerSide::startAttackSkill),
        this, engine::selector<engine::ObjectSelector>(&ZyAtkForceControllerSide::hidePopMenu),
        unit, nullptr);
    // 12 is the tag by which hidePopMenu finds the dialog, so the two numbers must stay the same.
    screen->addChild(dialog, 20, 12);
    if (tutorialStep() == 811) {
        m_controller->setPreventStoneMove(false);
        addTutorialSkillMask(screen, 50);
    }
}

void ZyAtkForceControllerSide::hidePopMenu(engine::Object* /*sender*/) {
    if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
        screen->removeChildByTag(12);
}

void ZyAtkForceControllerSide::startAttackSkill(engine::Object* object) {
    releaseSkill(object);
    const int step = tutorialStep();
    if (step == 811 || step == 504) ZyTutorialManager::sharedInstance()->completeCurrentStep();
}

// Finds the equipment that a skill index belongs to: index 1 looks in place 0 and index 2 in place
// 1. The unit must have pet data, which releaseSkill tests before the call.
ZyEquipData* ZyAtkForceControllerSide::skillEquipment(ZyPetModel* unit, int index) {
    ZyPetData* card = unit->getPetData();
    if (ZyEquipData* equip = card->getEquipData(index - 1)) return equip;
    int skills = 0;
    for (int i = 0; i < 3; ++i) skills += unit->getAttackSkill(i) != nullptr;
    // With just two skills, the unit's own and one more, the equipment may lie one place further
    // on. For index 1 with place 0 empty, place 1 is taken; with one or three skills there is no
    // second look.
    return skills == 2 ? card->getEquipData(index) : nullptr;
}

// Casts the confirmed skill: it makes the effect, gives it its owner and base number, and plays
// the cut-in, whose end calls skillReleaseEffectCallback. The dialog is closed first, so it is
// gone on every early return too.
void ZyAtkForceControllerSide::releaseSkill(engine::Object* object) {
    hidePopMenu(nullptr);
    auto* unit = dynamic_cast<ZyPetModel*>(object);
    ZySkill* skill = unit ? unit->getAttackSkill(sm_skillIndex) : nullptr;
    ZyPetData* card = unit ? unit->getPetData() : nullptr;
    if (!skill || !card) return;
    engine::RefPtr<ZySkillEffect> effect = skill->createSkillEffect();
    if (!effect) return;
    // skillReleaseEffectCallback receives nothing but the effect and finds the caster through its
    // owner, both for the hit and for the cool-down.
    effect->setOwner(unit);
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    // The base number comes from the caster's card, except for the HP band, which looks at the
    // whole team's HP. For the other kinds it is left as the effect was made.
    switch (ZyBattleRules::baseNumberKind(effect->getSkillEffectType())) {
    case kBaseAttack: effect->setBaseNum(card->getTotalAtk()); break;
    case kBaseHP: effect->setBaseNum(card->getTotalHP()); break;
    case kBaseHPBand:
        if (team)
            effect->setBaseNum(effect->isHPEffectDamage(team->getMaxHP(), team->getCurrentHP()));
        break;
    // The caster's recovery at its level, without plus points or equipment bonuses.
    case kBaseRecovery: effect->setBaseNum(card->getPetRecovery()); break;
    default: break;
    }
    int looks = card->getPetLooks();
    bool equipment = false;
    int element = -1;
    // Index 0 is the unit's own skill and shows the unit's looks with element -1; the higher ones
    // are carried by equipment and show its looks and element.
    if (sm_skillIndex > 0) {
        ZyEquipData* equip = skillEquipment(unit, sm_skillIndex);
        // Without it (a helper's carried skill) nothing is released and the board stays open.
        if (!equip) return;
        looks = equip->getPetLooks();
        element = equip->getPetProperty();
        equipment = true;
    }
    ZySkillReleaseEffect* cutIn = ZySkillReleaseEffect::create(
        looks, skill->getSkillName() ? skill->getSkillName()->getCString() : "",
        effect->getSkillEffectType(), equipment, element);
    // Touch is shut off only after the last early return, since from here on finishAttackSkill is
    // sure to be scheduled once the callback runs.
    m_controller->setNoTouch(true);
    // The local reference ends with this method while the cut-in is still playing. The member
    // keeps the effect until the callback has used it.
    m_releasing = effect;
    // Without a cut-in the skill still works: the callback is run at once.
    if (!cutIn) {
        skillReleaseEffectCallback(effect);
        return;
    }
    cutIn->setCallback(this,
                       engine::selector<engine::ObjectSelector>(
                           &ZyAtkForceControllerSide::skillReleaseEffectCallback),
                       effect);
    m_controller->addChild(cutIn, 10);
}

void ZyAtkForceControllerSide::skillReleaseEffectCallback(engine::Object* object) {
    engine::RefPtr<ZySkillEffect> effect = dynamic_cast<ZySkillEffect*>(object);
    if (!effect) return;
    ZyPetModel* unit = effect->getOwner();
    const int type = effect->getSkillEffectType();
    // The type and the duration choose the way: kept for several turns, worked on the team or
    // board at once, sent to the enemies, or both of the last two. In that case the fall-through
    // lets the team's part come before the hit.
    switch (ZyBattleRules::releaseRoute(type, effect->getEffectTime())) {
    case kReleaseLasting: addLastSkillEffect(effect, true); break;
    case kReleaseOnce: castToSelfSkill(effect); break;
    case kReleaseSelfThenHit: castToSelfSkill(effect); [[fallthrough]];
    case kReleaseHit: hitFromCaster(effect, unit); break;
    default: break;
    }
    const float pause = ZyBattleRules::pauseAfterRelease(type);
    // The finish is reported after the pause whatever the route was, even when none matched, so
    // the observer is not left waiting.
    m_controller->runAction(engine::Sequence::create(
        {engine::Delay::create(pause),
         engine::CallFunction::create(this, engine::selector<engine::VoidSelector>(
                                                &ZyAtkForceControllerSide::finishAttackSkill))}));
    if (unit) {
        // The cool-down starts again at its full length, and must do so before the record below,
        // which would otherwise keep the skill as ready.
        if (ZySkill* skill = unit->getAttackSkill(sm_skillIndex))
            skill->setCurDownTime(skill->getSkillDownTime());
        unit->releaseAttackSkill(sm_skillIndex);
    }
    // One flat list, slot by slot and skill by skill, with no entry for a missing skill. Slot 0
    // with cool-downs 5 and 3 and slot 1 with 4 give 5, 3, 4, so a reader must walk the same team
    // in the same order.
    std::vector<int> turns;
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    for (int slot = 0; team && slot < 6; ++slot) {
        ZyPetModel* member = team->getAttackPetModel(slot);
        for (int i = 0; member && i < 3; ++i)
            if (ZySkill* s = member->getAttackSkill(i)) turns.push_back(s->getCurDownTime());
    }
    ZyDungeonFullDataHelper::sharedInstance()->recordAttackSkillCoolDownTime(turns);
    m_releasing = nullptr;
}

void ZyAtkForceControllerSide::finishAttackSkill() {
    if (m_observer) m_observer->AtkForceController_finishAttackSkill();
}

namespace {

// Brings the bar to the team's HP after a skill and takes the plus label away. The callers set the
// model first, so a missing bar costs only the picture.
void showRestoredHP(ZyAttackForceBloodBar* bar, int hp) {
    if (!bar) return;
    bar->restoreHP(hp);
    bar->hideHPPlus();
}

}  // namespace

// Carries out the skills that work on the team or its board, by type: healing, HP set to 1 or to
// the full, changed stones, stopped time and plus marks. A team is needed even for the stone
// skills; other types do nothing.
void ZyAtkForceControllerSide::castToSelfSkill(ZySkillEffect* effect) {
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    ZyStoneBoardController* board = m_controller->getStoneBoardController();
    ZyAttackForceBloodBar* bar = m_controller->getBloodBar();
    if (!effect || !team) return;
    switch (effect->getSkillEffectType()) {
    case 1:
    case 14:
    case 15: {
        const int amount = effect->getSkillRecovery();
        if (bar) bar->showHPPlus(amount);
        // Added in 64 bits, so that a large heal cannot overflow before the cap is applied. With
        // 900 of 1000 HP and a heal of 250 the sum is 1150 and the team gets 1000.
        const int64_t hp = static_cast<int64_t>(team->getCurrentHP()) + amount;
        team->setAttackForceCurrentHP(hp > team->getMaxHP() ? team->getMaxHP()
                                                            : static_cast<int>(hp));
        showRestoredHP(bar, team->getCurrentHP());
        break;
    }
    case 11:
        team->setAttackForceCurrentHP(1);
        // The HP the skill costs is no heal: the bar moves without its heal animation.
        if (bar) bar->setHealAnimation(false);
        showRestoredHP(bar, 1);
        break;
    case 16:
        team->setAttackForceCurrentHP(team->getMaxHP());
        showRestoredHP(bar, team->getCurrentHP());
        break;
    case 20:
    case 21:
        if (board)
            board->changeStoneBoard(effect->getOriginalStoneType(), effect->getChangetoStoneType());
        // Type 21 is type 20 with a second pair of kinds, changed after the first.
        if (board && effect->getSkillEffectType() == 21)
            board->changeStoneBoard(effect->getOriginalStoneType2(),
                                    effect->getChangetoStoneType2());
        break;
    case 22:
        if (board && board->getBoardView() && board->getBoardView()->getMatrix()) {
            // Parts of a second are dropped, 5.8 becoming 5, and both the matrix and the dial get
            // this whole number, so the dial runs as long as the stop.
            const int seconds = static_cast<int>(effect->getStopTime());
            board->getBoardView()->getMatrix()->setTimeStop(static_cast<float>(seconds));
            m_controller->addChild(ZySkillViews::createTimeStopDial(
                                       static_cast<float>(seconds),
                                       ZyLayout::sharedInstance()->getDesignSize().height),
                                   1);
        }
        break;
    case 23:
    case 24:
        if (board) board->markStonePlus(effect->getOriginalStoneType());
        // Type 24 marks a second kind of stone besides the one that type 23 marks.
        if (board && effect->getSkillEffectType() == 24)
            board->markStonePlus(effect->getOriginalStoneType2());
        break;
    default: break;
    }
}

// Adds a lasting effect and then shows it. The list comes first, because showLastSkillEffect lays
// out the icons from it; `record` false leaves the snapshot untouched.
void ZyAtkForceControllerSide::addLastSkillEffect(ZySkillEffect* effect, bool record) {
    ZySkillEffects* effects = m_controller->getSkillEffects();
    if (!effect || !effects) return;
    effects->addSkillEffect(effect);
    showLastSkillEffect(effect);
    if (record) ZyDungeonFullDataHelper::sharedInstance()->recordPlayerBuffEffectTime(effects);
}

// Does what an effect brings when it starts to stand: the recovery boost, the icon and the turns
// label. It neither adds to the list nor records, so `create` can use it for resumed effects too.
void ZyAtkForceControllerSide::showLastSkillEffect(ZySkillEffect* effect) {
    ZySkillEffects* effects = m_controller->getSkillEffects();
    if (!effect || !effects) return;
    ZyAttackForceModel* team = m_controller->getAttackForceModel();
    // The boost changes the team's recovery itself, so it must be applied once per effect;
    // skilllastEffectCalculate takes it back in the effect's last turn.
    if (team && effect->getSkillEffectType() == ZyBattleRules::kAddRecoveryType)
        team->setRecovery(
            ZyBattleRules::boostedRecovery(team->getRecovery(), effect->getSkillValue()));
    // An effect without an icon gets no label and no mark either, though its boost above still
    // counts.
    if (ZySkillViews::hasIcon(effect->getSkillEffectType())) {
        engine::Node* icon = ZySkillViews::createIconNode(effect);
        ZyLabel* label =
            ZyLabel::create(std::to_string(effect->getEffectTime()), "JLinXin.ttf", 22);
        // Anchored at the left edge, so the number keeps its place beside the icon when it goes
        // from two digits to one.
        label->setAnchorPoint(engine::Point(0, 0.5f));
        label->setColor(ZySkillViews::kTurnsLabelColour);
        m_controller->addChild(icon, 8);
        m_controller->addChild(label, 8);
        skilliconHeight -= kSkillIconStep;
        // The mark must be set before the layout below, which finds an effect's nodes through it;
        // the turn tick also uses it to update and remove them.
        m_controller->getSkillMarks()->set(effect, icon, label);
        ZySkillViews::layoutIcons(effects->getEffects(), m_controller->getSkillMarks());
    }
}

// Both forms hand the lock on to the board's controller; without a board nothing is locked.
void ZyAtkForceControllerSide::lockStoneMove(const std::vector<ZySearchLine>& lines) {
    if (ZyStoneBoardController* board = m_controller->getStoneBoardController())
        board->lockStoneMove(lines);
}

void ZyAtkForceControllerSide::lockStoneMove(const ZySearchUnit& start, const ZySearchUnit& end) {
    if (ZyStoneBoardController* board = m_controller->getStoneBoardController())
        board->lockStoneMove(start, end);
}

void ZyAtkForceControllerSide::setTeamBarVisible(bool visible) {
    // Hidden rather than removed, so the bar keeps its state until it is shown again.
    if (engine::Node* bar = m_controller->getAttackForceBar()) bar->setVisible(visible);
}

void ZyAtkForceControllerSide::setStonesVisible(bool visible) {
    ZyStoneBoardController* board = m_controller->getStoneBoardController();
    engine::Node* view = board ? board->getView() : nullptr;
    if (!view) return;
    // The stones' layer is the board view's matrix; without one the whole view goes.
    engine::Array* children = view->getChildren();
    // The matrix is known by its class and looked for among the view's direct children. The first
    // one found is switched and the rest of the board view stays as it was.
    for (unsigned i = 0; children && i < children->count(); ++i)
        if (auto* matrix = dynamic_cast<ZyStoneMatrix*>(children->objectAtIndex(i))) {
            matrix->setVisible(visible);
            return;
        }
    view->setVisible(visible);
}

engine::Node* ZyAtkForceControllerSide::getTeamBar() const {
    return m_controller->getAttackForceBar();
}

void ZyAtkForceControllerSide::equipSkillNotify() {
    if (ZyAttackForceBar* bar = m_controller->getAttackForceBar()) bar->EquipSkillNotify();
}

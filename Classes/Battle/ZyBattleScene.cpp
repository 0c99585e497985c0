// The battle screen: its set-up, the opening story and the relays of a turn between the dungeon
// and the team; the victory road, the defeat, the menu and the tutorial have files of their own.
#include "Battle/ZyBattleScene.h"

#include <cstdlib>

#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/Model/ZyPetModel.h"
#include "Battle/Scene/ZyBattleControllerSides.h"
#include "Battle/Scene/ZyBattleMenuBar.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/ZyBattleSceneParts.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyParticleSystem.h"
#include "Global/UI/ZyShake.h"
#include "Global/UI/ZySprite.h"
#include "PvE/ZyLevel.h"
#include "Story/ZyStoryManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/NotificationCenter.h"
#include "engine/effects/MotionStreak.h"
#include "engine/sprites/SpriteFrameCache.h"

// Sets up the battle screen and passes attacks, skills and turn events between the dungeon side
// and the team side, either of which may be absent. init takes both sides from one factory and
// queues the first floor; onEnter then starts the music and the opening story, which pauses the
// battle until resume is called. A team attack or skill turns into flights across the screen, and
// the damage reaches the dungeon when a flight lands. The effects in m_pendingRuinDefend link the
// turn callbacks: finishing a skill adds them, finishing an attack updates or keeps them, and the
// next ready stone board reads them.
const char* const ZyBattleScene::kScreenShotImageKey = "BattleSceneScreenShot";
const char* const ZyBattleScene::kTipsFile = "loadingTips.plist";

namespace {

using zybattle::disStr;
using zybattle::frameOrFile;
using zybattle::kBattleMusic;
using zybattle::tutorialRunning;

// The dungeon view starts this far above the bottom edge and takes the height that is left: a real
// height of 1136 gives a view 587 high.
const float kDungeonViewBottom = 549;
const int kChartButtonOffset = 20;
const int kAutoButtonOffset = 25;
const float kShareFlight = 0.3f;
const float kSkillFlight = 0.2f;

// How a flight looks and sounds. Damage shares use the sprite and the sound, skill hits use the
// particles.
struct ElementLooks {
    const char* sprite;
    const char* particles;
    const char* sound;
};

// Elements 0 to 4 have looks of their own and -3 pairs the wood images with the fire sound. Any
// other number gets the fire sprite with the AllEnergyEffect particles, so the result never holds
// a null name.
ElementLooks looksOf(int element) {
    switch (element) {
    case 0: return {"attackEnergy_water.png", "energyTypeBlue.plist", "AtkWater.wav"};
    case 1: return {"attackEnergy_fire.png", "energyTypeRed.plist", "AtkFire.wav"};
    case 2: return {"attackEnergy_wood.png", "energyTypeGreen.plist", "AtkWood.wav"};
    case 3: return {"attackEnergy_light.png", "energyTypeYellow.plist", "AtkLight.wav"};
    case 4: return {"attackEnergy_dark.png", "energyTypePurple.plist", "AtkDark.wav"};
    case -3: return {"attackEnergy_wood.png", "energyTypeGreen.plist", "AtkFire.wav"};
    default: return {"attackEnergy_fire.png", "AllEnergyEffect.plist", "AtkFire.wav"};
    }
}

// One share or skill hit on its way: what lands when the flight ends.
class ZyPendingHit : public engine::Object {
public:
    // There is nothing to initialise that could fail, hence the fixed true.
    static ZyPendingHit* create() { return engine::finishCreate(new ZyPendingHit(), true); }
    int slot = 0;
    // Which target is hit, copied from ZyAttackTarget when the flight starts.
    int index = 0;
    // Set for shares alone: true for the sub share, false for the main one.
    bool sub = false;
    // A share fills damage and a skill hit fills effect; the other stays null. The references keep
    // the object alive while the flight is under way.
    engine::RefPtr<ZyDamageStruct> damage;
    engine::RefPtr<ZySkillEffect> effect;
    // Used by skill hits: true on the final target, so the turns are recorded once per skill and
    // not once per target.
    bool last = false;
};

// A plain pointer, not owned. While it is null, init falls back to ZyControllerSidesFactory.
ZyBattleSidesFactory* g_sidesFactory = nullptr;

}  // namespace

// Has to be called before a scene's init to take effect on it, and the factory must still exist at
// that time. Passing null brings back the default sides.
void ZyBattleSidesFactory::setShared(ZyBattleSidesFactory* factory) { g_sidesFactory = factory; }
ZyBattleSidesFactory* ZyBattleSidesFactory::shared() { return g_sidesFactory; }

// ZyStreakAction

ZyStreakAction* ZyStreakAction::create(float seconds, const engine::Point& start,
                                       const engine::Point& end) {
    auto* action = new ZyStreakAction();
    return engine::finishCreate(action, action->initWithDuration(seconds, start, end));
}

// Works out the whole way once, so that update has only to scale it.
bool ZyStreakAction::initWithDuration(float seconds, const engine::Point& start,
                                      const engine::Point& end) {
    if (!IntervalAction::initWithDuration(seconds)) return false;
    m_start = start;
    m_end = end;
    m_delta = end - start;
    return true;
}

// t is the finished fraction of the flight. The position is computed from the stored start, not
// from where the node stands: from x = 300 to x = -20 the delta is -320, and t = 0.5 gives 140.
void ZyStreakAction::update(float t) {
    if (engine::Node* target = getTarget()) target->setPosition(m_start + m_delta * t);
}

// The copy gets the same duration and end points but none of the progress made so far.
ZyStreakAction* ZyStreakAction::clone() const { return create(getDuration(), m_start, m_end); }

// ZyBattleScene

ZyBattleScene::ZyBattleScene() {
    // A tutorial battle does not raise this flag; the destructor lowers it in both cases.
    if (!tutorialRunning()) ZyDungeonFullDataHelper::sharedInstance()->setInBattle(true);
}

ZyBattleScene::~ZyBattleScene() {
    ZyDungeonFullDataHelper::sharedInstance()->setInBattle(false);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setResuming(false);
    // No answer, cancel or purchase may reach this screen once it is gone.
    data->forgetTarget(this);
    // Cleared only when it points at this screen, so that a cancel action set by another target
    // survives.
    if (data->netErrorCancelAction.target == this)
        data->netErrorCancelAction = ZyDataManager::TargetAction();
    // The view can hold an action aimed at the dungeon side, such as the first-floor call queued
    // in init. It is stopped while the view can still be reached through m_dungeon.
    if (m_dungeon) {
        if (engine::Node* view = m_dungeon->getView()) view->stopAllActions();
    }
    m_dungeon = nullptr;
    // Balances the retain in init; the pointer is still null when init failed before making the
    // array.
    if (m_pendingRuinDefend) m_pendingRuinDefend->release();
    ResourceManager::sharedInstance()->removeBattleSceneResource();
}

// Fails only when the base layer does. A missing dungeon or team leaves a screen without that
// part, which is why the methods below test both pointers.
bool ZyBattleScene::init() {
    if (!ZyLayer::init()) return false;
    setSwallowEvent(true);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zyteam_information.plist");
    ResourceManager::sharedInstance()->loadBattleSceneResource();
    ZySoundManager::sharedInstance()->preloadBackgroundMusic(kBattleMusic);

    m_pendingRuinDefend = engine::Array::create();
    // The array has to last from turn to turn, so the screen keeps its own reference until the
    // destructor.
    m_pendingRuinDefend->retain();

    // The default factory is a local object, so the pointer to it must not be kept beyond init. A
    // shared factory takes precedence, and the same choice serves the dungeon here and the team
    // further down.
    ZyControllerSidesFactory controllers(this, this);
    ZyBattleSidesFactory* factory = ZyBattleSidesFactory::shared();
    if (!factory) factory = &controllers;
    if (factory) m_dungeon = factory->makeDungeonSide();
    engine::Node* view = m_dungeon ? m_dungeon->getView() : nullptr;
    if (view) {
        const engine::Size real = ZyLayout::sharedInstance()->getRealUISize();
        view->setContentSize(engine::Size(real.width, real.height - kDungeonViewBottom));
        view->setPosition(ZyGetScreenPoint(0, kDungeonViewBottom, kZyAlignmentBottomLeft));
        addChild(view);
    }

    // Becomes a child of the dungeon view when there is one, otherwise of the screen itself.
    m_relationButton = ZyButton::create(
        frameOrFile("proper_relation.png"), frameOrFile("proper_relation.png"), this,
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::showRelationChart));
    m_relationButton->setAnchorPoint(engine::Point(0.5f, 1));
    m_relationButton->setPosition(engine::Point(45, -594), kZyAlignmentTopLeft);
    // Draws the eye to the button once: it waits a second, fades out for one and fades back in for
    // one.
    m_relationButton->runAction(engine::Sequence::create(
        {engine::Delay::create(1), engine::FadeOut::create(1), engine::FadeIn::create(1)}));
    (view ? view : static_cast<engine::Node*>(this))->addChild(m_relationButton, 10);

    m_chartButton = ZyButton::create(
        frameOrFile("bigPropertyGuide.png"), frameOrFile("bigPropertyGuide.png"), this,
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::hideRelationChart),
        kChartButtonOffset);
    m_chartButton->setAnchorPoint(engine::Point(0, 1));
    m_chartButton->setPosition(engine::Point(0, 0), kZyAlignmentTopLeft);
    // Scale 0 keeps the chart out of sight until it is opened; a tap on the chart itself calls
    // hideRelationChart.
    m_chartButton->setScale(0);
    addChild(m_chartButton, 10);

    // The tutorial gets no auto battle button.
    if (!tutorialRunning()) {
        m_autoButton = ZyButton::create(
            frameOrFile("battle_auto.png"), frameOrFile("battle_auto.png"), this,
            engine::selector<engine::ObjectSelector>(&ZyBattleScene::autoBattleSwitch),
            kAutoButtonOffset);
        setAutoButtonLook(false);
        engine::Sprite* image = m_autoButton->getNormalImage();
        // Half the image width as x keeps a centred button whole at the left edge: an image 80
        // wide gives x = 40. Without an image x is 0.
        const float half = image ? image->getContentSize().width / 2 : 0;
        m_autoButton->setPosition(engine::Point(half, 0), kZyAlignmentTopLeft);
        addChild(m_autoButton);
    }

    if (factory) m_team = factory->makeTeamSide();
    if (m_team) {
        // A team that arrives with less than 1 HP is reported dead at once instead of waiting for
        // an enemy hit. This runs before its node is added and before the menu bar is made.
        if (m_team->hasTeam() && m_team->getCurrentHP() < 1) m_team->atkForceDieCallback();
        if (engine::Node* node = m_team->getNode()) {
            node->setPosition(ZyGetScreenPoint(0, 0, kZyAlignmentBottomLeft));
            addChild(node);
        }
    }

    m_menuBar = ZyBattleMenuBar::create();
    m_menuBar->setPosition(ZyGetScreenPoint(0, -40, kZyAlignmentTopLeft));
    addChild(m_menuBar);
    m_menuBar->setMenuButtonCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::menuButtonClickCallback),
        nullptr);

    // The call runs on the view, where the destructor's stopAllActions can drop it. The cast picks
    // the showNextLevelTeam overload that takes no arguments.
    if (m_dungeon && view) {
        // The first floor comes on the first frame, once the screen is in place.
        view->runAction(engine::CallFunction::create(
            m_dungeon,
            engine::selector<engine::VoidSelector>(static_cast<void (ZyBattleDungeonSide::*)()>(
                &ZyBattleDungeonSide::showNextLevelTeam))));
    }
    if (tutorialRunning()) {
        if (ZyButton* menu = m_menuBar->getMenuButton()) menu->setVisible(false);
        // The first display waits for the screen to be the running one (its cover and dialog
        // go there) and for the opening story, which would otherwise sit under the cover.
        m_tutorialShowPending = true;
    }
    return true;
}

// The tutorial observer is in place before the story starts, so a step notification sent from then
// on is received.
void ZyBattleScene::onEnter() {
    ZyLayer::onEnter();
    if (tutorialRunning())
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            engine::selector<engine::NotificationSelector>(
                static_cast<void (ZyBattleScene::*)(engine::Object*)>(
                    &ZyBattleScene::updateTutorialShow)),
            kTutorialNextStepNotification);
    ZySoundManager::sharedInstance()->playBackgroundMusic(kBattleMusic, true);
    pauseAndShowAdv();
}

void ZyBattleScene::onExit() {
    // The pending revive holds this screen: it must not outlive the battle.
    ZyDataManager::sharedInstance()->forgetPreOrderAction(this);
    ZyEffectManager::sharedInstance()->removeAnimationResources(kEffectfightSuccessBG);
    ZyEffectManager::sharedInstance()->removeAnimationResources(kEffectfightSuccessLabel);
    // Done without asking whether the tutorial runs, because it may have ended since onEnter added
    // the observer.
    engine::NotificationCenter::getInstance()->removeObserver(this, kTutorialNextStepNotification);
    ZyLayer::onExit();
}

// In the tutorial its own script comes first and resume opens the first display afterwards. If no
// script plays, the display is queued as an action, since onEnter calls this before the screen is
// the running one. Outside the tutorial, the dungeon's script 1 plays if shouldPlayOpeningStory
// agrees.
void ZyBattleScene::pauseAndShowAdv() {
    if (tutorialRunning()) {
        if (!playTutorialScript() && m_tutorialShowPending)
            runAction(engine::CallFunction::create(
                this, engine::selector<engine::VoidSelector>(&ZyBattleScene::firstTutorialShow)));
        return;
    }
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZySecondLevel* stage = data->getCurrentLevelData();
    ZyDungeonData* dungeon = data->getDungeonData();
    const char* script = dungeon ? dungeon->getDungeonAdvScript(1) : nullptr;
    // A null script and an empty one both count as no script.
    const bool hasScript = script && *script;
    if (!ZyBattleRules::shouldPlayOpeningStory(data->getUserSettingData()->isStoryEnable(),
                                               stage != nullptr, stage && stage->isCleared(),
                                               data->isResuming(), hasScript))
        return;
    // The battle is paused only if the story really opened. Otherwise nobody would call resume,
    // and the screen would stay frozen.
    if (ZyStoryManager::sharedInstance()->ShowAdvDlgWndByFile(
            script, true, this,
            engine::selector<engine::VoidSelector>(
                static_cast<void (ZyBattleScene::*)()>(&ZyBattleScene::resume)))) {
        pauseSchedulerAndActions();
        // The dungeon side is paused by a call of its own, which resume matches; keep the two
        // lists the same.
        if (m_dungeon) m_dungeon->pauseSchedulerAndActions();
    }
}

// Called when the story ends. It restarts both parts before the first tutorial display that was
// held back for the story.
void ZyBattleScene::resume() {
    resumeSchedulerAndActions();
    if (m_dungeon) m_dungeon->resumeSchedulerAndActions();
    if (m_tutorialShowPending) firstTutorialShow();
}

// Can be reached from resume and from the queued action. The flag drops before the display is
// updated, so a second arrival does nothing.
void ZyBattleScene::firstTutorialShow() {
    if (!m_tutorialShowPending) return;
    m_tutorialShowPending = false;
    updateTutorialShow();
}

// The overload for selectors that pass a sender.
void ZyBattleScene::resume(engine::Object* /*sender*/) { resume(); }

void ZyBattleScene::recordCurrentLevelEnemyHP() {
    if (m_dungeon && m_dungeon->getModel())
        ZyDungeonFullDataHelper::sharedInstance()->recordCurrentLevelEnemyHP(
            m_dungeon->getModel()->getCurrentLevelEnemyTeam());
}

void ZyBattleScene::setColor(const engine::Color3& color) {
    if (m_team) m_team->setColor(color);
    if (m_dungeon) m_dungeon->setColor(color);
}

// Both sides receive the same tint, so the dungeon's colour stands for the whole screen; without a
// dungeon the answer is m_white.
const engine::Color3& ZyBattleScene::getColor() const {
    return m_dungeon ? m_dungeon->getColor() : m_white;
}

// Null when there is no dungeon or no model, so callers must test the result before counting.
engine::Array* ZyBattleScene::aliveEnemies() const {
    ZyDungeonModel* model = m_dungeon ? m_dungeon->getModel() : nullptr;
    return model ? model->getCurrentAliveEnemies() : nullptr;
}

// Turns

void ZyBattleScene::DungeonController_stoneBoardReady() {
    // Opens the team's next turn. The turn flag is lowered first, then an auto battle starts its
    // attack, and only after that is the board reported ready and the lasting skill effects worked
    // out.
    if (!m_team) return;
    m_team->setTurnInProgress(false);
    if (m_autoBattle) m_team->startRandomAutoAttack(false);
    m_team->setStoneBoardReady();
    m_team->skilllastEffectCalculate();
    // Picks up an effect kept from a cleared floor, if finishAttackAction told the team to
    // continue. Only the first entry of the right type is used, even when several are pending.
    for (unsigned i = 0; i < m_pendingRuinDefend->count(); ++i) {
        auto* effect = m_pendingRuinDefend->objectAtIndexAs<ZySkillEffect>(i);
        if (effect && effect->getSkillEffectType() == ZyBattleRules::kRuinDefendType &&
            m_team->getRuinDefendisContinue()) {
            m_team->RuinDefendSkillEffectContinue(effect);
            break;
        }
    }
}

// Outside the tutorial, stores the enemies' action waits and buff times in the battle snapshot as
// the clearing begins.
void ZyBattleScene::AtkForceController_beginClear() {
    if (tutorialRunning()) {
        tutorialBeginClear();
        return;
    }
    ZyDungeonModel* model = m_dungeon ? m_dungeon->getModel() : nullptr;
    if (!model) return;
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    snapshot->recordCurrentLevelEnemyActionWait(model->getCurrentLevelEnemyTeam(), true);
    snapshot->recordEnemyBuffEffectTime(model->getCurrentLevelEnemyTeam(), true);
}

// Splits one attack into at most two flights. The main damage includes the sub damage: main 500
// with sub 120 sends shares of 380 and 120. Equal values send the sub share alone, and a sub of 0
// sends the main share alone.
void ZyBattleScene::AtkForceController_attackEnemy(int slot, ZyDamageStruct* damage,
                                                   const engine::Point& start, ZyPetModel* target) {
    if (!damage || !m_dungeon) return;
    const bool mainFlew = damage->getMainDamage() != damage->getSubDamage();
    if (mainFlew) flyShare(slot, damage, start, target, false, false);
    // The last argument tells the sub share that a main share above 0 flies beside it, so that it
    // can keep apart from it.
    if (damage->getSubDamage() != 0)
        flyShare(slot, damage, start, target, true,
                 mainFlew && damage->getMainDamage() - damage->getSubDamage() > 0);
}

// Sends one share to its targets, one flight for each. The choice between all enemies and selected
// ones, like the element, is read separately for main and sub.
void ZyBattleScene::flyShare(int slot, ZyDamageStruct* damage, const engine::Point& start,
                             ZyPetModel* target, bool sub, bool mainFlew) {
    const bool all = sub ? damage->isAttackAllSub() : damage->isAttackAllMain();
    // m_lastTarget is passed along with the new list; the loop below updates it with each target,
    // so the next call receives the last one flown at.
    const std::vector<ZyAttackTarget> targets =
        ZyBattleRules::targetsOrLast(all ? m_dungeon->getAllMonsters(sub, damage)
                                         : m_dungeon->getDefendAttackMonsters(sub, damage, target),
                                     m_lastTarget);
    // Used only to decide whether a sprite is shown. The hit carries the whole damage object, and
    // the dungeon gets the sub flag to tell the shares apart.
    const int share =
        sub ? damage->getSubDamage() : damage->getMainDamage() - damage->getSubDamage();
    const ElementLooks looks = looksOf(sub ? damage->getSubProperty() : damage->getProperty());
    for (const ZyAttackTarget& t : targets) {
        // The sprites are children of this screen, so both ends are converted into its
        // coordinates.
        engine::Point from = convertToNodeSpace(start);
        engine::Point to = convertToNodeSpace(t.point);
        // Start and end are shifted sideways by separate random amounts, so the sub share does not
        // cover the main one on the same path.
        if (sub && mainFlew) {
            from.x += static_cast<float>(ZyBattleRules::subShareJitter(lrand48()));
            to.x += static_cast<float>(ZyBattleRules::subShareJitter(lrand48()));
        }
        ZyPendingHit* hit = ZyPendingHit::create();
        hit->slot = slot;
        hit->index = t.index;
        hit->sub = sub;
        hit->damage = damage;
        m_lastTarget = t;
        ZySoundManager::sharedInstance()->playEffect(looks.sound);
        // A share of 0 or less, or a missing image, shows no flight. The hit then lands
        // immediately, so the dungeon still gets its defendAttack call.
        ZySprite* sprite = share > 0 ? frameOrFile(looks.sprite) : nullptr;
        if (!sprite) {
            landShare(hit);
            continue;
        }
        // The flight is an arc: its first control point lies 100 above the start and the second is
        // the end itself. From (200, 300) the sprite sets off towards (200, 400) and then bends to
        // the target.
        sprite->setPosition(from);
        sprite->setScale(0.8f);
        addChild(sprite, 10);
        // The call holds the hit until it lands or the flight is dropped with the screen.
        sprite->runAction(engine::Sequence::create(
            {engine::BezierTo::create(kShareFlight, from + engine::Point(0, 100), to, to),
             engine::CallFunction::create(
                 this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::landShare), hit),
             engine::RemoveSelf::create()}));
    }
}

// Runs at the end of a flight or directly when there is none; without a dungeon the hit is
// dropped.
void ZyBattleScene::landShare(engine::Object* object) {
    auto* hit = static_cast<ZyPendingHit*>(object);
    if (m_dungeon) m_dungeon->defendAttack(hit->slot, hit->damage, hit->index, hit->sub);
}

// The skill version: one particle flight in a straight line per target. With no targets nothing
// lands, and no turns are recorded either.
void ZyBattleScene::AtkForceController_attackEnemy(ZySkillEffect* effect, int slot,
                                                   const engine::Point& start) {
    if (!effect || !m_dungeon) return;
    const std::vector<ZyAttackTarget> targets = effect->isAllTargets()
                                                    ? m_dungeon->getAllMonsters(effect)
                                                    : m_dungeon->getDefendAttackMonsters(effect);
    const ElementLooks looks = looksOf(effect->getSkillAttackProperty());
    for (size_t i = 0; i < targets.size(); ++i) {
        ZyPendingHit* hit = ZyPendingHit::create();
        hit->slot = slot;
        hit->index = targets[i].index;
        hit->effect = effect;
        // With three targets this is true for i = 2 only.
        hit->last = i + 1 == targets.size();
        ZyParticleSystem* particles = ZyParticleSystem::create(looks.particles);
        // Without particles the hit lands at once, so a missing effect file does not cost the
        // skill its result.
        if (!particles) {
            landSkillHit(hit);
            continue;
        }
        particles->setPosition(convertToNodeSpace(start));
        addChild(particles, 10);
        particles->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kSkillFlight, convertToNodeSpace(targets[i].point)),
             engine::CallFunction::create(
                 this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::landSkillHit), hit),
             engine::RemoveSelf::create()}));
    }
}

void ZyBattleScene::landSkillHit(engine::Object* object) {
    auto* hit = static_cast<ZyPendingHit*>(object);
    if (m_dungeon) m_dungeon->defendSkillAttack(hit->slot, hit->effect, hit->index);
    // Comes after defendSkillAttack, so the snapshot is taken once the final target has been dealt
    // with.
    if (hit->last) recordSkillTurns(hit->effect);
}

void ZyBattleScene::recordSkillTurns(ZySkillEffect* effect) {
    const int type = effect->getSkillEffectType();
    ZyDungeonModel* model = m_dungeon ? m_dungeon->getModel() : nullptr;
    if (!model) return;
    // Types 1 to 11 count if they last some time, and type 9 counts even with a time of 0. So type
    // 5 with time 0 is not recorded, type 9 with time 0 is, and type 12 is not, whatever its time.
    if ((type >= 1 && type <= 11 && effect->getEffectTime() > 0) || type == 9)
        ZyDungeonFullDataHelper::sharedInstance()->recordEnemyBuffEffectTime(
            model->getCurrentLevelEnemyTeam(), false);
}

void ZyBattleScene::AtkForceController_finishAttackSkill() {
    if (!m_dungeon) return;
    // Touches are released only on the answer 2; with any other the team's lock stays as it is.
    if (m_dungeon->checkGoNextLevel() == 2 && m_team) m_team->setNoTouch(false);
    engine::Array* alive = aliveEnemies();
    if (!alive) return;
    // Gathers the kRuinDefendType effects now on living enemies. They stay in the list for
    // finishAttackAction and for the next ready board.
    for (unsigned i = 0; i < alive->count(); ++i) {
        auto* enemy = alive->objectAtIndexAs<ZyPetModel>(i);
        ZySkillEffects* effects = enemy ? enemy->getSkillEffects() : nullptr;
        if (!effects) continue;
        for (unsigned j = 0; j < effects->count(); ++j) {
            ZySkillEffect* effect = effects->effectAtIndex(j);
            if (effect && effect->getSkillEffectType() == ZyBattleRules::kRuinDefendType)
                m_pendingRuinDefend->addObject(effect);
        }
    }
}

// The team is asked first, and its refusal shows no alert here. Then the elements of the living
// enemies are collected and compared with the skill's second attack element; a refusal at this
// point is explained to the player.
bool ZyBattleScene::checkShouldCastSkill(ZySkillEffect* effect) {
    if (!effect) return false;
    if (m_team && !m_team->checkShouldCastSkill(effect)) return false;
    std::vector<int> elements;
    if (engine::Array* alive = aliveEnemies()) {
        for (unsigned i = 0; i < alive->count(); ++i)
            if (auto* enemy = alive->objectAtIndexAs<ZyPetModel>(i))
                elements.push_back(enemy->getProperty());
    }
    // With no living enemies the list is empty, and the rule decides on that.
    if (ZyBattleRules::fixedDamageHasTarget(effect->getSkillEffectType(),
                                            effect->getSkillAttackProperty2(), elements))
        return true;
    ZyBattleMenuLayer::showAlert(disStr(kCastRefusedNoElementTarget), 30);
    return false;
}

void ZyBattleScene::AtkForceController_finishAttackAction() {
    if (!m_dungeon) return;
    engine::Array* alive = aliveEnemies();
    // The floor is cleared. The pending effects stay in the list, and the team is told to continue
    // them, which the next stoneBoardReady acts on.
    if (!alive || alive->count() == 0) {
        for (unsigned i = 0; i < m_pendingRuinDefend->count(); ++i) {
            auto* effect = m_pendingRuinDefend->objectAtIndexAs<ZySkillEffect>(i);
            if (effect && effect->getSkillEffectType() == ZyBattleRules::kRuinDefendType && m_team)
                m_team->setRuinDefendisContinue(true);
        }
    } else {
        // Enemies are left, so nothing is carried to another floor. Their current effects are
        // collected and matched against the pending ones.
        if (m_team) m_team->setRuinDefendisContinue(false);
        std::vector<ZySkillEffect*> breaks;
        for (unsigned i = 0; i < alive->count(); ++i) {
            auto* enemy = alive->objectAtIndexAs<ZyPetModel>(i);
            if (!enemy) continue;
            // Lifts the hold that DungeonController_enemyAttack puts on the enemies when there is
            // no living team.
            enemy->setHold(false);
            ZySkillEffects* effects = enemy->getSkillEffects();
            for (unsigned j = 0; effects && j < effects->count(); ++j) {
                ZySkillEffect* effect = effects->effectAtIndex(j);
                if (effect && effect->getSkillEffectType() == ZyBattleRules::kRuinDefendType)
                    breaks.push_back(effect);
            }
        }
        // These counted references keep the effects alive while the array is emptied and filled
        // again with what passRuinDefend leaves.
        std::vector<engine::RefPtr<ZySkillEffect>> pending;
        for (unsigned i = 0; i < m_pendingRuinDefend->count(); ++i)
            pending.emplace_back(m_pendingRuinDefend->objectAtIndexAs<ZySkillEffect>(i));
        ZyBattleRules::passRuinDefend(pending, breaks);
        m_pendingRuinDefend->removeAllObjects();
        for (auto& effect : pending) m_pendingRuinDefend->addObject(effect.get());
    }
    // The flag holds for the finishAttackAction call alone and is lowered right after, so it
    // cannot leak into the next attack.
    if (m_team && m_team->getIsAllStoneClear()) m_dungeon->setIs_AllStoneClear(true);
    m_dungeon->finishAttackAction(true);
    m_dungeon->setIs_AllStoneClear(false);
    if (tutorialRunning()) tutorialFinishAttack();
}

// Adds to the caller's set, which stays as it was when there is no dungeon or model.
void ZyBattleScene::AtkForceController_requestMonstersSkillEffects(std::set<int>& types) {
    if (m_dungeon && m_dungeon->getModel()) m_dungeon->getModel()->gatherAllSkillEffects(types);
}

// An enemy whose attack flag is off does nothing. With a living team the hit is passed on and
// shown; with a dead or missing team all living enemies are put on hold instead.
void ZyBattleScene::DungeonController_enemyAttack(ZyPetModel* enemy, float /*delay*/) {
    if (!enemy || !enemy->getmonsterIsatkAction()) return;
    if (m_team && !m_team->isAtkForceDied()) {
        m_team->attackedByEnemy(enemy);
        beAttackedEffect();
        return;
    }
    if (engine::Array* alive = aliveEnemies()) {
        for (unsigned i = 0; i < alive->count(); ++i)
            if (auto* other = alive->objectAtIndexAs<ZyPetModel>(i)) other->setHold(true);
    }
}

// Shows a hit on the team with a moving streak and a shake of the whole screen. The two run
// independently, so the shake still happens when the streak could not be made.
void ZyBattleScene::beAttackedEffect() {
    engine::MotionStreak* streak =
        engine::MotionStreak::create(0.5f, 2, 15, engine::Color3(255, 255, 255), "streak.png");
    if (streak) {
        streak->setVisible(false);
        addChild(streak);
        // The streak crosses from the right edge to the left in 0.3 seconds and then takes itself
        // off the screen.
        streak->runAction(engine::Sequence::create(
            {ZyStreakAction::create(0.3f, ZyGetScreenPoint(-30, 200, kZyAlignmentRight),
                                    ZyGetScreenPoint(20, -200, kZyAlignmentLeft)),
             engine::CallFunction::create(
                 this, engine::selector<engine::NodeSelector>(&ZyBattleScene::removeStreak))}));
    }
    // Place returns the screen to (0, 0), its resting position, so that no offset from the shake
    // remains. The tutorial is told only after that.
    runAction(engine::Sequence::create(
        {ZyShake::create(0.2f, 15), engine::Place::create(engine::Point(0, 0)),
         engine::CallFunction::create(
             this, engine::selector<engine::VoidSelector>(&ZyBattleScene::enemyHitDone))}));
}

// Advances the tutorial only when it is waiting at step 205; at other times a hit has no effect on
// it.
void ZyBattleScene::enemyHitDone() {
    ZyTutorialManager* guide = ZyTutorialManager::sharedInstance();
    if (guide->isTutorialRunning() && guide->getCurrentStep() == 205) guide->completeCurrentStep();
}

void ZyBattleScene::removeStreak(engine::Node* streak) { streak->removeFromParent(); }

// Accepts null and returns what it was given, so a create call can be wrapped directly. Dialogs
// share one z-order and tag, and an earlier one is not removed here.
ZyBattleMenuLayer* ZyBattleScene::popup(ZyBattleMenuLayer* dialog) {
    if (dialog) addChild(dialog, kPopupZOrder, kPopupTag);
    return dialog;
}

// The battle screen.
#include "Battle/ZyBattleScene.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Activity/ZyActivity.h"
#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/Model/ZyPetModel.h"
#include "Battle/Scene/ZyBattleControllerSides.h"
#include "Battle/Scene/ZyBattleMenuBar.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/UI/ZyTiledView.h"
#include "Battle/ZyBattleClear.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyAutoCut.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyParticleSystem.h"
#include "Global/UI/ZyShake.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/ZyNumbers.h"
#include "PvE/ZyLevel.h"
#include "Store/ZyMStoneStore.h"
#include "Story/ZyStoryManager.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Values.h"
#include "engine/effects/MotionStreak.h"
#include "engine/effects/RenderTexture.h"
#include "engine/platform/PropertyList.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Snapshot.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

const char* const ZyBattleScene::kScreenShotImageKey = "BattleSceneScreenShot";
const char* const ZyBattleScene::kTipsFile = "loadingTips.plist";

namespace {

const char* const kFont = "JLinXin.ttf";
const char* const kBattleMusic = "battle.mp3";
const char* const kVictoryMusic = "complete.mp3";
const char* const kDefeatMusic = "falled.mp3";
const char* const kReviveSound = "Revival.wav";
const float kDungeonViewBottom = 549;
const int kChartButtonOffset = 20;
const int kAutoButtonOffset = 25;
const float kShareFlight = 0.3f;
const float kSkillFlight = 0.2f;
const float kFadeSeconds = 0.5f;
const float kTipWidth = 520;
const float kTipLineHeight = 36;
const float kTipLineGap = 34.5f;
const engine::Color3 kMenuColour{246, 213, 150};

ZySprite* frameOrFile(const std::string& name) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    return ZySprite::create(name);
}

std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

bool tutorialRunning() { return ZyTutorialManager::sharedInstance()->isTutorialRunning(); }

struct ElementLooks {
    const char* sprite;
    const char* particles;
    const char* sound;
};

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
    static ZyPendingHit* create() { return engine::finishCreate(new ZyPendingHit(), true); }
    int slot = 0;
    int index = 0;
    bool sub = false;
    engine::RefPtr<ZyDamageStruct> damage;
    engine::RefPtr<ZySkillEffect> effect;
    bool last = false;
};

// Lines of a wrapped text, left-aligned in a block of the given width.
engine::Node* wrappedBlock(const std::string& text, float fontSize, float width) {
    std::vector<std::string> lines;
    ZyAutoCut(text, kFont, static_cast<int>(fontSize), static_cast<int>(width), lines);
    engine::Node* block = engine::Node::create();
    const float height = kTipLineHeight * static_cast<float>(lines.size());
    block->setContentSize(engine::Size(width, height));
    for (size_t i = 0; i < lines.size(); ++i) {
        ZyLabel* label = ZyLabel::create(lines[i], kFont, fontSize);
        label->setAnchorPoint(engine::Point(0, 1));
        label->setPosition(engine::Point(0, height - kTipLineGap * static_cast<float>(i)));
        block->addChild(label);
    }
    return block;
}

ZyBattleSidesFactory* g_sidesFactory = nullptr;

// The cover that keeps the player's fingers off the board while the game plays by itself.
class ZyAutoCover : public ZyNewLayer {
public:
    static ZyAutoCover* create() {
        auto* cover = new ZyAutoCover();
        cover->setSwallowEvent(true);
        return engine::finishCreate(cover, cover->init());
    }
};

}  // namespace

void ZyBattleSidesFactory::setShared(ZyBattleSidesFactory* factory) { g_sidesFactory = factory; }
ZyBattleSidesFactory* ZyBattleSidesFactory::shared() { return g_sidesFactory; }

// ZyStreakAction

ZyStreakAction* ZyStreakAction::create(float seconds, const engine::Point& start,
                                       const engine::Point& end) {
    auto* action = new ZyStreakAction();
    return engine::finishCreate(action, action->initWithDuration(seconds, start, end));
}

bool ZyStreakAction::initWithDuration(float seconds, const engine::Point& start,
                                      const engine::Point& end) {
    if (!IntervalAction::initWithDuration(seconds)) return false;
    m_start = start;
    m_end = end;
    m_delta = end - start;
    return true;
}

void ZyStreakAction::update(float t) {
    if (engine::Node* target = getTarget()) target->setPosition(m_start + m_delta * t);
}

ZyStreakAction* ZyStreakAction::clone() const { return create(getDuration(), m_start, m_end); }

// ZyBattleScene

ZyBattleScene::ZyBattleScene() {
    if (!tutorialRunning()) ZyDungeonFullDataHelper::sharedInstance()->setInBattle(true);
}

ZyBattleScene::~ZyBattleScene() {
    ZyDungeonFullDataHelper::sharedInstance()->setInBattle(false);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setResuming(false);
    // No answer, cancel or purchase may reach this screen once it is gone.
    data->forgetTarget(this);
    if (data->netErrorCancelAction.target == this)
        data->netErrorCancelAction = ZyDataManager::TargetAction();
    if (m_dungeon) {
        if (engine::Node* view = m_dungeon->getView()) view->stopAllActions();
    }
    m_dungeon = nullptr;
    if (m_pendingRuinDefend) m_pendingRuinDefend->release();
    ResourceManager::sharedInstance()->removeBattleSceneResource();
}

bool ZyBattleScene::init() {
    if (!ZyLayer::init()) return false;
    setSwallowEvent(true);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zyteam_information.plist");
    ResourceManager::sharedInstance()->loadBattleSceneResource();
    ZySoundManager::sharedInstance()->preloadBackgroundMusic(kBattleMusic);

    m_pendingRuinDefend = engine::Array::create();
    m_pendingRuinDefend->retain();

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

    m_relationButton = ZyButton::create(
        frameOrFile("proper_relation.png"), frameOrFile("proper_relation.png"), this,
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::showRelationChart));
    m_relationButton->setAnchorPoint(engine::Point(0.5f, 1));
    m_relationButton->setPosition(engine::Point(45, -594), kZyAlignmentTopLeft);
    m_relationButton->runAction(engine::Sequence::create(
        {engine::Delay::create(1), engine::FadeOut::create(1), engine::FadeIn::create(1)}));
    (view ? view : static_cast<engine::Node*>(this))->addChild(m_relationButton, 10);

    m_chartButton = ZyButton::create(
        frameOrFile("bigPropertyGuide.png"), frameOrFile("bigPropertyGuide.png"), this,
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::hideRelationChart),
        kChartButtonOffset);
    m_chartButton->setAnchorPoint(engine::Point(0, 1));
    m_chartButton->setPosition(engine::Point(0, 0), kZyAlignmentTopLeft);
    m_chartButton->setScale(0);
    addChild(m_chartButton, 10);

    if (!tutorialRunning()) {
        m_autoButton = ZyButton::create(
            frameOrFile("battle_auto.png"), frameOrFile("battle_auto.png"), this,
            engine::selector<engine::ObjectSelector>(&ZyBattleScene::autoBattleSwitch),
            kAutoButtonOffset);
        setAutoButtonLook(false);
        engine::Sprite* image = m_autoButton->getNormalImage();
        const float half = image ? image->getContentSize().width / 2 : 0;
        m_autoButton->setPosition(engine::Point(half, 0), kZyAlignmentTopLeft);
        addChild(m_autoButton);
    }

    if (factory) m_team = factory->makeTeamSide();
    if (m_team) {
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
    engine::NotificationCenter::getInstance()->removeObserver(this, kTutorialNextStepNotification);
    ZyLayer::onExit();
}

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
    const bool hasScript = script && *script;
    if (!ZyBattleRules::shouldPlayOpeningStory(data->getUserSettingData()->isStoryEnable(),
                                               stage != nullptr, stage && stage->isCleared(),
                                               data->isResuming(), hasScript))
        return;
    if (ZyStoryManager::sharedInstance()->ShowAdvDlgWndByFile(
            script, true, this,
            engine::selector<engine::VoidSelector>(
                static_cast<void (ZyBattleScene::*)()>(&ZyBattleScene::resume)))) {
        pauseSchedulerAndActions();
        if (m_dungeon) m_dungeon->pauseSchedulerAndActions();
    }
}

void ZyBattleScene::resume() {
    resumeSchedulerAndActions();
    if (m_dungeon) m_dungeon->resumeSchedulerAndActions();
    if (m_tutorialShowPending) firstTutorialShow();
}

void ZyBattleScene::firstTutorialShow() {
    if (!m_tutorialShowPending) return;
    m_tutorialShowPending = false;
    updateTutorialShow();
}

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

const engine::Color3& ZyBattleScene::getColor() const {
    return m_dungeon ? m_dungeon->getColor() : m_white;
}

engine::Array* ZyBattleScene::aliveEnemies() const {
    ZyDungeonModel* model = m_dungeon ? m_dungeon->getModel() : nullptr;
    return model ? model->getCurrentAliveEnemies() : nullptr;
}

// Turns

void ZyBattleScene::DungeonController_stoneBoardReady() {
    if (!m_team) return;
    m_team->setTurnInProgress(false);
    if (m_autoBattle) m_team->startRandomAutoAttack(false);
    m_team->setStoneBoardReady();
    m_team->skilllastEffectCalculate();
    for (unsigned i = 0; i < m_pendingRuinDefend->count(); ++i) {
        auto* effect = m_pendingRuinDefend->objectAtIndexAs<ZySkillEffect>(i);
        if (effect && effect->getSkillEffectType() == ZyBattleRules::kRuinDefendType &&
            m_team->getRuinDefendisContinue()) {
            m_team->RuinDefendSkillEffectContinue(effect);
            break;
        }
    }
}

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

void ZyBattleScene::AtkForceController_attackEnemy(int slot, ZyDamageStruct* damage,
                                                   const engine::Point& start, ZyPetModel* target) {
    if (!damage || !m_dungeon) return;
    const bool mainFlew = damage->getMainDamage() != damage->getSubDamage();
    if (mainFlew) flyShare(slot, damage, start, target, false, false);
    if (damage->getSubDamage() != 0)
        flyShare(slot, damage, start, target, true,
                 mainFlew && damage->getMainDamage() - damage->getSubDamage() > 0);
}

void ZyBattleScene::flyShare(int slot, ZyDamageStruct* damage, const engine::Point& start,
                             ZyPetModel* target, bool sub, bool mainFlew) {
    const bool all = sub ? damage->isAttackAllSub() : damage->isAttackAllMain();
    const std::vector<ZyAttackTarget> targets =
        ZyBattleRules::targetsOrLast(all ? m_dungeon->getAllMonsters(sub, damage)
                                         : m_dungeon->getDefendAttackMonsters(sub, damage, target),
                                     m_lastTarget);
    const int share =
        sub ? damage->getSubDamage() : damage->getMainDamage() - damage->getSubDamage();
    const ElementLooks looks = looksOf(sub ? damage->getSubProperty() : damage->getProperty());
    for (const ZyAttackTarget& t : targets) {
        engine::Point from = convertToNodeSpace(start);
        engine::Point to = convertToNodeSpace(t.point);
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
        ZySprite* sprite = share > 0 ? frameOrFile(looks.sprite) : nullptr;
        if (!sprite) {
            landShare(hit);
            continue;
        }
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

void ZyBattleScene::landShare(engine::Object* object) {
    auto* hit = static_cast<ZyPendingHit*>(object);
    if (m_dungeon) m_dungeon->defendAttack(hit->slot, hit->damage, hit->index, hit->sub);
}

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
        hit->last = i + 1 == targets.size();
        ZyParticleSystem* particles = ZyParticleSystem::create(looks.particles);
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
    if (hit->last) recordSkillTurns(hit->effect);
}

void ZyBattleScene::recordSkillTurns(ZySkillEffect* effect) {
    const int type = effect->getSkillEffectType();
    ZyDungeonModel* model = m_dungeon ? m_dungeon->getModel() : nullptr;
    if (!model) return;
    if ((type >= 1 && type <= 11 && effect->getEffectTime() > 0) || type == 9)
        ZyDungeonFullDataHelper::sharedInstance()->recordEnemyBuffEffectTime(
            model->getCurrentLevelEnemyTeam(), false);
}

void ZyBattleScene::AtkForceController_finishAttackSkill() {
    if (!m_dungeon) return;
    if (m_dungeon->checkGoNextLevel() == 2 && m_team) m_team->setNoTouch(false);
    engine::Array* alive = aliveEnemies();
    if (!alive) return;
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

bool ZyBattleScene::checkShouldCastSkill(ZySkillEffect* effect) {
    if (!effect) return false;
    if (m_team && !m_team->checkShouldCastSkill(effect)) return false;
    std::vector<int> elements;
    if (engine::Array* alive = aliveEnemies()) {
        for (unsigned i = 0; i < alive->count(); ++i)
            if (auto* enemy = alive->objectAtIndexAs<ZyPetModel>(i))
                elements.push_back(enemy->getProperty());
    }
    if (ZyBattleRules::fixedDamageHasTarget(effect->getSkillEffectType(),
                                            effect->getSkillAttackProperty2(), elements))
        return true;
    ZyBattleMenuLayer::showAlert(disStr(kCastRefusedNoElementTarget), 30);
    return false;
}

void ZyBattleScene::AtkForceController_finishAttackAction() {
    if (!m_dungeon) return;
    engine::Array* alive = aliveEnemies();
    if (!alive || alive->count() == 0) {
        for (unsigned i = 0; i < m_pendingRuinDefend->count(); ++i) {
            auto* effect = m_pendingRuinDefend->objectAtIndexAs<ZySkillEffect>(i);
            if (effect && effect->getSkillEffectType() == ZyBattleRules::kRuinDefendType && m_team)
                m_team->setRuinDefendisContinue(true);
        }
    } else {
        if (m_team) m_team->setRuinDefendisContinue(false);
        std::vector<ZySkillEffect*> breaks;
        for (unsigned i = 0; i < alive->count(); ++i) {
            auto* enemy = alive->objectAtIndexAs<ZyPetModel>(i);
            if (!enemy) continue;
            enemy->setHold(false);
            ZySkillEffects* effects = enemy->getSkillEffects();
            for (unsigned j = 0; effects && j < effects->count(); ++j) {
                ZySkillEffect* effect = effects->effectAtIndex(j);
                if (effect && effect->getSkillEffectType() == ZyBattleRules::kRuinDefendType)
                    breaks.push_back(effect);
            }
        }
        std::vector<engine::RefPtr<ZySkillEffect>> pending;
        for (unsigned i = 0; i < m_pendingRuinDefend->count(); ++i)
            pending.emplace_back(m_pendingRuinDefend->objectAtIndexAs<ZySkillEffect>(i));
        ZyBattleRules::passRuinDefend(pending, breaks);
        m_pendingRuinDefend->removeAllObjects();
        for (auto& effect : pending) m_pendingRuinDefend->addObject(effect.get());
    }
    if (m_team && m_team->getIsAllStoneClear()) m_dungeon->setIs_AllStoneClear(true);
    m_dungeon->finishAttackAction(true);
    m_dungeon->setIs_AllStoneClear(false);
    if (tutorialRunning()) tutorialFinishAttack();
}

void ZyBattleScene::AtkForceController_requestMonstersSkillEffects(std::set<int>& types) {
    if (m_dungeon && m_dungeon->getModel()) m_dungeon->getModel()->gatherAllSkillEffects(types);
}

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

void ZyBattleScene::beAttackedEffect() {
    engine::MotionStreak* streak =
        engine::MotionStreak::create(0.5f, 2, 15, engine::Color3(255, 255, 255), "streak.png");
    if (streak) {
        streak->setVisible(false);
        addChild(streak);
        streak->runAction(engine::Sequence::create(
            {ZyStreakAction::create(0.3f, ZyGetScreenPoint(-30, 200, kZyAlignmentRight),
                                    ZyGetScreenPoint(20, -200, kZyAlignmentLeft)),
             engine::CallFunction::create(
                 this, engine::selector<engine::NodeSelector>(&ZyBattleScene::removeStreak))}));
    }
    runAction(engine::Sequence::create(
        {ZyShake::create(0.2f, 15), engine::Place::create(engine::Point(0, 0)),
         engine::CallFunction::create(
             this, engine::selector<engine::VoidSelector>(&ZyBattleScene::enemyHitDone))}));
}

void ZyBattleScene::enemyHitDone() {
    ZyTutorialManager* guide = ZyTutorialManager::sharedInstance();
    if (guide->isTutorialRunning() && guide->getCurrentStep() == 205) guide->completeCurrentStep();
}

void ZyBattleScene::removeStreak(engine::Node* streak) { streak->removeFromParent(); }

// Victory

void ZyBattleScene::DungeonController_dungeonComplete() {
    ZySoundManager::sharedInstance()->playBackgroundMusic(kVictoryMusic, false);
    ZyEffectManager* effects = ZyEffectManager::sharedInstance();
    effects->addAnimationResources(kEffectfightSuccessBG);
    effects->addAnimationResources(kEffectfightSuccessLabel);
    // Auto battle goes off whatever its switch would answer: no turn start follows the win.
    switchAutoOff();
    if (engine::Animate* background = effects->getAnimation(kEffectfightSuccessBG)) {
        ZySprite* sprite = ZySprite::create();
        sprite->setPosition(engine::Point(320, 780));
        sprite->setScale(1.5f);
        addChild(sprite, 5, kVictoryBackgroundTag);
        sprite->runAction(engine::RepeatForever::create(background));
    }
    ZySprite* banner = frameOrFile("win_1.png");
    if (!banner) banner = ZySprite::create();
    banner->setPosition(engine::Point(320, 780));
    banner->setScale(0.2f);
    banner->setVisible(false);
    addChild(banner, 6);
    // Without the label animation the banner still leads to the dialog, so the win is reported.
    std::vector<engine::IntervalAction*> steps{
        engine::Delay::create(0.3f), engine::Show::create(), engine::ScaleTo::create(0.2f, 1.1f),
        engine::Ease::create(engine::EaseKind::ElasticOut, engine::ScaleTo::create(0.2f, 1.1f)),
        engine::CallFunction::create(
            this, engine::selector<engine::NodeSelector>(&ZyBattleScene::victoryBannerDone))};
    banner->runAction(engine::Sequence::create(steps));
}

void ZyBattleScene::victoryBannerDone(engine::Node* banner) {
    showSucessBorder();
    if (engine::Animate* label =
            ZyEffectManager::sharedInstance()->getAnimation(kEffectfightSuccessLabel))
        banner->runAction(engine::RepeatForever::create(label));
}

void ZyBattleScene::showSucessBorder() {
    if (tutorialRunning()) {
        tutorialVictory(true);
        return;
    }
    std::vector<std::string> tips;
    if (auto* root = dynamic_cast<engine::Array*>(engine::PropertyList::readFile(kTipsFile))) {
        for (unsigned i = 0; i < root->count(); ++i)
            if (auto* text = dynamic_cast<engine::String*>(root->objectAtIndex(i)))
                tips.push_back(text->getCString());
    }
    const int index = ZyBattleRules::victoryTipIndex(static_cast<int>(tips.size()), lrand48());
    m_shownTip = index >= 0 ? tips[static_cast<size_t>(index)] : std::string();
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, -200, false, true);
    dialog->addChild(ZyLabel::create(disStr(555), kFont, 34));
    if (!m_shownTip.empty()) dialog->addChild(wrappedBlock(m_shownTip, 30, kTipWidth));
    dialog->addConfirButton(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::startTurnIntoBattleClear),
        nullptr);
    popup(dialog);
}

void ZyBattleScene::startTurnIntoBattleClear(engine::Object* /*sender*/) {
    if (tutorialRunning()) {
        tutorialVictory(false);
        return;
    }
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::battleSuccessCallback),
        ZyDataManager::kEventBattleSuccess);
    data->netErrorCancelAction.target = this;
    data->netErrorCancelAction.selector =
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::cancelSuccessRerequestCallback);
    data->requestBattleSuccess();
    showNetWorkLoading();
}

void ZyBattleScene::battleSuccessCallback(engine::Object* answer) {
    hideNetWorkLoading();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    if (data->netErrorCancelAction.target == this)
        data->netErrorCancelAction = ZyDataManager::TargetAction();
    auto* success = dynamic_cast<ZyBattleSuccessData*>(answer);
    if (!success) return;
    ZyBattleClear* clear = ZyBattleClear::create(success);
    if (!clear) return;
    if (ZyPlayerData* player = data->getPlayerData()) {
        clear->setPlayer1Name(player->getNickName() ? player->getNickName()->getCString() : "");
        if (ZyPetData* leader = player->getTeamPet(0)) clear->setPlayer1(leader->getPetLooks());
        clear->setExpNeed(player->getRoleExpToNextLevel());
    }
    clear->setVictory(true);
    SceneManager::sharedInstance()->replaceLayer(clear);
}

void ZyBattleScene::cancelSuccessRerequestCallback(engine::Object* dialog) {
    if (auto* node = dynamic_cast<engine::Node*>(dialog)) node->removeFromParent();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->netErrorCancelAction = ZyDataManager::TargetAction();
    ZyBattleMenuLayer* failed = ZyBattleMenuLayer::create(true, 0, true, true);
    failed->addChild(ZyLabel::create(disStr(329), kFont, 32));
    failed->addChild(ZyLabel::create(disStr(330), kFont, 32));
    failed->addBMFntConfirmCancelButtons(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::exitBattleAndBacktoLevelMap),
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::popRerequestMenu), nullptr,
        nullptr);
    popup(failed);
}

void ZyBattleScene::popRerequestMenu(engine::Object* sender) {
    // The report-failed dialog whose button asks goes; the victory dialog under it stays.
    if (!closePopupOf(sender)) removeChildByTag(kPopupTag);
    ZyBattleMenuLayer* menu = ZyBattleMenuLayer::createNetWorkErrorMenu();
    if (!menu) return;
    menu->setConfirmAction(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::startTurnIntoBattleClear),
        this);
    menu->setCancelAction(
        this,
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::cancelSuccessRerequestCallback),
        nullptr);
    if (menu->getParent()) menu->removeFromParent();
    popup(menu);
}

ZyBattleMenuLayer* ZyBattleScene::popup(ZyBattleMenuLayer* dialog) {
    if (dialog) addChild(dialog, kPopupZOrder, kPopupTag);
    return dialog;
}

// Auto battle and the chart

void ZyBattleScene::setAutoButtonLook(bool on) {
    if (!m_autoButton) return;
    const char* normal = on ? "battle_manual.png" : "battle_auto.png";
    const char* disabled = on ? "battle_manual2.png" : "battle_auto2.png";
    m_autoButton->setButtonImage(frameOrFile(normal), frameOrFile(normal), frameOrFile(disabled));
    m_autoButton->setAnchorPoint(engine::Point(0.5f, 1));
}

void ZyBattleScene::autoBattleSwitch(engine::Object* /*sender*/) {
    if (!ZyBattleRules::canSwitchAuto(m_team != nullptr, m_team && m_team->isTurnInProgress(),
                                      m_dungeon != nullptr, m_dungeon && m_dungeon->isFightBegun()))
        return;
    m_autoBattle = !m_autoBattle;
    setAutoButtonLook(m_autoBattle);
    engine::Node* node = m_team->getNode();
    if (!m_autoBattle) {
        m_team->endRandomAutoAttack(true);
        if (node) node->removeChildByTag(kAutoCoverTag);
        return;
    }
    ZyAutoCover* cover = ZyAutoCover::create();
    cover->setTouchPriority(kAutoCoverPriority);
    if (node) node->addChild(cover, 10, kAutoCoverTag);
    m_team->startRandomAutoAttack(true);
}

void ZyBattleScene::switchAutoOff() {
    if (!m_autoBattle) return;
    m_autoBattle = false;
    setAutoButtonLook(false);
    if (!m_team) return;
    m_team->endRandomAutoAttack(true);
    if (engine::Node* node = m_team->getNode()) node->removeChildByTag(kAutoCoverTag);
}

void ZyBattleScene::showRelationChart(engine::Object* /*sender*/) {
    if (!getChildByTag(kChartDimTag))
        addChild(engine::ColorLayer::create(engine::Color4(0, 0, 0, 200)), 9, kChartDimTag);
    m_chartButton->runAction(engine::ScaleTo::create(0.3f, 1));
}

void ZyBattleScene::hideRelationChart(engine::Object* /*sender*/) {
    removeChildByTag(kChartDimTag);
    m_chartButton->runAction(engine::ScaleTo::create(0.3f, 0));
}

// Defeat

void ZyBattleScene::AtkForceController_atkForceDied() {
    ZySoundManager::sharedInstance()->playBackgroundMusic(kDefeatMusic, false);
    ZySprite* banner = frameOrFile("battle_fail.png");
    // Without the picture the banner is empty but still leads to the revive offer.
    if (!banner) banner = ZySprite::create();
    banner->setPosition(engine::Point(310, 780));
    banner->setOpacity(0);
    banner->setScale(0.2f);
    addChild(banner, 5);
    banner->runAction(engine::Sequence::create(
        {engine::Parallel::create({engine::FadeIn::create(0.3f), engine::ScaleTo::create(0.3f, 1)}),
         engine::Delay::create(0.2f),
         engine::CallFunction::create(
             this, engine::selector<engine::NodeSelector>(&ZyBattleScene::beginFailAnimation))}));
    turnIntoGray(true);
    if (m_team) m_team->setNoTouch(true);
}

void ZyBattleScene::beginFailAnimation(engine::Node* banner) {
    if (banner) banner->removeFromParent();
    popRetryDialog();
}

void ZyBattleScene::turnIntoGray(bool on) {
    if (!on) {
        if (engine::Node* colour = getChildByTag(kColourCopyTag))
            colour->runAction(engine::FadeIn::create(kFadeSeconds));
        if (engine::Node* grey = getChildByTag(kGreyCopyTag))
            grey->runAction(engine::Sequence::create(
                {engine::FadeOut::create(kFadeSeconds),
                 engine::CallFunction::create(this, engine::selector<engine::NodeSelector>(
                                                        &ZyBattleScene::removeGreyCopy))}));
        if (engine::Node* colour = getChildByTag(kColourCopyTag))
            colour->runAction(engine::Sequence::create(
                {engine::Delay::create(kFadeSeconds),
                 engine::CallFunction::create(this, engine::selector<engine::NodeSelector>(
                                                        &ZyBattleScene::removeGreyCopy))}));
        return;
    }
    if (getChildByTag(kGreyCopyTag)) return;
    const engine::Size size = winSize();
    engine::RenderTexture* texture =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!texture) return;
    const engine::Point centre(size.width / 2, size.height / 2);
    texture->setPosition(centre);
    addChild(texture, -1);
    texture->begin();
    texture->visitNode(this);
    texture->end();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::RefPtr<engine::Snapshot> shot(texture->newSnapshot());
    if (shot) shot->release();  // newSnapshot hands over one reference
    engine::Texture* image = shot ? cache->addSnapshot(shot, kScreenShotImageKey) : nullptr;
    if (image) {
        ZySprite* colour = ZySprite::createWithTexture(image);
        colour->setPosition(centre);
        addChild(colour, 1, kColourCopyTag);
        colour->runAction(engine::FadeOut::create(kFadeSeconds));
        ZySprite* grey = ZySprite::createWithTexture(image);
        grey->setSpriteGrayMode();
        grey->setPosition(centre);
        grey->setOpacity(0);
        addChild(grey, 1, kGreyCopyTag);
        grey->runAction(engine::FadeIn::create(kFadeSeconds));
    }
    texture->removeFromParent();
    cache->removeTextureForKey(kScreenShotImageKey);
}

void ZyBattleScene::removeGreyCopy(engine::Node* copy) { copy->removeFromParent(); }

void ZyBattleScene::popRetryDialog(engine::Object* sender) {
    // A dialog's button comes as the sender: the whole pop-up it stands in goes, or it would stay
    // under the new offer and outlive the revive.
    if (!closePopupOf(sender))
        if (auto* node = dynamic_cast<engine::Node*>(sender); node && node != this)
            node->removeFromParent();
    popRetryDialog();
}

bool ZyBattleScene::closePopupOf(engine::Object* sender) {
    engine::Node* child = dynamic_cast<engine::Node*>(sender);
    if (child == this) return false;
    while (child && child->getParent() != this) child = child->getParent();
    if (!child) return false;
    child->removeFromParent();
    return true;
}

void ZyBattleScene::popRetryDialog() {
    if (m_team) m_team->setNoTouch(false);
    switchAutoOff();
    if (tutorialRunning()) {
        ZyBattleMenuLayer::showAlert(disStr(438), 30, this,
                                     engine::selector<engine::ObjectSelector>(
                                         static_cast<void (ZyBattleScene::*)(engine::Object*)>(
                                             &ZyBattleScene::reviveCallback)),
                                     this);
        return;
    }
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    engine::Node* block = engine::Node::create();
    block->setContentSize(engine::Size(600, 100));
    ZyLabel* first = ZyLabel::create(disStr(327), kFont, 30);
    first->setPosition(engine::Point(300, 80));
    block->addChild(first);
    ZyLabel* second =
        ZyLabel::create(ZySafeFormat(disStr(328).c_str(), g_zyStoneNumToRevive), kFont, 30);
    second->setPosition(engine::Point(300, 20));
    block->addChild(second);
    dialog->addChild(block);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyPlayerData* player = data->getPlayerData();
    const int free = data->getMonthCardFreeRebornTimes();
    std::string card;
    if (player && player->hasMonthCard())
        card = ZySafeFormat(disStr(614).c_str(), "", free,
                            ZyClampToInt(int64_t(free) - player->getMonthCardRebornFree()));
    else
        card = ZySafeFormat(disStr(615).c_str(), "", free);
    ZyLabel* cardLine =
        ZyLabel::create(card, kFont, 30, engine::Size(470, 70), engine::TextAlignment::Left);
    dialog->addChild(cardLine);
    dialog->addBMFntConfirmCancelButtons(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::rebornToBattle), this,
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::showBattleCostAndReward), nullptr,
        nullptr);
    popup(dialog);
}

void ZyBattleScene::rebornToBattle(engine::Object* sender) {
    if (auto* shop = dynamic_cast<ZyMStoneStore*>(sender)) shop->removeFromParent();
    removeChildByTag(kPopupTag);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyPlayerData* player = data->getPlayerData();
    const int stones = player ? player->getRoleMStone() : 0;
    if (ZyBattleRules::reviveRoute(false, stones, g_zyStoneNumToRevive) == kReviveInShop) {
        goToMStoneStore(nullptr);
        return;
    }
    data->netErrorCancelAction.target = this;
    data->netErrorCancelAction.selector =
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::showBattleCostAndReward);
    data->setHttpRequetEventCallBack(
        this,
        engine::selector<engine::ObjectSelector>(
            static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::reviveCallback)),
        ZyDataManager::kEventRevive);
    // A refused revive (the server counts the stones otherwise) offers the give-up again, as a
    // cancelled one does, rather than leaving the grey screen without a way on.
    data->setRefusalCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::reviveRefused),
        ZyDataManager::kEventRevive);
    data->requestReviveInBattle();
    showNetWorkLoading();
}

void ZyBattleScene::reviveCallback(engine::Object* /*answer*/) {
    hideNetWorkLoading();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    if (data->netErrorCancelAction.target == this)
        data->netErrorCancelAction = ZyDataManager::TargetAction();
    turnIntoGray(false);
    ZySoundManager::sharedInstance()->playEffect(kReviveSound);
    runAction(engine::Sequence::create(
        {engine::Delay::create(0.5f),
         engine::CallFunction::create(
             this, engine::selector<engine::VoidSelector>(&ZyBattleScene::reviveMusic))}));
}

void ZyBattleScene::reviveRefused(engine::Object* /*nothing*/) {
    hideNetWorkLoading();
    showBattleCostAndReward(nullptr);
}

void ZyBattleScene::reviveMusic() { reviveCallback(); }

void ZyBattleScene::reviveCallback() {
    ZySoundManager::sharedInstance()->playBackgroundMusic(kBattleMusic, true);
    if (m_team) m_team->reset();
}

void ZyBattleScene::goToMStoneStore(engine::Object* sender) {
    if (auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(sender)) dialog->removeFromParent();
    ZyMStoneStore* shop = ZyMStoneStore::create();
    if (!shop) return;
    shop->setInNavigation(true);
    addChild(shop, 10);
    // A purchase in the shop comes back here and retries the revive.
    ZyDataManager::sharedInstance()->setPreOrderAction(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::rebornToBattle), shop);
}

void ZyBattleScene::showBattleCostAndReward(engine::Object* sender) {
    if (auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(sender)) dialog->removeFromParent();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    if (auto* shop = dynamic_cast<ZyMStoneStore*>(sender)) {
        // Left without a purchase: no later one revives this battle.
        data->forgetPreOrderAction(this);
        shop->removeFromParent();
    }
    data->netErrorCancelAction = ZyDataManager::TargetAction();
    removeChildByTag(kPopupTag);
    ZyBattleReward* reward = data->getBattleReward();
    const int coins = reward ? reward->getCoins() : 0;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    ZyLabel* cost = ZyLabel::create(ZySafeFormat(disStr(343).c_str(), coins), kFont, 32);
    cost->setContentSize(engine::Size(500, 32));
    dialog->addChild(cost);
    dialog->addChild(ZyLabel::create(disStr(344), kFont, 32));
    engine::Array* cards = reward ? reward->getCards() : nullptr;
    if (cards && cards->count() > 0) {
        ZyTiledView* tiles = ZyTiledView::create();
        tiles->initSelfWithContentSize(engine::Size(520, 180));
        for (unsigned i = 0; i < cards->count(); ++i) {
            auto* card = cards->objectAtIndexAs<ZyCardData>(i);
            if (!card) continue;
            ZyBattleClearAutoTiled* tile = ZyBattleClearAutoTiled::create();
            tile->setupPethead(card->getPetLooks(), card->getPetProperty(),
                               card->getPetSubProperty(), card->getPlusSum());
            tile->setupPetRarity(card->getPetStartLev());
            tile->setScale(0.8f);
            tiles->addTile(tile);
        }
        tiles->placeTile();
        dialog->addChild(tiles);
    }
    dialog->addChild(ZyLabel::create(disStr(345), kFont, 32));
    dialog->addChild(ZyLabel::create(disStr(346), kFont, 32));
    dialog->addBMFntConfirmCancelButtons(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::exitBattleAndBacktoLevelMap),
        this,
        engine::selector<engine::ObjectSelector>(
            static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::popRetryDialog)),
        nullptr, nullptr);
    popup(dialog);
}

// The battle menu

void ZyBattleScene::menuButtonClickCallback(engine::Object* /*sender*/) {
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, true, true);
    ZyDungeonModel* model = m_dungeon ? m_dungeon->getModel() : nullptr;
    ZyDungeonData* dungeon = ZyDataManager::sharedInstance()->getDungeonData();
    const int floor = model ? model->getCurrentLevelIndex() + 1 : 1;
    const int floors = dungeon ? static_cast<int>(dungeon->getFloorCount()) : 0;
    ZyLabel* title = ZyLabel::create(ZySafeFormat(disStr(334).c_str(), floor, floors), kFont, 36);
    title->setColor(kMenuColour);
    dialog->addChild(title);
    struct Entry {
        int text;
        engine::ObjectSelector selector;
    };
    const Entry entries[] = {
        {335, engine::selector<engine::ObjectSelector>(&ZyBattleScene::exitBattleCallback)},
        {336, engine::selector<engine::ObjectSelector>(&ZyBattleScene::checkCallBack)},
        {337,
         engine::selector<engine::ObjectSelector>(
             static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::hidePopMenu))},
    };
    for (const Entry& e : entries) {
        ZySprite* normal = frameOrFile("zysortbutton_normal.png");
        ZyButton* button =
            ZyButton::create(normal, frameOrFile("zysortbutton_selected.png"), this, e.selector);
        if (normal) button->setContentSize(normal->getContentSize());
        button->setAnchorPoint(engine::Point(0, 0));
        button->addButtonText(disStr(e.text), kFont, 32, kMenuColour, engine::Point(0, 0));
        button->setTag(e.text);
        dialog->addChild(button);
    }
    popup(dialog);
}

void ZyBattleScene::exitBattleCallback(engine::Object* /*sender*/) {
    removeChildByTag(kPopupTag);
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    dialog->addChild(ZyLabel::create(disStr(338), kFont, 32));
    dialog->addChild(ZyLabel::create(disStr(339), kFont, 32));
    dialog->addBMFntConfirmCancelButtons(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::exitBattleAndBacktoLevelMap),
        this,
        engine::selector<engine::ObjectSelector>(
            static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::hidePopMenu)),
        nullptr, nullptr);
    popup(dialog);
}

void ZyBattleScene::checkCallBack(engine::Object* /*sender*/) {
    removeChildByTag(kPopupTag);
    ZyBattleReward* reward = ZyDataManager::sharedInstance()->getBattleReward();
    const int coins = reward ? reward->getCoins() : 0;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    ZyLabel* gained = ZyLabel::create(ZySafeFormat(disStr(340).c_str(), coins), kFont, 32);
    gained->setContentSize(engine::Size(500, 32));
    dialog->addChild(gained);
    dialog->addChild(ZyLabel::create(disStr(341), kFont, 32));
    ZyTiledView* tiles = ZyTiledView::create();
    tiles->initSelfWithContentSize(engine::Size(520, 180));
    engine::Array* cards = reward ? reward->getCards() : nullptr;
    for (unsigned i = 0; cards && i < cards->count(); ++i) {
        auto* card = cards->objectAtIndexAs<ZyCardData>(i);
        if (!card) continue;
        ZyBattleClearAutoTiled* tile = ZyBattleClearAutoTiled::create();
        tile->setupPethead(card->getPetStartLev(), card->getPlusSum());
        tile->setupPetRarity(card->getPetStartLev());
        tile->setScale(0.8f);
        tiles->addTile(tile);
    }
    tiles->placeTile();
    dialog->addChild(tiles);
    const engine::ObjectSelector close = engine::selector<engine::ObjectSelector>(
        static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::hidePopMenu));
    dialog->addBMFntConfirmCancelButtons(this, close, this, close, nullptr, nullptr);
    popup(dialog);
}

void ZyBattleScene::hidePopMenu() { removeChildByTag(kPopupTag); }

void ZyBattleScene::hidePopMenu(engine::Object* /*sender*/) { hidePopMenu(); }

void ZyBattleScene::exitBattleAndBacktoLevelMap(engine::Object* /*sender*/) {
    hidePopMenu();
    ZySecondLevel* stage = ZyDataManager::sharedInstance()->getCurrentLevelData();
    SceneManager* scenes = SceneManager::sharedInstance();
    if (ZyBattleRules::exitFor(stage != nullptr, stage ? stage->getStageKind() : 0) ==
        kBattleExitActivity) {
        scenes->addNavigationLayer(ZyActivity::create(), true, kZyAnimationVertical);
        return;
    }
    scenes->goWorldMap(nullptr);
    scenes->updateAllHeadInfo();
}

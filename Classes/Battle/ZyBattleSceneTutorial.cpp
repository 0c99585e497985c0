// The battle screen's tutorial guidance: the display of each tutorial step, the hooks of the
// relays at fixed points of the turn, and the tutorial's end of battle.
#include <string>
#include <vector>

#include "Battle/Model/ZyAttackForceModel.h"
#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/Model/ZyPetModel.h"
#include "Battle/Scene/ZyBattleControllerSides.h"
#include "Battle/ZyBattleScene.h"
#include "Battle/ZySkillReleaseEffect.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Story/ZyStoryLayer.h"
#include "Story/ZyStoryManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"

namespace {

const char* const kFont = "JLinXin.ttf";
const char* const kArrowFile = "guide_arrow.png";
const int kFriendSlot = 5;

ZyTutorialManager* tutorial() { return ZyTutorialManager::sharedInstance(); }
ZyTutorialGuide* cover() { return ZyTutorialGuide::sharedInstance(); }
std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

// Fade out, wait, fade in, wait, forever.
engine::RepeatForever* blinking(float fade, float wait) {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(fade), engine::Delay::create(wait),
                                  engine::FadeIn::create(fade), engine::Delay::create(wait)}));
}

std::vector<ZySearchLine> path(std::initializer_list<ZySearchUnit> cells) {
    std::vector<ZySearchLine> lines;
    const ZySearchUnit* last = nullptr;
    for (const ZySearchUnit& cell : cells) {
        if (last) lines.push_back(ZySearchLine{*last, cell});
        last = &cell;
    }
    return lines;
}

}  // namespace

void ZyBattleScene::updateTutorialShow() { updateTutorialShow(nullptr); }

void ZyBattleScene::showDialog() { cover()->showTutorialDialog(); }

void ZyBattleScene::removeTag(int tag) { removeChildByTag(tag); }

void ZyBattleScene::addBoardMask(float width, float height, const engine::Point& hole, int arrow,
                                 const char* text, int frame) {
    removeTag(kGuideMaskTag);
    ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
    if (!mask) return;
    mask->setHoleCompletesStep(false);
    mask->setMaskRect(engine::Point(320, 262.5f), 640, 525);
    mask->onSetSpriteAndPosition(width, height, hole, arrow, text, frame);
    addChild(mask, 18, kGuideMaskTag);
}

void ZyBattleScene::addArrowAndText(const engine::Point& point, const std::string& text,
                                    engine::Node* holder) {
    if (!holder) return;
    if (engine::Sprite* arrow = engine::Sprite::create(kArrowFile)) {
        arrow->setAnchorPoint(engine::Point(0.5f, 1));
        arrow->setRotation(-135);
        arrow->setPosition(point);
        arrow->runAction(blinking(0.2f, 0.2f));
        holder->addChild(arrow);
    }
    ZyLabel* label = ZyLabel::create(text, kFont, 32);
    label->setColor(engine::Color3(255, 214, 135));
    label->setAnchorPoint(engine::Point(0, 0));
    label->setPosition(engine::Point(point.x + 35, point.y + 40));
    holder->addChild(label);
}

void ZyBattleScene::showGetEggTutorial() {
    tutorial()->completeCurrentStep();
    cover()->showTutorialDialog();
    removeTag(kEggArrowTag);
    if (engine::Sprite* arrow = engine::Sprite::create(kArrowFile)) {
        arrow->setAnchorPoint(engine::Point(0.5f, 1));
        arrow->setPosition(ZyGetScreenPoint(-110, -70, kZyAlignmentTop));
        arrow->setScale(1.5f);
        addChild(arrow, 0, kEggArrowTag);
    }
}

void ZyBattleScene::showTutorialMStoneDialog() { cover()->showTutorialDialog(); }

void ZyBattleScene::showFreeAtkGuide(engine::Object* /*sender*/) { cover()->showTutorialDialog(); }

void ZyBattleScene::updateTutorialShow(engine::Object* /*sender*/) {
    ZyTutorialManager* guide = tutorial();
    if (!guide->isTutorialRunning()) return;
    const int step = guide->getCurrentStep();
    engine::Node* holder = getChildByTag(kGuideHolderTag);
    switch (step) {
    case 100:
        if (m_team) {
            m_team->setTeamBarVisible(false);
            m_team->setStonesVisible(false);
        }
        cover()->showTutorialDialog();
        break;
    case 101:
    case 203:
    case 208:
    case 302:
    case 502:
    case 507:
    case 808: cover()->showTutorialDialog(); break;
    case 102:
        removeTag(kGuideHolderTag);
        addChild(engine::Node::create(), 10, kGuideHolderTag);
        if (m_dungeon) m_dungeon->showNextLevelTeam();
        cover()->coverTouchLayer();
        cover()->setCoverLayerNext(false);
        break;
    case 103:
        cover()->setCoverLayerNext(true);
        addArrowAndText(ZyGetScreenPoint(-110, 810, kZyAlignmentBottom), disStr(331), holder);
        break;
    case 104:
    case 105:
        addArrowAndText(step == 104 ? engine::Point(250, 640) : engine::Point(290, 490),
                        disStr(step == 104 ? 332 : 333), holder);
        if (m_team) {
            m_team->setTeamBarVisible(true);
            m_team->setStonesVisible(step == 105);
            if (step == 104) m_team->playTutorialPetHeadShow();
        }
        cover()->coverTouchLayer();
        break;
    case 200:
        removeTag(kGuideHolderTag);
        if (m_team) m_team->setNoTouch(true);
        // The enemies act without a move of the player.
        AtkForceController_finishAttackAction();
        break;
    case 201:
        cover()->removeTouchLayer();
        cover()->showTutorialDialog();
        break;
    case 202: {
        cover()->removeTouchLayer();
        if (m_team) m_team->lockStoneMove(path({{2, 5}, {0, 5}, {0, 7}}));
        const std::string caption = disStr(519);
        addBoardMask(303, 303, engine::Point(14, 212), 1, caption.c_str(), 0);
        if (m_dungeon && m_dungeon->getModel()) m_dungeon->getModel()->setLockedTarget(0);
        break;
    }
    case 204:
        // The chart itself comes above the board's mask, so the player sees it undimmed.
        if (m_chartButton) {
            if (engine::Node* parent = m_chartButton->getParent())
                parent->reorderChild(m_chartButton, 500);
            m_chartButton->runAction(engine::Sequence::create(
                {engine::CallFunction::create(
                     this,
                     engine::selector<engine::ObjectSelector>(&ZyBattleScene::showRelationChart),
                     nullptr),
                 engine::Delay::create(2.3f),
                 engine::CallFunction::create(
                     this,
                     engine::selector<engine::ObjectSelector>(&ZyBattleScene::hideRelationChart),
                     nullptr)}));
        }
        cover()->removeTouchLayer();
        if (m_team) m_team->lockStoneMove(path({{3, 5}, {5, 5}, {5, 7}}));
        addBoardMask(303, 303, engine::Point(323, 212), -1, nullptr, 0);
        break;
    case 206:
        cover()->removeTouchLayer();
        if (m_team) m_team->lockStoneMove(path({{5, 7}, {3, 7}, {3, 9}}));
        addBoardMask(303, 303, engine::Point(323, 10), -1, nullptr, 0);
        break;
    case 207:
        cover()->removeTouchLayer();
        if (m_team) m_team->lockStoneMove(ZySearchUnit{2, 5}, ZySearchUnit{4, 5});
        addBoardMask(505, 104, engine::Point(17, 412), -1, nullptr, 0);
        break;
    case 209:
        cover()->removeTouchLayer();
        if (m_team) m_team->lockStoneMove(ZySearchUnit{5, 5}, ZySearchUnit{3, 5});
        addBoardMask(510, 104, engine::Point(115, 412), -1, nullptr, 0);
        break;
    case 300:
        removeTag(kEggArrowTag);
        cover()->showTutorialDialog();
        break;
    case 301:
        cover()->removeTouchLayer();
        if (m_team) m_team->lockStoneMove(ZySearchUnit{2, 6}, ZySearchUnit{2, 5});
        addBoardMask(508, 204, engine::Point(15, 312), -1, nullptr, 0);
        break;
    case 303: {
        cover()->removeTouchLayer();
        removeTag(kTutorialPetTag);
        engine::Sprite* pet = engine::Sprite::create("pet/pet126.png");
        if (!pet) {
            // The fly-in's end carries the step on; without its picture it moves on at once.
            guide->completeCurrentStep();
            break;
        }
        pet->setPosition(ZyGetScreenPoint(-220, 0, kZyAlignmentCenter));
        pet->setOpacity(150);
        addChild(pet, 0, kTutorialPetTag);
        pet->runAction(engine::Sequence::create(
            {engine::Parallel::create(
                 {engine::BezierTo::create(1.2f, ZyGetScreenPoint(-100, 160, kZyAlignmentCenter),
                                           ZyGetScreenPoint(150, 180, kZyAlignmentCenter),
                                           ZyGetScreenPoint(220, 140, kZyAlignmentCenter)),
                  engine::ScaleTo::create(1.2f, -0.5f, 0.5f), engine::FadeTo::create(1.2f, 255)}),
             engine::CallFunction::create(guide, engine::selector<engine::VoidSelector>(
                                                     &ZyTutorialManager::completeCurrentStep))}));
        break;
    }
    case 304: {
        removeTag(kTutorialPetTag);
        ZySprite* normal = ZySprite::create("teacher_small_0.png");
        ZySprite* pressed = ZySprite::create("teacher_small_1.png");
        if (normal && pressed) {
            ZyButton* teacher = ZyButton::create(
                normal, pressed, this,
                engine::selector<engine::ObjectSelector>(&ZyBattleScene::showFreeAtkGuide));
            teacher->setPosition(ZyGetScreenPoint(220, 140, kZyAlignmentCenter));
            if (ZySprite* glow = ZySprite::create("teacher_small_1.png")) {
                glow->setPosition(engine::Point(normal->getContentSize().width / 2,
                                                normal->getContentSize().height / 2));
                glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    {engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f)})));
                teacher->addChild(glow, -1);
            }
            addChild(teacher, 0, kTutorialPetTag);
        }
        guide->completeCurrentStep();
        break;
    }
    case 306:
        cover()->removeTouchLayer();
        guide->setCurrentStep(305);
        break;
    case 307:
    case 514:
    case 813:
        runAction(engine::CallFunction::create(
            this, engine::selector<engine::VoidSelector>(&ZyBattleScene::showDialog)));
        break;
    case 400:
    case 600:
    case 900:
        cover()->removeTouchLayer();
        SceneManager::sharedInstance()->goHomeMap(nullptr);
        break;
    case 503: {
        cover()->removeTouchLayer();
        removeTag(kSkillArrowTag);
        if (engine::Sprite* arrow = engine::Sprite::create(kArrowFile)) {
            arrow->setAnchorPoint(engine::Point(0.5f, 1));
            arrow->setRotation(180);
            arrow->setPosition(engine::Point(587, 625));
            arrow->runAction(blinking(0.2f, 0.2f));
            ZyLabel* label = ZyLabel::create(disStr(279), kFont, 38);
            label->setColor(engine::Color3(255, 210, 0));
            label->setPosition(engine::Point(80, -15));
            label->setRotation(180);
            arrow->addChild(label);
            addChild(arrow, 11, kSkillArrowTag);
        }
        if (!m_team) break;
        m_team->setPreventStoneMove(true);
        // Only the friend's skill is ready.
        if (ZyAttackForceModel* force = m_team->getAttackForceModel()) {
            for (int slot = 0; slot <= kFriendSlot; ++slot)
                if (ZyPetModel* pet = force->getAttackPetModel(slot))
                    pet->setAttackSkillCoolDownTime(0, slot == kFriendSlot ? 0 : 1);
        }
        break;
    }
    case 505:
        if (ZyLayer* running = SceneManager::sharedInstance()->getCurrentRunningLayer())
            running->removeChildByTag(kGuideMaskTag);
        guide->completeCurrentStep();
        break;
    case 508: {
        cover()->removeTouchLayer();
        engine::Node* node = m_team ? m_team->getNode() : nullptr;
        if (!node) break;
        node->removeChildByTag(kBlinkTextTag);
        ZyLabel* label = ZyLabel::create(disStr(287), kFont, 34);
        label->setColor(engine::Color3(255, 210, 0));
        engine::Node* bar = m_team->getTeamBar();
        const float width = engine::Director::getInstance()->getWinSize().width;
        label->setPosition(engine::Point(width / 2, (bar ? bar->getPosition().y : 0) + 180));
        label->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeOut::create(0.6f), engine::FadeIn::create(0.6f),
                                      engine::Delay::create(0.7f)})));
        node->addChild(label, 100, kBlinkTextTag);
        break;
    }
    case 510: pauseAndShowAdv(); break;
    case 809:
    case 810: {
        cover()->removeTouchLayer();
        removeTag(kGuideMaskTag);
        ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
        if (!mask) break;
        mask->setHoleCompletesStep(false);
        const std::string caption = disStr(step == 809 ? 561 : 562);
        if (step == 809)
            mask->onSetSpriteAndPosition(640, 99, ZyGetScreenPoint(0, 557, kZyAlignmentBottomLeft),
                                         0, caption.c_str(), 0);
        else
            mask->onSetSpriteAndPosition(90, 90, ZyGetScreenPoint(10, 560, kZyAlignmentBottom), 1,
                                         caption.c_str(), 1);
        addChild(mask, 18, kGuideMaskTag);
        if (step == 809 && m_team) {
            m_team->setPreventStoneMove(true);
            if (ZyAttackForceModel* force = m_team->getAttackForceModel())
                if (ZyPetModel* pet = force->getAttackPetModel(3))
                    pet->setAttackSkillCoolDownTime(1, 0);
            m_team->equipSkillNotify();
        }
        break;
    }
    case 811: removeTag(kGuideMaskTag); break;
    case 812:
        if (ZyLayer* running = SceneManager::sharedInstance()->getCurrentRunningLayer())
            running->removeChildByTag(kGuideMaskTag);
        break;
    default: break;
    }
}

bool ZyBattleScene::playTutorialScript() {
    const int step = tutorial()->getCurrentStep();
    for (const char* file : ZyBattleRules::tutorialScripts(step)) {
        if (ZyStoryManager::sharedInstance()->ShowAdvDlgWndByFile(
                file, true, this,
                engine::selector<engine::VoidSelector>(
                    static_cast<void (ZyBattleScene::*)()>(&ZyBattleScene::resume)))) {
            pauseSchedulerAndActions();
            if (m_dungeon) m_dungeon->pauseSchedulerAndActions();
            return true;
        }
    }
    // These steps move on when their story ends; one that cannot play has ended at once.
    if (ZyStoryLayer::endCompletesStep(step)) tutorial()->completeCurrentStep();
    return false;
}

void ZyBattleScene::tutorialBeginClear() {
    switch (tutorial()->getCurrentStep()) {
    case 202:
    case 204:
    case 206:
    case 207:
    case 209:
    case 301: removeTag(kGuideMaskTag); break;
    case 508:
        if (m_team && m_team->getNode()) m_team->getNode()->removeChildByTag(kBlinkTextTag);
        break;
    default: break;
    }
}

void ZyBattleScene::DungeonController_NextLevelAppear() {
    if (!tutorial()->isTutorialRunning()) return;
    const int step = tutorial()->getCurrentStep();
    if (step == 102) {
        tutorial()->completeCurrentStep();
    } else if (step == 206 || step == 506) {
        pauseAndShowAdv();
        ZyDataManager::sharedInstance()->reportTutorialStep(step);
    }
}

void ZyBattleScene::tutorialFinishAttack() {
    ZyTutorialManager* guide = tutorial();
    switch (guide->getCurrentStep()) {
    case 202:
    case 207:
    case 301: guide->completeCurrentStep(); break;
    case 204:
        guide->completeCurrentStep();
        cover()->showTutorialDialog();
        break;
    case 209:
        runAction(engine::Sequence::create(
            {engine::Delay::create(1.0f),
             engine::CallFunction::create(this, engine::selector<engine::VoidSelector>(
                                                    &ZyBattleScene::showGetEggTutorial))}));
        break;
    case 509: {
        engine::Array* alive = aliveEnemies();
        if (!alive || alive->count() == 0) break;
        ZySkillReleaseEffect* cutIn = ZySkillReleaseEffect::create(99999, disStr(286), 5, true, 4);
        if (!cutIn) break;
        if (m_dungeon) m_dungeon->pauseSchedulerAndActions();
        // The light attack's first target strikes hard once the cut-in ends.
        if (ZyDungeonModel* model = m_dungeon ? m_dungeon->getModel() : nullptr)
            if (ZyPetModel* target = model->getAttackTarget(3))
                if (ZyPetData* card = target->getPetData()) card->setAtkAtLevelOne(14000);
        cutIn->setCallback(
            this,
            engine::selector<engine::ObjectSelector>(
                static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::resume)),
            nullptr);
        addChild(cutIn);
        break;
    }
    default: break;
    }
}

void ZyBattleScene::tutorialVictory(bool fromBanner) {
    ZyTutorialManager* guide = tutorial();
    const int step = guide->getCurrentStep();
    if (step < 500) removeTag(kTutorialPetTag);
    guide->setCurrentStep(ZyBattleRules::tutorialVictoryStep(step, fromBanner));
    engine::NotificationCenter::getInstance()->postNotification(kTutorialNextStepNotification);
    pauseAndShowAdv();
}

// One enemy of the current floor on screen.
#include "Battle/Dungeon/ZyEnemyNode.h"

#include <cstdlib>

#include "Battle/AttackForce/ZyBlinkNumberLabel.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyShake.h"
#include "Global/UI/ZySprite.h"
#include "Story/ZyStoryManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/text/BitmapLabel.h"

const char* const ZyEnemyNode::kFallbackPicture = "pet/pet000.png";

ZyEnemyNode* ZyEnemyNode::create(int index, ZyPetModel* unit) {
    auto* node = new ZyEnemyNode();
    return engine::finishCreate(node, node->initWithPetModel(index, unit));
}

bool ZyEnemyNode::initWithPetModel(int index, ZyPetModel* unit) {
    if (!engine::Node::init() || !unit) return false;
    m_index = index;
    m_unit = unit;
    if (ZyPetData* card = unit->getPetData()) {
        m_width = card->getMonsterWidth();
        m_totalHP = card->getTotalHP();
    }
    m_hp = unit->getCurrentHP();
    m_wait = unit->getActionWait();
    unit->setObserver(this);
    return true;
}

ZyEnemyNode::~ZyEnemyNode() {
    if (m_unit && m_unit->getObserver() == this) m_unit->setObserver(nullptr);
}

void ZyEnemyNode::showEnemy() {
    ZyPetData* card = m_unit->getPetData();
    engine::String* file =
        card ? ResourceManager::sharedInstance()->getPetFile(card->getPetLooks()) : nullptr;
    m_picture = file ? ZySprite::create(file->getCString()) : nullptr;
    if (!m_picture) m_picture = ZySprite::create(kFallbackPicture);
    engine::Size size =
        m_picture ? m_picture->getContentSize() : engine::Size(static_cast<float>(m_width), 0);
    if (m_picture) {
        m_picture->setAnchorPoint(engine::Point(0.5f, 0));
        m_rest = ZyGetScreenPoint(size.width / 2 + 5, -64, 0);
        m_picture->setPosition(m_rest);
        addChild(m_picture);
        m_width = static_cast<int>(size.width);
    }
    // The counter label is built even without a picture, so later updates have their node.
    m_actionLabel = engine::BitmapLabel::create("", "monsterActionFont.fnt");
    if (!m_actionLabel) m_actionLabel = engine::BitmapLabel::create();
    m_actionLabel->setPosition(engine::Point(size.width * 0.1f, size.height * 0.9f));
    addChild(m_actionLabel);
    updateActionLabel();
}

void ZyEnemyNode::actionWaitChangeNotify(int wait, float delay) {
    m_wait = wait;
    if (delay < 0) {
        updateActionLabel();
        return;
    }
    runAction(engine::Sequence::create(
        {engine::Delay::create(delay),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZyEnemyNode::updateActionLabel))}));
}

void ZyEnemyNode::updateActionLabel() {
    m_actionText = std::to_string(m_wait);
    m_actionBlinking = m_wait >= 1 && m_wait <= 3;
    if (!m_actionLabel) return;
    m_actionLabel->setString(m_actionText);
    m_actionLabel->stopAllActions();
    m_actionLabel->setColor(engine::Color3{255, 255, 255});
    if (!m_actionBlinking) return;
    float t = static_cast<float>(m_wait) * 0.2f;
    m_actionLabel->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::TintTo::create(t, 255, 0, 0), engine::TintTo::create(t, 255, 255, 255)})));
}

void ZyEnemyNode::attackedNotify(int slot, int property, int damage, int taken) {
    engine::Size size = getContentSize();
    if (damage > 0) {
        // The cosmetic draws come from the game's one generator, in the game's order.
        if (property >= 0 && property <= 4) {
            long dx = lrand48() % 35;
            long dy = lrand48() % 60;
            engine::Animate* animate = ZyEffectManager::sharedInstance()->getAttackEffect(property);
            ZySprite* effect = animate ? ZySprite::create() : nullptr;
            if (effect) {
                effect->setAnchorPoint(engine::Point(0.5f, 0));
                effect->setPosition(
                    engine::Point(size.width / 2 + static_cast<float>(dx), static_cast<float>(dy)));
                effect->setOpacity(155);
                addChild(effect, 5);
                effect->runAction(engine::Sequence::create(
                    {static_cast<engine::IntervalAction*>(animate), engine::RemoveSelf::create()}));
            }
        }
        long nx = lrand48() % 35;
        long ny = lrand48() % 60;
        ZyBlinkNumberLabel* number = ZyBlinkNumberLabel::createWithType(property);
        number->setNumber(taken);
        number->setPosition(ZyGetScreenPoint(size.width / 2 + static_cast<float>(nx),
                                             size.height / 2 + static_cast<float>(ny), 0));
        addChild(number, 6);
        engine::Size picture = m_picture ? m_picture->getContentSize() : size;
        float qx = picture.width / 4;
        float qy = picture.height / 4;
        const engine::Point moves[] = {{-qx, qy},  {0, qy},  {qx, qy},
                                       {-qx, -qy}, {0, -qy}, {qx, -qy}};
        engine::Point move = slot >= 0 && slot < 6 ? moves[slot] : engine::Point(0, 0);
        number->runAction(engine::Sequence::create({engine::MoveBy::create(0.5f, move),
                                                    engine::FadeOut::create(0.5f),
                                                    engine::RemoveSelf::create()}));
    }
    if (m_picture) {
        bool poison = property == -3;
        m_picture->runAction(engine::Sequence::create(
            {engine::TintTo::create(0.1f, poison ? 0 : 255, poison ? 255 : 0, 0),
             engine::TintTo::create(0.1f, 255, 255, 255)}));
        m_picture->setPosition(m_rest);
        if (ZyShake* shake = ZyShake::create(0.2f, 10)) m_picture->runAction(shake);
    }
    m_hp = std::max(0, m_hp - taken);
    triggerTrigger();
}

void ZyEnemyNode::triggerTrigger() {
    // A malformed card has no total HP: it has no share to fall to. A share of 255 (no story,
    // or one already played) is off, or every hit would start the story again.
    if (m_triggerShare >= kTriggerOff || m_totalHP <= 0 || m_hp <= 0) return;
    int share = static_cast<int>(static_cast<long long>(m_hp) * 100 / m_totalHP);
    if (share > m_triggerShare) return;
    m_triggerShare = kTriggerOff;
    ++m_storyTriggers;
    ZyDungeonData* dungeon = ZyDataManager::sharedInstance()->getDungeonData();
    const char* script = dungeon ? dungeon->getDungeonAdvScript(2) : nullptr;
    if (script && *script)
        ZyStoryManager::sharedInstance()->ShowAdvDlgWndByFile(script, true, nullptr, nullptr);
}

void ZyEnemyNode::click() {
    if (m_dead || !m_observer) return;
    m_observer->ZyEnemyNode_nodeClicked(this);
}

void ZyEnemyNode::onEnter() {
    engine::Node::onEnter();
    int priority = ZyLayout::sharedInstance()->getParentSwallowEventLayerPriority(this) - 1;
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, priority,
                                                                               true);
}

void ZyEnemyNode::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Node::onExit();
}

bool ZyEnemyNode::onPicture(engine::Touch* touch) const {
    return m_picture && m_picture->isVisible() && m_picture->getOpacity() != 0 &&
           m_picture->boundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool ZyEnemyNode::touchBegan(engine::Touch* touch) { return onPicture(touch); }

void ZyEnemyNode::touchEnded(engine::Touch* touch) {
    if (onPicture(touch)) click();
}

void ZyEnemyNode::startDeath() {
    if (m_dead) return;
    m_dead = true;
    runAction(engine::Sequence::create(
        {engine::Delay::create(1.0f), engine::FadeOut::create(0.5f),
         engine::CallFunction::create(this,
                                      static_cast<engine::VoidSelector>(&ZyEnemyNode::tellDied))}));
}

void ZyEnemyNode::tellDied() {
    if (m_observer) m_observer->ZyEnemyNode_nodeDied(this);
}

void ZyEnemyNode::petDiedNotify() {
    if (m_selected && m_observer) m_observer->ZyEnemyNode_nodeDied(this);
    startDeath();
}

void ZyEnemyNode::petDropEggNotify(int, int) { petDiedNotify(); }

void ZyEnemyNode::petDropCoinBoxNotify() { petDiedNotify(); }

void ZyEnemyNode::setColor(const engine::Color3& color) {
    m_color = color;
    if (m_picture) m_picture->setColor(color);
}

void ZyEnemyNode::setOpacity(uint8_t opacity) {
    if (m_unit->getCurrentHP() < 1 && opacity > m_opacity) return;
    m_opacity = opacity;
    if (m_picture) m_picture->setOpacity(opacity);
    if (m_actionLabel) m_actionLabel->setOpacity(opacity);
}

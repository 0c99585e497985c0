// One enemy of the current floor on screen.
#include "Battle/Dungeon/ZyEnemyNode.h"

#include <cstdlib>

#include <algorithm>

#include "Battle/AttackForce/ZyBlinkNumberLabel.h"
#include "Battle/Dungeon/ZyEnemyBloodBar.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyShake.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Story/ZyStoryManager.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/text/BitmapLabel.h"

// Puts one enemy unit on screen with its picture, HP bar, wait counter, target mark and effect
// marks. create copies the unit's state, showEnemy builds the parts, and the node must then be set
// as the unit's observer to hear of hits, waits, effects and death. Those notifications update the
// node's copies and run actions on its parts. Taps and deaths go on to the node's own observer. A
// drop first starts the usual death, then adds a coin box or an egg; the egg waits to be
// collected.
const char* const ZyEnemyNode::kFallbackPicture = "pet/pet000.png";

namespace {
const float kAimTurn = 2.0f;
const float kFlashTime = 0.05f;
const int kEggBobTag = 14;
const engine::Color3 kYellow{255, 255, 0};

// A picture from the loaded sheets or its file; an empty sprite when neither has it, so a
// missing picture never stops a turn.
ZySprite* pictureOrEmpty(const std::string& name) {
    if (ZySprite* sprite = ZySprite::createWithSpriteFrameName(name)) return sprite;
    if (ZySprite* sprite = ZySprite::create(name)) return sprite;
    return ZySprite::create();
}
}  // namespace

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
    // HP and wait are copies; after this they change only through the notifications.
    m_hp = unit->getCurrentHP();
    m_wait = unit->getActionWait();
    m_element = unit->getProperty();
    return true;
}

ZyEnemyNode::~ZyEnemyNode() {
    // Cleared only while this node is still the one listening, so a newer observer of the same
    // unit is not cut off.
    if (m_unit && m_unit->getObserver() == this) m_unit->setObserver(nullptr);
}

void ZyEnemyNode::showEnemy() {
    ZyPetData* card = m_unit->getPetData();
    engine::String* file =
        card ? ResourceManager::sharedInstance()->getPetFile(card->getPetLooks()) : nullptr;
    m_picture = file ? ZySprite::create(file->getCString()) : nullptr;
    if (!m_picture) m_picture = ZySprite::create(kFallbackPicture);
    // Without any picture the parts are laid out on the card's width and a height of 0.
    engine::Size size =
        m_picture ? m_picture->getContentSize() : engine::Size(static_cast<float>(m_width), 0);
    if (m_picture) {
        m_picture->setAnchorPoint(engine::Point(0.5f, 0));
        // A tall monster on a short window stands lower, so its head stays in the band.
        if (engine::Director::getInstance()->getWinSize().height < 1000 && size.height > 389)
            m_rest = ZyGetScreenPoint(size.width / 2, 305 - size.height, 0);
        else
            m_rest = ZyGetScreenPoint(size.width / 2 + 5, -64, 0);
        // Kept as the place that shakes, lunges and drops start from or return to. On a short
        // window a picture 400 high gets y = 305 - 400 = -95 before the conversion, which puts its
        // top at 305.
        m_picture->setPosition(m_rest);
        addChild(m_picture);
        // The view spaces the line by this width, so it has to be that of the picture drawn.
        m_width = static_cast<int>(size.width);
    }
    // The other parts are built even without a picture, so later updates have their nodes.
    buildParts(size);
    updateActionLabel();
}

void ZyEnemyNode::buildParts(const engine::Size& size) {
    m_bloodBar = ZyEnemyBloodBar::create(m_totalHP);
    m_bloodBar->setProperty(m_element);
    // Needed before showContent, which centres the bar's parts on this size.
    m_bloodBar->setContentSize(size);
    m_bloodBar->setPosition(ZyGetScreenPoint(0, 18, 0));
    m_bloodBar->showContent(size.width * 0.95f);
    // The bar starts full, so a unit resumed with 50 of 200 HP is seen running down from 100 to 25
    // percent.
    m_bloodBar->setHP(m_hp);
    addChild(m_bloodBar);

    m_actionIcon = pictureOrEmpty("action_count_icon.png");
    m_actionIcon->setAnchorPoint(engine::Point(0, 0.5f));
    m_actionLabel = engine::BitmapLabel::create("", "monsterActionFont.fnt");
    if (!m_actionLabel) m_actionLabel = engine::BitmapLabel::create();
    m_actionLabel->setAnchorPoint(engine::Point(0, 0.5f));
    // A picture 200 high puts the counter at 180 + 20 = 200, one 280 high at 252, and any above
    // 300 at a fixed 260.
    float y = size.height * 0.9f;
    if (size.height < 250) y += 20;
    if (size.height > 300) y = 260;
    const float x = size.width * 0.1f;
    m_actionIcon->setPosition(engine::Point(x, y));
    m_actionLabel->setPosition(engine::Point(x + m_actionIcon->getContentSize().width, y));
    addChild(m_actionIcon);
    addChild(m_actionLabel);

    m_aim = pictureOrEmpty("select_enemy.png");
    m_aim->setPosition(ZyGetScreenPoint(size.width / 2, size.height / 2, 0));
    // Hidden by opacity and kept as a child; setSelected only switches it.
    m_aim->setOpacity(0);
    addChild(m_aim);
}

void ZyEnemyNode::setSelected(bool selected) {
    m_selected = selected;
    if (!m_aim) return;
    // Stopping first keeps a repeated selection from stacking a second rotation on the mark.
    m_aim->stopAllActions();
    m_aim->setOpacity(selected ? 255 : 0);
    if (selected)
        m_aim->runAction(engine::RepeatForever::create(engine::RotateBy::create(kAimTurn, 360)));
}

void ZyEnemyNode::actionWaitChangeNotify(int wait, float delay) {
    // Stored at once even when the label is to change later. The delayed call reads m_wait when it
    // runs, so of two changes close together the later value is shown.
    m_wait = wait;
    // Only a negative delay updates directly; 0 still goes through a sequence.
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
    // The stopped blink may have left the label partly red, so it goes back to white first.
    m_actionLabel->setColor(engine::Color3{255, 255, 255});
    if (!m_actionBlinking) return;
    // The time of each half of the blink: 0.2 s at a wait of 1 and 0.6 s at 3, so the counter
    // blinks faster as the strike comes near.
    float t = static_cast<float>(m_wait) * 0.2f;
    m_actionLabel->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::TintTo::create(t, 255, 0, 0), engine::TintTo::create(t, 255, 255, 255)})));
}

// `damage` only decides whether an effect and a number appear; `taken` is the number shown and the
// HP lost. A hit with damage but nothing taken therefore shows 0, and one without damage still
// tints and shakes the picture.
void ZyEnemyNode::attackedNotify(int slot, int property, int damage, int taken) {
    engine::Size size = getContentSize();
    if (damage > 0) {
        // The cosmetic draws come from the game's one generator, in the game's order.
        if (property >= 0 && property <= 4) {
            // Both offsets, 0 to 34 and 0 to 59, are drawn before the effect is looked up, so a
            // missing effect does not shift the later draws.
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
        // The number has draws of its own: a hit with property 0 to 4 uses four in all, any other
        // two.
        long nx = lrand48() % 35;
        long ny = lrand48() % 60;
        ZyBlinkNumberLabel* number = ZyBlinkNumberLabel::createWithType(property);
        number->setNumber(taken);
        number->setPosition(ZyGetScreenPoint(size.width / 2 + static_cast<float>(nx),
                                             size.height / 2 + static_cast<float>(ny), 0));
        addChild(number, 6);
        engine::Size picture = m_picture ? m_picture->getContentSize() : size;
        // The number drifts a quarter of the picture, in a direction set by the slot: on a picture
        // of 200 by 160, slot 0 moves it by (-50, 40) and slot 5 by (50, -40). Other slots leave
        // it in place.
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
        // Property -3 tints the picture green, every other value red.
        bool poison = property == -3;
        m_picture->runAction(engine::Sequence::create(
            {engine::TintTo::create(0.1f, poison ? 0 : 255, poison ? 255 : 0, 0),
             engine::TintTo::create(0.1f, 255, 255, 255)}));
        // Put back first, so the new shake does not start from where an earlier move had left the
        // picture.
        m_picture->setPosition(m_rest);
        if (ZyShake* shake = ZyShake::create(0.2f, 10)) m_picture->runAction(shake);
    }
    // An overkill stops at 0. This comes before triggerTrigger, which judges the HP after the hit.
    m_hp = std::max(0, m_hp - taken);
    if (m_bloodBar) m_bloodBar->setHP(m_hp);
    triggerTrigger();
}

void ZyEnemyNode::triggerTrigger() {
    // A malformed card has no total HP: it has no share to fall to. A share of 255 (no story,
    // or one already played) is off, or every hit would start the story again.
    if (m_triggerShare >= kTriggerOff || m_totalHP <= 0 || m_hp <= 0) return;
    // Rounded down, so 304 of 1000 counts as 30 and meets a share of 30, while 310 does not. The
    // product is taken in long long because 50,000,000 HP times 100 no longer fits an int. HP of 0
    // has returned above, so a killing blow starts no story.
    int share = static_cast<int>(static_cast<long long>(m_hp) * 100 / m_totalHP);
    if (share > m_triggerShare) return;
    // Switched off before the story is shown, and used up even when the dungeon has no script.
    m_triggerShare = kTriggerOff;
    ++m_storyTriggers;
    ZyDungeonData* dungeon = ZyDataManager::sharedInstance()->getDungeonData();
    const char* script = dungeon ? dungeon->getDungeonAdvScript(2) : nullptr;
    if (script && *script)
        ZyStoryManager::sharedInstance()->ShowAdvDlgWndByFile(script, true, nullptr, nullptr);
}

void ZyEnemyNode::click() {
    // A dying enemy stays visible while it fades, but can no longer be locked.
    if (m_dead || !m_observer) return;
    m_observer->ZyEnemyNode_nodeClicked(this);
}

void ZyEnemyNode::onEnter() {
    engine::Node::onEnter();
    // One below the priority of the layer around it: the dispatcher serves lower numbers first, so
    // the enemy gets the touch before that layer.
    int priority = ZyLayout::sharedInstance()->getParentSwallowEventLayerPriority(this) - 1;
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, priority,
                                                                               true);
}

void ZyEnemyNode::onExit() {
    // Pairs with onEnter: the dispatcher must not go on calling a node that has left the scene.
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Node::onExit();
}

bool ZyEnemyNode::onPicture(engine::Touch* touch) const {
    // An enemy faded to 0 takes no touch. The picture's box is given in this node's space, so the
    // touch is converted into it; transparent corners count as hits.
    return m_picture && m_picture->isVisible() && m_picture->getOpacity() != 0 &&
           m_picture->boundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool ZyEnemyNode::touchBegan(engine::Touch* touch) { return onPicture(touch); }

void ZyEnemyNode::touchEnded(engine::Touch* touch) {
    // Tested again on release, so sliding off the enemy before letting go cancels the tap.
    if (onPicture(touch)) click();
}

void ZyEnemyNode::startDeath() {
    // A repeated death notice must not start a second fade or a second report.
    if (m_dead) return;
    m_dead = true;
    // The fade reaches the parts through setOpacity, and the observer hears of the death after 1.5
    // s.
    runAction(engine::Sequence::create(
        {engine::Delay::create(1.0f), engine::FadeOut::create(0.5f),
         engine::CallFunction::create(this,
                                      static_cast<engine::VoidSelector>(&ZyEnemyNode::tellDied))}));
}

void ZyEnemyNode::tellDied() {
    if (m_observer) m_observer->ZyEnemyNode_nodeDied(this);
}

void ZyEnemyNode::petDiedNotify() {
    // A marked enemy gives up the lock at once instead of holding it for the 1.5 s until tellDied.
    if (m_selected) {
        if (m_observer) m_observer->ZyEnemyNode_nodeDied(this);
        setSelected(false);
    }
    startDeath();
}

void ZyEnemyNode::petDropCoinBoxNotify() {
    petDiedNotify();
    ZySprite* box = pictureOrEmpty("pocket1.png");
    box->setAnchorPoint(engine::Point(0.5f, 0));
    box->setTag(kCoinBoxTag);
    // Starts 134 above the rest position and drops 50, so it lands at 84, where coinBoxShake puts
    // the open box.
    box->setPosition(m_rest + engine::Point(0, 134));
    box->setOpacity(0);
    box->setScale(0.6f);
    addChild(box);
    box->runAction(engine::Sequence::create(
        {engine::Delay::create(kDropDelay), engine::FadeIn::create(0.2f),
         engine::MoveBy::create(0.3f, engine::Point(0, -50)),
         engine::CallFunction::create(
             this, static_cast<engine::NodeSelector>(&ZyEnemyNode::coinBoxShake))}));
}

void ZyEnemyNode::coinBoxShake(engine::Node* box) {
    // Two hops on the spot end at 0.4 s and hide the closed box; the open one appears at 0.5 s and
    // fades over a second.
    box->runAction(engine::Sequence::create(
        {engine::JumpBy::create(0.4f, engine::Point(0, 0), 15, 2), engine::Hide::create()}));
    ZySprite* open = pictureOrEmpty("pocket2.png");
    open->setAnchorPoint(engine::Point(0.5f, 0));
    open->setPosition(box->getPosition());
    open->setScale(0.6f);
    open->setVisible(false);
    addChild(open);
    open->runAction(engine::Sequence::create(
        {engine::Delay::create(0.5f), engine::Show::create(), engine::FadeOut::create(1.0f)}));
}

void ZyEnemyNode::petDropEggNotify(int startLevel, int plusSum) {
    petDiedNotify();
    // Pictures are asked for levels 1 to 5 only: 0 takes the first and 7 the fifth.
    m_egg = pictureOrEmpty(ZySafeFormat("summonSmallEgg%d.png", std::clamp(startLevel, 1, 5)));
    m_egg->setAnchorPoint(engine::Point(0.5f, 0));
    m_egg->setTag(kEggTag);
    const float high = m_picture ? m_picture->getContentSize().height : 0;
    // A picture 60 high gives 30 + 130 = 160; from 80 upwards the height stays at 170.
    m_egg->setPosition(m_rest + engine::Point(0, std::min(170.0f, high / 2 + 130)));
    m_egg->setOpacity(0);
    addChild(m_egg);
    if (plusSum > 0) {
        const engine::Size egg = m_egg->getContentSize();
        m_eggBadge = pictureOrEmpty("add_egg.png");
        m_eggBadge->setPosition(engine::Point(egg.width * 0.75f, egg.height * 0.75f));
        m_eggBadge->setScale(0.7f);
        m_eggBadge->setTag(kEggTag);
        m_eggBadge->setOpacity(0);
        m_egg->addChild(m_eggBadge);
        // The badge moves with the egg as its child but needs a fade of its own, timed like the
        // egg's.
        m_eggBadge->runAction(engine::Sequence::create(
            {engine::Delay::create(kDropDelay), engine::FadeIn::create(0.2f)}));
    }
    m_egg->runAction(engine::Sequence::create(
        {engine::Delay::create(kDropDelay), engine::FadeIn::create(0.2f),
         engine::MoveBy::create(0.3f, engine::Point(0, -50)),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZyEnemyNode::eggLanded))}));
    // Ticks from now on, but eggBob does nothing until the egg has landed, so the two moves do not
    // mix.
    schedule(static_cast<engine::TickSelector>(&ZyEnemyNode::eggBob), kEggBobInterval);
}

void ZyEnemyNode::eggBob(float) {
    if (!m_egg || !m_eggLanded) return;
    auto bob = [](float dy) {
        return engine::Ease::create(engine::EaseKind::BackInOut,
                                    engine::MoveBy::create(0.8f, engine::Point(0, dy)));
    };
    // Ten down and ten up cancel out, so repeated bobs do not carry the egg away. The tag lets
    // flyEgg stop them.
    engine::Action* action = engine::Sequence::create({bob(-10), bob(10)});
    action->setTag(kEggBobTag);
    m_egg->runAction(action);
}

void ZyEnemyNode::eggLanded() {
    m_eggLanded = true;
    // Makes up for a collection that was asked for while the egg was still falling.
    if (m_eggCollectPending) flyEgg();
}

void ZyEnemyNode::collectEggNotify() {
    // Ends the bobbing for both paths below, the flight now and the one left to eggLanded.
    unschedule(static_cast<engine::TickSelector>(&ZyEnemyNode::eggBob));
    if (!m_egg) return;
    // An egg still coming down is picked up once it has landed.
    if (!m_eggLanded) {
        m_eggCollectPending = true;
        return;
    }
    flyEgg();
}

void ZyEnemyNode::flyEgg() {
    m_eggCollectPending = false;
    // A bob still running would go on moving the egg against the flight.
    m_egg->stopActionByTag(kEggBobTag);
    // MoveTo works in the space of the egg's parent, which is this node, so the target is
    // converted into it.
    const engine::Point target = convertToNodeSpace(ZyGetScreenPoint(180, -40, 6));
    m_egg->runAction(engine::Sequence::create(
        {engine::RotateBy::create(0.1f, 20), engine::RotateBy::create(0.1f, -20),
         engine::RotateBy::create(0.1f, -20), engine::RotateBy::create(0.1f, 20),
         engine::Parallel::create({engine::MoveTo::create(0.6f, target),
                                   engine::RotateBy::create(0.6f, 360),
                                   engine::ScaleTo::create(0.6f, 0.4f)}),
         engine::FadeOut::create(0.01f)}));
    // Four turns of 0.1 s and the 0.6 s flight make 1.0 s, the badge's delay, so badge and egg
    // vanish together.
    if (m_eggBadge)
        m_eggBadge->runAction(engine::Sequence::create(
            {engine::Delay::create(1.0f), engine::FadeOut::create(0.01f)}));
}

void ZyEnemyNode::startAttackNotify() {
    // The tint reaches the picture through setColor. Its four steps of 0.05 s last as long as the
    // lunge below takes to grow.
    runAction(engine::Sequence::create(
        {engine::TintTo::create(kFlashTime, kYellow.r, kYellow.g, kYellow.b),
         engine::TintTo::create(kFlashTime, 255, 255, 255),
         engine::TintTo::create(kFlashTime, kYellow.r, kYellow.g, kYellow.b),
         engine::TintTo::create(kFlashTime, 255, 255, 255)}));
    if (!m_picture) return;
    // Goes out by a relative move but returns to m_rest itself, so a shake during the lunge leaves
    // no lasting offset.
    m_picture->runAction(engine::Sequence::create(
        {engine::Parallel::create({engine::ScaleTo::create(0.2f, 1.2f),
                                   engine::MoveBy::create(0.2f, engine::Point(0, -40))}),
         engine::Delay::create(0.1f),
         engine::Parallel::create(
             {engine::ScaleTo::create(0.01f, 1.0f), engine::MoveTo::create(0.05f, m_rest)})}));
}

void ZyEnemyNode::attackedNotify(ZySkillEffect* effect, const char* name) {
    if (!effect) return;
    const engine::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    ZySprite* icon = nullptr;
    bool withLabel = true;
    bool labelShown = true;
    engine::Point labelAt;
    auto blinking = [](ZySprite* sprite, float seconds) {
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeIn::create(seconds), engine::FadeOut::create(seconds)})));
        return sprite;
    };
    switch (effect->getSkillEffectType()) {
    case kSkillEffectTypeAddActionTime:
        icon = blinking(pictureOrEmpty("skill_TypeAddActionTime.png"), 1.0f);
        icon->setPosition(engine::Point(w / 2 - 55, 100));
        // The label is hidden, not left out, because removeEffectNotify takes a mark down only
        // when it has both icon and label.
        labelShown = false;
        break;
    case kSkillEffectTypeRuinDefend:
        icon = pictureOrEmpty("skill_TypeRuinDefend.png");
        icon->setPosition(engine::Point(w / 2 + 40, 80));
        labelAt = engine::Point(w / 2 + 50, 80);
        break;
    case kSkillEffectTypePoision:
        icon = pictureOrEmpty("skill_TypePoision.png");
        icon->setPosition(engine::Point(w / 2 - 40, 80));
        labelShown = false;
        break;
    case kSkillEffectTypeStagnate:
    case kSkillEffectTypeHPAttackUp:
        if (name && *name) showBubble(name);
        // These two show only the name and leave no mark to remove later.
        withLabel = false;
        break;
    case kSkillEffectTypeStorageCapacity:
        // A charge replayed onto a new node has no name to show.
        if (name && *name) showBubble(name);
        icon = blinking(pictureOrEmpty("PetModelskill_StorageCapacity.png"), 0.5f);
        if (m_actionLabel) {
            const engine::Point counter = m_actionLabel->getPosition();
            // Placed by the wait counter, 40 to its left and 27 below, with the turn count 20 to
            // the right of the icon.
            icon->setPosition(counter - engine::Point(40, 27));
            labelAt = counter - engine::Point(20, 27);
        } else {
            icon->setPosition(engine::Point(w / 2 + 40, h - 20));
            labelAt = engine::Point(w / 2 + 60, h - 20);
        }
        break;
    default: return;
    }
    ZyLabel* label =
        withLabel ? ZyLabel::create(ZySafeFormat("%d", effect->getEffectTime()), "JLinXin.ttf", 22)
                  : nullptr;
    if (label) {
        label->setAnchorPoint(engine::Point(0, 0.5f));
        label->setColor(kYellow);
        label->setPosition(labelAt);
        label->setVisible(labelShown);
        addChild(label, kMarkZOrder);
    }
    if (icon) addChild(icon, kMarkZOrder);
    if (!icon && !label) return;
    // Filed under the effect object itself, so removal has to be notified with the same one.
    m_marks->set(effect, icon, label);
}

void ZyEnemyNode::showBubble(const char* name) {
    ZySprite* bubble = pictureOrEmpty("skillDesLableBg.png");
    const engine::Size size = getContentSize();
    bubble->setPosition(engine::Point(size.width / 2, size.height / 2));
    // The name fades with its bubble: opacity does not pass to children.
    auto fades = [](engine::Node* node) {
        // Bubble and text run the same 1.8 s in step, and each removes itself at the end.
        node->runAction(engine::Sequence::create(
            {engine::FadeIn::create(0.5f), engine::Delay::create(0.8f),
             engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
    };
    if (ZyLabel* text = ZyLabel::create(name, "JLinXin.ttf", 22)) {
        const engine::Size inner = bubble->getContentSize();
        text->setColor(kYellow);
        text->setPosition(engine::Point(inner.width / 2, inner.height / 2));
        text->setOpacity(0);
        bubble->addChild(text);
        fades(text);
    }
    bubble->setOpacity(0);
    addChild(bubble, kMarkZOrder);
    fades(bubble);
}

void ZyEnemyNode::removeEffectNotify(ZySkillEffect* effect) {
    const ZySkillMarks::Mark mark = m_marks->find(effect);
    // Also the way out for effects that never had a mark.
    if (!mark.icon || !mark.label) return;
    mark.icon->stopAllActions();
    mark.icon->removeFromParent();
    mark.label->removeFromParent();
    m_marks->forget(effect);
}

void ZyEnemyNode::setColor(const engine::Color3& color) {
    m_color = color;
    // Only the picture takes the colour, so the attack flash leaves the bar and the counter alone.
    if (m_picture) m_picture->setColor(color);
}

void ZyEnemyNode::setOpacity(uint8_t opacity) {
    // Once the unit has no HP its opacity can only fall. A fade-in still running from the floor's
    // arrival cannot bring back a dying enemy, and a unit already dead when its floor is shown
    // stays invisible.
    if (m_unit->getCurrentHP() < 1 && opacity > m_opacity) return;
    m_opacity = opacity;
    if (m_picture) m_picture->setOpacity(opacity);
    if (m_actionLabel) m_actionLabel->setOpacity(opacity);
    if (m_bloodBar) m_bloodBar->setOpacity(opacity);
    if (m_actionIcon) m_actionIcon->setOpacity(opacity);
}

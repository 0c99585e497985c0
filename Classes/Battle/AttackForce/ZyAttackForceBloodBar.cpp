// The team's HP bar, its hit and heal effects and its low-HP alarm.
#include "Battle/AttackForce/ZyAttackForceBloodBar.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/UI/ZySprite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/effects/ProgressTimer.h"

// Shows the team's HP as two stacked bars with a number, and plays the effects, sounds and alarm
// that go with a change. cutHP and restoreHP are the two ways to change the value: each works out
// the old and new share from m_shown, stores the new HP at once, and lets the bars and number
// catch up through actions. m_low remembers whether the low-HP state is on, so the shine and the
// looping alarm start and stop only when the state changes. The green plus number is run
// separately through setHPPlus, showHPPlus and hideHPPlus and does not alter the HP.
const char* const ZyAttackForceBloodBar::kHitSound = "HPDown.wav";
const char* const ZyAttackForceBloodBar::kHealSound = "HPUp.wav";
const char* const ZyAttackForceBloodBar::kAlarmSound = "HPAlert.wav";

namespace {

// A missing picture leaves an empty sprite in its place, so the bar still runs its actions.
engine::Sprite* pictureOrEmpty(const char* file) {
    if (ZySprite* sprite = ZySprite::create(file)) return sprite;
    return ZySprite::create();
}

engine::ProgressTimer* barOf(const char* file) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(pictureOrEmpty(file));
    bar->setType(engine::ProgressTimerType::Bar);
    // With the midpoint at the left edge and change along x only, the bar empties from right to
    // left.
    bar->setMidpoint(engine::Point(0, 0.5f));
    bar->setBarChangeRate(engine::Point(1, 0));
    bar->setPercentage(100);
    return bar;
}

void standOnTheBar(engine::Node* part) {
    part->setAnchorPoint(engine::Point(0.5f, 0));
    part->setPosition(ZyGetScreenPoint(0, -7, kZyAlignmentBottom));
}

}  // namespace

ZyAttackForceBloodBar* ZyAttackForceBloodBar::create(int maxHP) {
    auto* bar = new ZyAttackForceBloodBar();
    return engine::finishCreate(bar, bar->initWithHP(maxHP));
}

bool ZyAttackForceBloodBar::initWithHP(int maxHP) {
    if (!engine::Node::init()) return false;
    m_max = maxHP;
    m_shown = maxHP;
    m_background = pictureOrEmpty("team_blood_bg.png");
    m_slowBar = barOf("team_blood2.png");
    m_fastBar = barOf("team_blood.png");
    m_border = pictureOrEmpty("team_blood_border.png");
    // These share one z-order, so the order of adding decides the stacking: the fast bar covers
    // the slow one, which shows only where it is longer.
    for (engine::Node* part :
         {static_cast<engine::Node*>(m_background), static_cast<engine::Node*>(m_slowBar),
          static_cast<engine::Node*>(m_fastBar)}) {
        standOnTheBar(part);
        addChild(part);
    }
    standOnTheBar(m_border);
    addChild(m_border, 1);

    m_hpLabel = ZyBlinkNumberLabel::create("bloodnum.fnt");
    // The maximum is fixed into the format, giving "%d/1200" for 1200, so later updates pass only
    // the current HP. The format is set before the first number.
    m_hpLabel->setFormateString("%d/" + std::to_string(maxHP));
    m_hpLabel->setScale(0.8f);
    m_hpLabel->setAnchorPoint(engine::Point(1, 0));
    m_hpLabel->setPosition(ZyGetScreenPoint(-20, 0, kZyAlignmentBottomRight));
    m_hpLabel->setNumber(maxHP);
    addChild(m_hpLabel, 5);

    m_shine = pictureOrEmpty("team_blood_shinning.png");
    m_shine->setPosition(ZyGetScreenPoint(0, 13, kZyAlignmentBottom));
    m_shine->setOpacity(0);
    addChild(m_shine, 2);

    m_plusLabel = ZyBlinkNumberLabel::createWithType(kBlinkNumberGreen);
    m_plusLabel->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_plusLabel->setPosition(ZyGetScreenPoint(0, 20, kZyAlignmentBottom));
    m_plusLabel->setOpacity(0);
    addChild(m_plusLabel, 5);

    ZySprite* heal = ZySprite::create();
    // One sprite serves every heal and waits hidden in between, whereas each hit makes its own.
    heal->setPosition(engine::Point(0, 10), kZyAlignmentBottom);
    heal->setVisible(false);
    m_healEffect = heal;
    addChild(m_healEffect, 0);
    return true;
}

// The low state follows the state itself, not the ratio last shown: a bar resting at exactly
// 30 % would otherwise keep the alarm looping above it, or never start it below.
// A team of malformed cards can have a maximum of 0: it counts as empty, never as a division.
float ZyAttackForceBloodBar::share(int hp) const {
    return m_max > 0 ? static_cast<float>(hp) / static_cast<float>(m_max) : 0.0f;
}

void ZyAttackForceBloodBar::playHitEffect() {
    engine::Animate* hit = ZyEffectManager::sharedInstance()->getAnimation(kEffectbeInJuredEffect);
    // Tested before the sprite is made, since without an animation nothing would run the
    // RemoveSelf that takes it away.
    if (!hit) return;
    ZySprite* sprite = ZySprite::create();
    sprite->setPosition(ZyGetScreenPoint(0, 20, kZyAlignmentBottom));
    sprite->setScale(1.5f);
    addChild(sprite, kHitEffectZOrder);
    sprite->runAction(engine::Sequence::create({hit, engine::RemoveSelf::create()}));
}

void ZyAttackForceBloodBar::showLoss(int loss) {
    ZyBlinkNumberLabel* number = ZyBlinkNumberLabel::create("rednum.fnt");
    number->setAnchorPoint(engine::Point(0.5f, 0.5f));
    number->setNumber(loss);
    number->setPosition(ZyGetScreenPoint(0, 20, kZyAlignmentBottom));
    addChild(number, kLossZOrder);
    // The number swells and shrinks for 0.3 s, rises and fades for 0.4 s, then removes itself, so
    // quick hits can overlap.
    number->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 2.0f), engine::ScaleTo::create(0.2f, 1.0f),
         engine::Parallel::create(
             {engine::MoveBy::create(0.4f, {0, 50}), engine::FadeOut::create(0.4f)}),
         engine::RemoveSelf::create()}));
}

void ZyAttackForceBloodBar::cutHP(int hp) {
    // An unchanged value makes no effect, sound or number.
    if (hp == m_shown) return;
    // Taken before m_shown is overwritten, as the bars start from it. With a maximum of 1000,
    // going from 800 to 250 gives 80 and a share of 0.25: the loss is -550 and both bars run from
    // 80 to 25.
    float before = share(m_shown) * 100;
    float after = share(hp);
    playHitEffect();
    // Taken in 64 bits: the loss from one end of the int range to the other fits no int.
    const int64_t loss = hp < m_shown ? static_cast<int64_t>(hp) - m_shown : 0;
    // The loss is zero or negative. A fall from the largest int to the smallest is -4294967295 and
    // is held at -2147483648. If hp is above the shown value the loss is 0 and no number appears,
    // though the bars still move.
    m_lastLoss = static_cast<int>(std::max<int64_t>(loss, std::numeric_limits<int>::min()));
    if (m_lastLoss < 0) showLoss(m_lastLoss);
    m_shown = hp;
    m_hpLabel->runAction(ZyNumberBlink::create(kCountTime, hp));
    // A run still under way is dropped, so two actions do not drive the same bar; the new one
    // starts from the previous target, not from where the bar had got to.
    m_fastBar->stopAllActions();
    m_fastBar->runAction(engine::ProgressFromTo::create(kFastCutTime, before, after * 100));
    m_slowBar->stopAllActions();
    m_slowBar->runAction(engine::ProgressFromTo::create(kSlowCutTime, before, after * 100));
    ZySoundManager::sharedInstance()->playEffect(kHitSound);
    // Further hits while already low do not restart the shine or the alarm.
    if (!m_low && after < kLowShare) {
        m_low = true;
        m_shine->stopAllActions();
        m_shine->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f)})));
        // The returned id is kept so that stopAlarm can end this loop; 0 stands for no alarm
        // playing.
        if (m_alarm == 0) m_alarm = ZySoundManager::sharedInstance()->playEffect(kAlarmSound, true);
    }
}

void ZyAttackForceBloodBar::restoreHP(int hp) {
    float before = share(m_shown) * 100;
    float after = share(hp);
    m_shown = hp;
    // Entering needs a share strictly below the limit and leaving one strictly above it, so
    // exactly at the limit the state stays as it was.
    if (m_low && after > kLowShare) {
        m_low = false;
        m_shine->stopAllActions();
        // Stopping the loop can leave the shine half faded in, so it is put out by hand.
        m_shine->setOpacity(0);
        stopAlarm();
    }
    // This also drops the Hide at the end of an interrupted run, which is why visibility is set
    // afresh below, whether or not there is an animation.
    m_healEffect->stopAllActions();
    m_healEffect->setVisible(true);
    engine::Animate* heal = m_healAnimation
                                ? ZyEffectManager::sharedInstance()->getAnimation(kEffectAddBlood)
                                : nullptr;
    // The flag skips one animation at most: a call that finds it false goes without and turns it
    // on for the next.
    m_healAnimation = true;
    if (heal)
        m_healEffect->runAction(engine::Sequence::create({heal, engine::Hide::create()}));
    else
        m_healEffect->setVisible(false);
    m_hpLabel->runAction(ZyNumberBlink::create(kCountTime, hp));
    m_slowBar->stopAllActions();
    // The slow bar jumps to the goal and the fast one climbs over it. Healing from 250 to 400 of
    // 1000 sets the slow bar to 40 while the fast bar runs from 25 to 40.
    m_slowBar->setPercentage(after * 100);
    m_fastBar->stopAllActions();
    m_fastBar->runAction(engine::ProgressFromTo::create(kFastRestoreTime, before, after * 100));
    ZySoundManager::sharedInstance()->playEffect(kHealSound);
}

void ZyAttackForceBloodBar::setHPPlus(int amount) {
    m_plus = amount;
    m_plusLabel->setOpacity(255);
    // The count takes 0.5 s, as long as the swelling and shrinking beside it.
    m_plusLabel->runAction(ZyNumberBlink::create(0.5f, amount));
    m_plusLabel->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.25f, 2.0f), engine::ScaleTo::create(0.25f, 1.0f)}));
}

void ZyAttackForceBloodBar::showHPPlus(int amount) {
    m_plus = amount;
    // Unlike setHPPlus, this stops whatever the label is running, including a fade begun by
    // hideHPPlus, and sets the number at once.
    m_plusLabel->stopAllActions();
    m_plusLabel->setOpacity(255);
    m_plusLabel->setNumber(amount);
    m_plusLabel->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.25f, 2.0f), engine::ScaleTo::create(0.25f, 1.0f)}));
}

void ZyAttackForceBloodBar::hideHPPlus() {
    // The stored amount is gone immediately, but the label stays for 0.5 s, fades for 0.2 s and is
    // reset to 0 only after that, so the 0 is not seen.
    m_plus = 0;
    m_plusLabel->runAction(engine::Sequence::create(
        {engine::Delay::create(0.5f), engine::FadeOut::create(0.2f),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZyAttackForceBloodBar::clearHPPlus))}));
}

void ZyAttackForceBloodBar::clearHPPlus() { m_plusLabel->setNumber(0); }

void ZyAttackForceBloodBar::stopAlarm() {
    // Makes repeated calls harmless: both restoreHP and onExit come here, whether or not an alarm
    // is playing.
    if (m_alarm == 0) return;
    ZySoundManager::sharedInstance()->stopEffect(m_alarm);
    m_alarm = 0;
}

void ZyAttackForceBloodBar::setColor(const engine::Color3& color) {
    // The labels, the shine and the heal effect keep their own colours. getColor reads the fast
    // bar, which is among the parts painted here.
    for (engine::Colorable* part :
         {static_cast<engine::Colorable*>(m_fastBar), static_cast<engine::Colorable*>(m_slowBar),
          static_cast<engine::Colorable*>(m_background), static_cast<engine::Colorable*>(m_border)})
        part->setColor(color);
}

const engine::Color3& ZyAttackForceBloodBar::getColor() const { return m_fastBar->getColor(); }

void ZyAttackForceBloodBar::onExit() {
    // The alarm loops in the sound manager, not in this node, so it would go on sounding after the
    // bar had left the scene.
    stopAlarm();
    engine::Node::onExit();
}

// The team's HP bar and its low-HP alarm.
#include "Battle/AttackForce/ZyAttackForceBloodBar.h"

#include <string>

#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

const char* const ZyAttackForceBloodBar::kHitSound = "HPDown.wav";
const char* const ZyAttackForceBloodBar::kHealSound = "HPUp.wav";
const char* const ZyAttackForceBloodBar::kAlarmSound = "HPAlert.wav";

ZyAttackForceBloodBar* ZyAttackForceBloodBar::create(int maxHP) {
    auto* bar = new ZyAttackForceBloodBar();
    return engine::finishCreate(bar, bar->initWithHP(maxHP));
}

bool ZyAttackForceBloodBar::initWithHP(int maxHP) {
    if (!engine::Node::init()) return false;
    m_max = maxHP;
    m_shown = maxHP;
    m_hpLabel = ZyBlinkNumberLabel::create("bloodnum.fnt");
    m_hpLabel->setFormateString("%d/" + std::to_string(maxHP));
    m_hpLabel->setScale(0.8f);
    m_hpLabel->setAnchorPoint(engine::Point(1, 0));
    m_hpLabel->setPosition(ZyGetScreenPoint(-20, 0, 2));
    m_hpLabel->setNumber(maxHP);
    addChild(m_hpLabel, 5);
    m_plusLabel = ZyBlinkNumberLabel::createWithType(kBlinkNumberGreen);
    m_plusLabel->setPosition(ZyGetScreenPoint(0, 20, 1));
    m_plusLabel->setOpacity(0);
    addChild(m_plusLabel, 5);
    return true;
}

// The low state follows the state itself, not the ratio last shown: a bar resting at exactly
// 30 % would otherwise keep the alarm looping above it, or never start it below.
// A team of malformed cards can have a maximum of 0: it counts as empty, never as a division.
float ZyAttackForceBloodBar::share(int hp) const {
    return m_max > 0 ? static_cast<float>(hp) / static_cast<float>(m_max) : 0.0f;
}

void ZyAttackForceBloodBar::cutHP(int hp) {
    if (hp == m_shown) return;
    float after = share(hp);
    m_lastLoss = hp < m_shown ? hp - m_shown : 0;
    m_shown = hp;
    m_hpLabel->runAction(ZyNumberBlink::create(0.5f, hp));
    ZySoundManager::sharedInstance()->playEffect(kHitSound);
    if (!m_low && after < kLowShare) {
        m_low = true;
        if (m_alarm == 0) m_alarm = ZySoundManager::sharedInstance()->playEffect(kAlarmSound, true);
    }
}

void ZyAttackForceBloodBar::restoreHP(int hp) {
    float after = share(hp);
    m_shown = hp;
    m_hpLabel->runAction(ZyNumberBlink::create(0.5f, hp));
    if (m_low && after > kLowShare) {
        m_low = false;
        stopAlarm();
    }
    ZySoundManager::sharedInstance()->playEffect(kHealSound);
}

void ZyAttackForceBloodBar::setHPPlus(int amount) {
    m_plus = amount;
    m_plusLabel->setOpacity(255);
    m_plusLabel->runAction(ZyNumberBlink::create(0.5f, amount));
    m_plusLabel->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.25f, 2.0f), engine::ScaleTo::create(0.25f, 1.0f)}));
}

void ZyAttackForceBloodBar::showHPPlus(int amount) {
    m_plus = amount;
    m_plusLabel->stopAllActions();
    m_plusLabel->setOpacity(255);
    m_plusLabel->setNumber(amount);
    m_plusLabel->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.25f, 2.0f), engine::ScaleTo::create(0.25f, 1.0f)}));
}

void ZyAttackForceBloodBar::hideHPPlus() {
    m_plus = 0;
    m_plusLabel->runAction(engine::Sequence::create(
        {engine::Delay::create(0.5f), engine::FadeOut::create(0.2f),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZyAttackForceBloodBar::clearHPPlus))}));
}

void ZyAttackForceBloodBar::clearHPPlus() { m_plusLabel->setNumber(0); }

void ZyAttackForceBloodBar::stopAlarm() {
    if (m_alarm == 0) return;
    ZySoundManager::sharedInstance()->stopEffect(m_alarm);
    m_alarm = 0;
}

void ZyAttackForceBloodBar::onExit() {
    stopAlarm();
    engine::Node::onExit();
}

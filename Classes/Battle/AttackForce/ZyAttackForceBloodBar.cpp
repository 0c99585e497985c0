// The team's HP bar and its low-HP alarm.
#include "Battle/AttackForce/ZyAttackForceBloodBar.h"

#include "Global/Manager/ZySoundManager.h"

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
    ZySoundManager::sharedInstance()->playEffect(kHitSound);
    if (!m_low && after < kLowShare) {
        m_low = true;
        if (m_alarm == 0) m_alarm = ZySoundManager::sharedInstance()->playEffect(kAlarmSound, true);
    }
}

void ZyAttackForceBloodBar::restoreHP(int hp) {
    float after = share(hp);
    m_shown = hp;
    if (m_low && after > kLowShare) {
        m_low = false;
        stopAlarm();
    }
    ZySoundManager::sharedInstance()->playEffect(kHealSound);
}

void ZyAttackForceBloodBar::stopAlarm() {
    if (m_alarm == 0) return;
    ZySoundManager::sharedInstance()->stopEffect(m_alarm);
    m_alarm = 0;
}

void ZyAttackForceBloodBar::onExit() {
    stopAlarm();
    engine::Node::onExit();
}

// The team's HP bar: the shown HP, the heal preview, the hit and heal sounds and the low-HP alarm.
#pragma once

#include "Battle/AttackForce/ZyBlinkNumberLabel.h"
#include "engine/scene/Node.h"

class ZyAttackForceBloodBar : public engine::Node {
public:
    static constexpr float kLowShare = 0.3f;
    static const char* const kHitSound;
    static const char* const kHealSound;
    static const char* const kAlarmSound;

    static ZyAttackForceBloodBar* create(int maxHP);

    // A hit: the HP shown drops (or rises) to `hp`; below 30 % the looping alarm starts.
    void cutHP(int hp);
    // A heal: back above 30 % the alarm stops.
    void restoreHP(int hp);
    // The heal preview: counts to the amount, shows it at once, or goes after 0.5 s.
    void setHPPlus(int amount);
    void showHPPlus(int amount);
    void hideHPPlus();
    // "HP/max", counting to the HP shown.
    ZyBlinkNumberLabel* getHPLabel() const { return m_hpLabel; }
    ZyBlinkNumberLabel* getHPPlusLabel() const { return m_plusLabel; }

    int getShownHP() const { return m_shown; }
    int getMaxHP() const { return m_max; }
    int getHPPlus() const { return m_plus; }
    bool isLowHP() const { return m_low; }
    unsigned getAlarmId() const { return m_alarm; }
    // The red number of the last hit; 0 after a hit that did not lower the HP.
    int getLastLoss() const { return m_lastLoss; }

    // Leaving the screen (victory, give-up, exit) ends the alarm with it.
    void onExit() override;

private:
    ZyAttackForceBloodBar() = default;
    bool initWithHP(int maxHP);
    float share(int hp) const;
    void stopAlarm();
    void clearHPPlus();

    int m_max = 0;
    int m_shown = 0;
    int m_plus = 0;
    int m_lastLoss = 0;
    bool m_low = false;
    unsigned m_alarm = 0;
    ZyBlinkNumberLabel* m_hpLabel = nullptr;
    ZyBlinkNumberLabel* m_plusLabel = nullptr;
};

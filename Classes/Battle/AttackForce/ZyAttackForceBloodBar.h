// The team's HP bar: two progress bars, the shown HP, the heal preview, the hit and heal effects
// and sounds, and the low-HP shine with its alarm.
#pragma once

#include "Battle/AttackForce/ZyBlinkNumberLabel.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Node.h"

namespace engine {
class ProgressTimer;
class Sprite;
}  // namespace engine

class ZyAttackForceBloodBar : public engine::Node, public engine::Colorable {
public:
    static constexpr float kLowShare = 0.3f;
    static constexpr float kFastCutTime = 0.2f;
    static constexpr float kSlowCutTime = 1.0f;
    static constexpr float kFastRestoreTime = 0.4f;
    static constexpr float kCountTime = 0.5f;
    static const char* const kHitSound;
    static const char* const kHealSound;
    static const char* const kAlarmSound;
    static const int kHitEffectZOrder = 1;
    static const int kLossZOrder = 5;

    static ZyAttackForceBloodBar* create(int maxHP);

    // A hit: the HP shown drops (or rises) to `hp`; below 30 % the shine and the looping alarm
    // start.
    void cutHP(int hp);
    // A heal: back above 30 % the shine and the alarm stop.
    void restoreHP(int hp);
    // The heal preview: counts to the amount, shows it at once, or goes after 0.5 s.
    void setHPPlus(int amount);
    void showHPPlus(int amount);
    void hideHPPlus();
    // Off: the next restore shows no heal animation (a skill that costs HP), then it is on again.
    void setHealAnimation(bool on) { m_healAnimation = on; }
    bool isHealAnimation() const { return m_healAnimation; }

    // "HP/max", counting to the HP shown.
    ZyBlinkNumberLabel* getHPLabel() const { return m_hpLabel; }
    ZyBlinkNumberLabel* getHPPlusLabel() const { return m_plusLabel; }
    // The fast bar follows a hit in 0.2 s, the slow one behind it in 1.0 s.
    engine::ProgressTimer* getFastBar() const { return m_fastBar; }
    engine::ProgressTimer* getSlowBar() const { return m_slowBar; }
    engine::Sprite* getShine() const { return m_shine; }
    engine::Sprite* getHealEffect() const { return m_healEffect; }

    int getShownHP() const { return m_shown; }
    int getMaxHP() const { return m_max; }
    int getHPPlus() const { return m_plus; }
    bool isLowHP() const { return m_low; }
    unsigned getAlarmId() const { return m_alarm; }
    // The red number of the last hit; 0 after a hit that did not lower the HP.
    int getLastLoss() const { return m_lastLoss; }

    void setColor(const engine::Color3& color) override;
    const engine::Color3& getColor() const override;
    void setOpacity(uint8_t) override {}
    uint8_t getOpacity() const override { return 255; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

    // Leaving the screen (victory, give-up, exit) ends the alarm with it.
    void onExit() override;

private:
    ZyAttackForceBloodBar() = default;
    bool initWithHP(int maxHP);
    float share(int hp) const;
    void stopAlarm();
    void clearHPPlus();
    void playHitEffect();
    void showLoss(int loss);

    int m_max = 0;
    int m_shown = 0;
    int m_plus = 0;
    int m_lastLoss = 0;
    bool m_low = false;
    bool m_healAnimation = true;
    unsigned m_alarm = 0;
    engine::ProgressTimer* m_fastBar = nullptr;
    engine::ProgressTimer* m_slowBar = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_border = nullptr;
    engine::Sprite* m_shine = nullptr;
    engine::Sprite* m_healEffect = nullptr;
    ZyBlinkNumberLabel* m_hpLabel = nullptr;
    ZyBlinkNumberLabel* m_plusLabel = nullptr;
};

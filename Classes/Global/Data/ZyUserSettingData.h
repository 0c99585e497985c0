// The user's switches and the drag time, kept in memory and stored in "UserSetting".
#pragma once

#include "engine/base/Object.h"

class ZyUserSettingData : public engine::Object {
public:
    static ZyUserSettingData* create();

    float getBaseMoveTime() const { return m_baseMoveTime; }
    float getMoveTimeBonus() const { return m_moveTimeBonus; }
    // The battle sets the sum of the move-time bonuses in force; it is not stored.
    void setMoveTimeBonus(float seconds) { m_moveTimeBonus = seconds; }

    bool isBGMEnable() const { return m_bgmEnable; }
    bool isEffectEnable() const { return m_effectEnable; }
    bool isStoryEnable() const { return m_storyEnable; }
    void setBGMEnable(bool on);
    void setEffectEnable(bool on);
    void setStoryEnable(bool on);

protected:
    bool init();

private:
    float m_baseMoveTime = 4.5f;
    float m_moveTimeBonus = 0.0f;
    bool m_bgmEnable = true;
    bool m_effectEnable = true;
    bool m_storyEnable = false;
};

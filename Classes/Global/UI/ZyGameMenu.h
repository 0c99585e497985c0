// The game menu bar and the stats tip board (stand-ins: what the navigation controller and the
// screen stack's fan-outs call).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the game menu (head bar, countdown, bottom strip of buttons, badges); the
// fan-outs call its two refreshes, which the stand-in only counts.
class ZyGameMenu : public ZyLayer {
public:
    static ZyGameMenu* create() {
        auto* menu = new ZyGameMenu();
        return engine::finishCreate(menu, menu->init());
    }
    // Badges of a GameMenuNotificationType (0..4).
    void updateNotifications(int type) {
        ++m_notificationCalls;
        m_lastNotificationType = type;
    }
    void updateHeadInfo() { ++m_headInfoCalls; }
    int notificationCalls() const { return m_notificationCalls; }
    int lastNotificationType() const { return m_lastNotificationType; }
    int headInfoCalls() const { return m_headInfoCalls; }

protected:
    ZyGameMenu() = default;

private:
    int m_notificationCalls = 0;
    int m_lastNotificationType = -1;
    int m_headInfoCalls = 0;
};

// FIXME: replaced by the stats tip board of the head bar.
class ZyTipsLayer : public ZyLayer {
public:
    static ZyTipsLayer* create() {
        auto* tips = new ZyTipsLayer();
        return engine::finishCreate(tips, tips->init());
    }

protected:
    ZyTipsLayer() = default;
};

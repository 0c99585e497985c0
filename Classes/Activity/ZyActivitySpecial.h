// The welfare page (stand-in).
#pragma once

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the welfare page with its three daily-gift badges.
class ZyActivitySpecial : public ZyLayer, public ZyFanOutScreen {
public:
    static ZyActivitySpecial* create() {
        auto* layer = new ZyActivitySpecial();
        return engine::finishCreate(layer, layer->init());
    }
    // Refreshes the three badges; the stand-in counts the calls.
    void updateNotification() { ++m_notifications; }
    int notificationCount() const { return m_notifications; }
    void fanOutNotification(int type) override {
        if (type == 2) updateNotification();
    }

private:
    int m_notifications = 0;

protected:
    ZyActivitySpecial() = default;
};

// The summoning box (stand-in).
#pragma once

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the summoning box with its carousel and badge.
class ZyTreasureBox : public ZyLayer, public ZyFanOutScreen {
public:
    static ZyTreasureBox* create() {
        auto* layer = new ZyTreasureBox();
        return engine::finishCreate(layer, layer->init());
    }
    // Refreshes the help-point badge; the stand-in counts the calls.
    void updateNotification() { ++m_notifications; }
    int notificationCount() const { return m_notifications; }
    void fanOutNotification(int type) override {
        if (type == 1) updateNotification();
    }

private:
    int m_notifications = 0;

protected:
    ZyTreasureBox() = default;
};

// The social hub (stand-in).
#pragma once

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the social hub with its friend-application and mail badges.
class ZyMail : public ZyLayer, public ZyFanOutScreen {
public:
    static ZyMail* create() {
        auto* layer = new ZyMail();
        return engine::finishCreate(layer, layer->init());
    }
    // Refreshes the two badges; the stand-in counts the calls.
    void updateNotification() { ++m_notifications; }
    int notificationCount() const { return m_notifications; }
    void fanOutNotification(int type) override {
        if (type == 0) updateNotification();
    }

private:
    int m_notifications = 0;

protected:
    ZyMail() = default;
};

// The social hub (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the social hub with its friend-application and mail badges.
class ZyMail : public ZyLayer {
public:
    static ZyMail* create() {
        auto* layer = new ZyMail();
        return engine::finishCreate(layer, layer->init());
    }
    // Refreshes the two badges; the stand-in counts the calls.
    void updateNotification() { ++m_notifications; }
    int notificationCount() const { return m_notifications; }

private:
    int m_notifications = 0;

protected:
    ZyMail() = default;
};

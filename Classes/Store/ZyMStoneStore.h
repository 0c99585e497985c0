// The magic-stone shop (stand-in: its in-navigation flag).
#pragma once

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the magic-stone shop with its product list, month card and payment.
class ZyMStoneStore : public ZyLayer {
public:
    static ZyMStoneStore* create() {
        auto* store = new ZyMStoneStore();
        return engine::finishCreate(store, store->init());
    }
    // Set by every opener: back and home then take the controller's own way.
    void setInNavigation(bool on) { m_inNavigation = on; }
    bool isInNavigation() const { return m_inNavigation; }
    int handlePopMenuEvent() override { return leave(); }
    int handleHomeMenuEvent() override { return leave(); }

protected:
    ZyMStoneStore() = default;

private:
    int leave() {
        if (m_inNavigation) return 0;
        SceneManager::sharedInstance()->popLayer();
        return 1;
    }
    bool m_inNavigation = false;
};

// The pet sale screen (stand-in: the mark of the home screen's opening).
#pragma once

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the pet sale screen.
class ZySellPets : public ZyLayer {
public:
    static ZySellPets* create() {
        auto* layer = new ZySellPets();
        return engine::finishCreate(layer, layer->init());
    }
    // Set by the home screen: back at the root of its controller returns to it.
    void setOpenedFromHome(bool on) { m_openedFromHome = on; }
    bool isOpenedFromHome() const { return m_openedFromHome; }
    void popOperationInRootLayerNotify() override {
        if (m_openedFromHome) SceneManager::sharedInstance()->goHomeMap(nullptr);
    }

protected:
    ZySellPets() = default;

private:
    bool m_openedFromHome = false;
};

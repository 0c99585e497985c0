// The login screen (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the login screen with its staged loader and channel login.
class ZyLoginScene : public ZyLayer {
public:
    static ZyLoginScene* create() {
        auto* layer = new ZyLoginScene();
        return engine::finishCreate(layer, layer->init());
    }
    // The retry of a failed channel login: does nothing.
    void reTrySDKLogin(engine::Object* /*sender*/) {}

protected:
    ZyLoginScene() = default;
};

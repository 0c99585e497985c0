// The settings screen (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the settings screen with its switches, nickname and account rows.
class ZyUserSetting : public ZyLayer {
public:
    static ZyUserSetting* create() {
        auto* layer = new ZyUserSetting();
        return engine::finishCreate(layer, layer->init());
    }

protected:
    ZyUserSetting() = default;
};

// The activity list screen (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the activity list (timed dungeons and gift lists).
class ZyActivity : public ZyLayer {
public:
    static ZyActivity* create() {
        auto* layer = new ZyActivity();
        return engine::finishCreate(layer, layer->init());
    }

protected:
    ZyActivity() = default;
};

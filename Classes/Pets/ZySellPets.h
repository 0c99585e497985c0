// The pet sale screen (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the pet sale screen.
class ZySellPets : public ZyLayer {
public:
    static ZySellPets* create() {
        auto* layer = new ZySellPets();
        return engine::finishCreate(layer, layer->init());
    }

protected:
    ZySellPets() = default;
};

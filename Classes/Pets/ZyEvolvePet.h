// The evolution target picker (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the pet grid that picks the pet to evolve and leads to the evolution
// screen.
class ZyEvolvePet : public ZyLayer {
public:
    static ZyEvolvePet* create() {
        auto* layer = new ZyEvolvePet();
        return engine::finishCreate(layer, layer->init());
    }

protected:
    ZyEvolvePet() = default;
};

// The reinforcement target picker (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the pet grid that picks the pet to reinforce and leads to the
// reinforcement screen.
class ZyReinforcePet : public ZyLayer {
public:
    static ZyReinforcePet* create() {
        auto* layer = new ZyReinforcePet();
        return engine::finishCreate(layer, layer->init());
    }

protected:
    ZyReinforcePet() = default;
};

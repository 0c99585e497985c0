// The handbook screen (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the handbook's catalogue of every card in the pet grid.
class ZyPetHandBook : public ZyLayer {
public:
    static ZyPetHandBook* create() {
        auto* layer = new ZyPetHandBook();
        return engine::finishCreate(layer, layer->init());
    }

protected:
    ZyPetHandBook() = default;
};

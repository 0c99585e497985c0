// The material store (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the material store with its products and their purchase.
class ZyMaterialStore : public ZyLayer {
public:
    static ZyMaterialStore* create() {
        auto* layer = new ZyMaterialStore();
        return engine::finishCreate(layer, layer->init());
    }

protected:
    ZyMaterialStore() = default;
};

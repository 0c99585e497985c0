// The common store screen (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the common store of the store screens.
class ZyCommonStore : public ZyLayer {
public:
    static ZyCommonStore* create() {
        auto* store = new ZyCommonStore();
        return engine::finishCreate(store, store->init());
    }

protected:
    ZyCommonStore() = default;
};

// The battle screen (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the battle screen; the screen stack only tells it apart from other screens.
class ZyBattleScene : public ZyLayer {
public:
    static ZyBattleScene* create() {
        auto* layer = new ZyBattleScene();
        return engine::finishCreate(layer, layer->init());
    }

protected:
    ZyBattleScene() = default;
};

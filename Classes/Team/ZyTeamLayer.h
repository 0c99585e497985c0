// The team-editing screen (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the team-editing screen.
class ZyTeamLayer : public ZyLayer {
public:
    static ZyTeamLayer* create() {
        auto* layer = new ZyTeamLayer();
        return engine::finishCreate(layer, layer->init());
    }

protected:
    ZyTeamLayer() = default;
};

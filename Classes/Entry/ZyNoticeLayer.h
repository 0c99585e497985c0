// The scrolling notice strip (stand-in: an empty layer).
#pragma once

#include "engine/scene/Layer.h"

// FIXME: replaced by the notice strip that scrolls the server notices from right to left; the
// screen stack only moves it between roots with its actions kept.
class ZyNoticeLayer : public engine::Layer {
public:
    static ZyNoticeLayer* create() {
        auto* strip = new ZyNoticeLayer();
        return engine::finishCreate(strip, strip->init());
    }

protected:
    ZyNoticeLayer() = default;
};

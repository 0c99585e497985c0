// The base of every screen and pop-up (stand-in: the touch swallowing only).
#pragma once

#include "engine/scene/Layer.h"

// FIXME: replaced by the base screen of the screen stack (its sixteen virtuals, the
// swallowing-layer stack and the network overlays); this keeps only the swallow switch, which
// claims every touch at the layer's own priority.
class ZyLayer : public engine::Layer {
public:
    static ZyLayer* create();

    virtual void setSwallowEvent(bool swallow);
    virtual bool isSwallowEvent() const { return m_swallow; }
    bool touchBegan(engine::Touch* touch) override;

protected:
    ZyLayer() = default;

private:
    bool m_swallow = false;
};

// The base screen stand-in: a layer that may swallow every touch.
#include "Global/UI/ZyLayer.h"

ZyLayer* ZyLayer::create() {
    auto* layer = new ZyLayer();
    return engine::finishCreate(layer, layer->init());
}

void ZyLayer::setSwallowEvent(bool swallow) {
    m_swallow = swallow;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchEnabled(swallow);
}

bool ZyLayer::touchBegan(engine::Touch*) { return m_swallow; }

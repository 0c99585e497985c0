// Screens for the screen-stack tests: a rig with the design size set, and a screen that counts
// its hooks.
#pragma once

#include <string>
#include <vector>

#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Touch.h"
#include "engine/test/Rig.h"

namespace testscreen {

// A swallowing screen that records its hooks and answers back with `popAnswer`.
class HookScreen : public ZyLayer {
public:
    static HookScreen* create(bool swallow = true) {
        auto* s = new HookScreen();
        bool ok = s->init();
        if (ok) s->setSwallowEvent(swallow);
        return engine::finishCreate(s, ok);
    }
    void bePopedNotify() override { calls.push_back("poped"); }
    void popOperationInRootLayerNotify() override { calls.push_back("root"); }
    int handlePopMenuEvent() override {
        calls.push_back("back");
        return popAnswer;
    }
    void onEnter() override {
        ++enters;
        ZyLayer::onEnter();
    }
    std::vector<std::string> calls;
    int popAnswer = 0;
    int enters = 0;

protected:
    HookScreen() = default;
};

// The design size of a 640 x 960 window.
inline void useDesignSize() { ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960)); }

// A control beneath the layers under test: counts the touches that reach it.
struct Beneath : engine::Layer {
    int touches = 0;
    static Beneath* create() {
        auto* layer = new Beneath();
        layer->init();
        layer->setTouchEnabled(true);
        layer->setTouchMode(engine::TouchMode::OneByOne);
        layer->autorelease();
        return layer;
    }
    bool touchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
};

}  // namespace testscreen

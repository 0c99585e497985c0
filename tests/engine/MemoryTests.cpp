// Memory: what a closed screen held is freed.
#include <gtest/gtest.h>

#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {
// Runs a scene whose layer has touch, keys, a timer, per-frame updates and five children, then
// replaces it and checks that the rig's count of live objects is back where it was.
struct Busy : Layer {
    static Busy* create() {
        Busy* b = new Busy();
        return finishCreate(b, b->init());
    }
    void tick(float) {}
};

Scene* busyScene() {
    Scene* scene = Scene::create();
    Busy* layer = Busy::create();
    layer->setTouchEnabled(true);
    layer->setKeysEnabled(true);
    layer->schedule(selector<TickSelector>(&Busy::tick), 0.5f);
    layer->scheduleUpdate();
    for (int i = 0; i < 5; ++i) layer->addChild(ColorLayer::create(Color4(1, 2, 3, 4)), i, i);
    scene->addChild(layer);
    return scene;
}
}  // namespace

TEST(Memory, LiveObjectsReturnToTheStartAfterASceneIsReplaced) {
    test::Rig rig;
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    rig.stepFrames(2);
    // An empty scene is already running here, as at the last check, so both counts include one.
    long start = rig.liveObjects();
    director->replaceScene(busyScene());
    rig.stepFrames(10);
    // Without this rise, the equality below would prove nothing.
    EXPECT_GT(rig.liveObjects(), start);
    director->replaceScene(Scene::create());
    rig.stepFrames(2);
    EXPECT_EQ(rig.liveObjects(), start);
}

// The engine's hot paths: a frame step of a busy scene, a touch through many delegates, the
// drawing walk, and building and tearing down a large scene.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {

// A node with a timer and a per-frame update, as game views have.
struct Busy : Node {
    static Busy* create() {
        auto* b = new Busy();
        return finishCreate(b, b->init());
    }
    // Both callbacks do no more than one addition, so the time measured is the engine's scheduling
    // rather than the work of the nodes.
    void tick(float dt) { total += dt; }
    void update(float dt) override { total += dt; }
    float total = 0;
};

// A scene of `count` nodes in rows of 50 under layers, each moving back and forth, fading (every
// other one), ticking every 0.1 s and updated every frame.
Scene* busyScene(int count) {
    Scene* scene = Scene::create();
    Layer* row = nullptr;
    for (int i = 0; i < count; ++i) {
        // True at i = 0 as well, so row is set before the first addChild; 2,000 nodes give 40
        // layers.
        if (i % 50 == 0) {
            row = Layer::create();
            scene->addChild(row);
        }
        Node* node = Busy::create();
        if (i % 2) node = ColorLayer::create(Color4(10, 20, 30, 255), 4, 4);
        // The row comes from an integer division made before the cast: i = 127 is column 27 of row
        // 2, at (324, 24).
        node->setPosition(Point(static_cast<float>(i % 50) * 12, static_cast<float>(i / 50) * 12));
        MoveBy* move = MoveBy::create(0.5f, Point(5, 0));
        // Each sequence ends where it began, so repeating it forever makes no node drift. The odd
        // ones take 1.5 s a round (0.5 out, 0.25 fading to 40, 0.5 back, 0.25 fading to 255), the
        // even ones 1 s.
        if (i % 2) {
            node->runAction(RepeatForever::create(Sequence::create(
                {move, FadeTo::create(0.25f, 40), move->reverse(), FadeTo::create(0.25f, 255)})));
        } else {
            node->runAction(RepeatForever::create(Sequence::create({move, move->reverse()})));
        }
        node->schedule(selector<TickSelector>(&Busy::tick), 0.1f);
        node->scheduleUpdate();
        row->addChild(node);
    }
    return scene;
}

// Two untimed steps get the scene entered and running first; the loop then times whole director
// steps. An item is one node in one step, so the rate can be compared between scene sizes.
void FrameStepOfABusyScene(benchmark::State& state) {
    test::Rig rig;
    Director::getInstance()->runWithScene(busyScene(static_cast<int>(state.range(0))));
    rig.stepFrames(2);
    for (auto _ : state) Director::getInstance()->stepFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameStepOfABusyScene)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Claims the touches of one id only, so most of them pass by.
struct Button : Layer {
    static Button* create(int claims) {
        auto* b = new Button();
        b->m_claims = claims;
        return finishCreate(b, b->init());
    }
    // The answer tells the dispatcher whether this layer takes the touch; a layer with the default
    // of -1 refuses the touch with id 0 used below.
    bool touchBegan(Touch* touch) override { return touch->getID() == m_claims; }
    void touchEnded(Touch*) override { ++ended; }
    int m_claims = -1;
    int ended = 0;
};

// Sends one touch through its full life in each iteration, with the number of delegates set by the
// argument. No frames run inside the loop, so only the dispatcher and the delegates' answers are
// timed.
void TouchThroughManyDelegates(benchmark::State& state) {
    test::Rig rig;
    Scene* scene = Scene::create();
    for (int i = 0; i < state.range(0); ++i) {
        Button* b = Button::create(i == 0 ? 0 : -1);
        b->setTouchEnabled(true);
        // One layer in four gets touches in sets and the rest one by one: 50 and 150 of 200. The
        // priorities run from 0 to 6 and repeat, so the order of adding is not the order of
        // priority.
        b->setTouchMode(i % 4 ? TouchMode::OneByOne : TouchMode::AllAtOnce);
        b->setTouchPriority(i % 7);
        scene->addChild(b);
    }
    Director::getInstance()->runWithScene(scene);
    rig.stepFrames(1);
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    RefPtr<Touch> touch = Touch::create(0);
    touch->setTouchInfo(10, 10);
    TouchSet set({touch.get()});
    for (auto _ : state) {
        // The three phases stay in this order, and the touch is ended before the next iteration
        // begins it again with the same object.
        dispatcher->touchesBegan(set);
        dispatcher->touchesMoved(set);
        dispatcher->touchesEnded(set);
    }
    // Three events per iteration; the number of delegates is not counted.
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(TouchThroughManyDelegates)->Arg(200)->Unit(benchmark::kMicrosecond);

// Walks a still scene directly, without director steps, so that actions and timers add nothing to
// the time.
void DrawingWalkOfManySprites(benchmark::State& state) {
    test::Rig rig;
    Scene* scene = Scene::create();
    Texture* sheet = Texture::create("images/battle/sheet_of_the_board.png", 512, 512);
    Layer* row = nullptr;
    for (int i = 0; i < state.range(0); ++i) {
        if (i % 50 == 0) {
            row = Layer::create();
            row->setPosition(Point(0, static_cast<float>(i / 50) * 12));
            scene->addChild(row);
        }
        // The sprites share one texture and differ in their rectangle: the left edge runs from 0
        // to 496, and 496 + 16 just reaches the sheet's width of 512.
        Sprite* s =
            Sprite::createWithTexture(sheet, Rect(static_cast<float>(i % 32) * 16, 0, 16, 16));
        s->setPosition(Point(static_cast<float>(i % 50) * 12, 0));
        s->setRotation(static_cast<float>(i % 4) * 90);
        // The z-order cycles through -1, 0 and 1, so siblings must be drawn in another order than
        // they were added.
        row->addChild(s, i % 3 - 1);
    }
    Director::getInstance()->runWithScene(scene);
    rig.stepFrames(1);
    for (auto _ : state) {
        // A fresh renderer for each walk starts with an empty list; reusing one could let the
        // items of earlier walks pile up. Its growth is therefore part of the cost.
        Renderer renderer;
        scene->visit(renderer, AffineTransform::identity());
        benchmark::DoNotOptimize(renderer.items().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DrawingWalkOfManySprites)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Entering a busy scene and replacing it: registration, pausing and resuming, cleanup.
void BuildEnterAndReplaceABusyScene(benchmark::State& state) {
    test::Rig rig;
    // An empty scene runs first, so that the first replaceScene in the loop has something to
    // replace.
    Director::getInstance()->runWithScene(Scene::create());
    rig.stepFrames(1);
    for (auto _ : state) {
        // Building the nodes is timed too, since busyScene is called inside the loop.
        Director::getInstance()->replaceScene(busyScene(static_cast<int>(state.range(0))));
        rig.stepFrames(1);
        // Replacing the busy scene by an empty one, with a step after it, puts the teardown in the
        // same iteration and leaves the next one the same starting point.
        Director::getInstance()->replaceScene(Scene::create());
        rig.stepFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BuildEnterAndReplaceABusyScene)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

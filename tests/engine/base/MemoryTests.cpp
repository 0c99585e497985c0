// Memory: what a closed screen held is freed.
#include <gtest/gtest.h>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {
// Gives busyScene a member function to schedule. tick is empty because these tests measure only
// what the registration holds, not what the timer does.
struct Busy : Layer {
    static Busy* create() {
        Busy* b = new Busy();
        return finishCreate(b, b->init());
    }
    void tick(float) {}
};

// Builds a layer that is registered for touches, keys, a repeating selector and per-frame updates
// and has five children. Anything these registrations still hold after the scene has gone shows up
// in the live-object count.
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
    if (!test::Rig::countsLiveObjects()) GTEST_SKIP() << "no live-object count in this build";
    test::Rig rig;
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    rig.stepFrames(2);
    // Counted with an empty scene already running, so that it matches the state at the end, when
    // another empty scene is in place.
    long start = rig.liveObjects();
    director->replaceScene(busyScene());
    rig.stepFrames(10);
    // Shows that the count does move; without this, the equality at the end could pass with a
    // counter that stands still.
    EXPECT_GT(rig.liveObjects(), start);
    director->replaceScene(Scene::create());
    rig.stepFrames(2);
    EXPECT_EQ(rig.liveObjects(), start);
}

namespace {
// A dialog that keeps a closing chain whose call holds the dialog itself.
struct Dialog : Layer {
    static Dialog* create(bool breakHold) {
        Dialog* d = new Dialog();
        d->m_breakHold = breakHold;
        if (!d->init()) {
            delete d;
            return nullptr;
        }
        // The dialog is passed twice, as the selector's target and as the object given to closed.
        // The sequence is never run here, so merely storing it makes the cycle.
        d->m_close = Sequence::create(
            {FadeOut::create(0.1f),
             CallFunction::create(d, selector<ObjectSelector>(&Dialog::closed), d)});
        // This is the dialog's own reference to the chain. It is given back once, either in
        // dropChain or in the destructor.
        d->m_close->retain();
        return finishCreate(d, true);
    }
    // Covers a chain that dropChain has not taken. While the chain holds the dialog, counting
    // never gets here, so the destructor cannot break the cycle itself. After a failed init the
    // member is still null.
    ~Dialog() override {
        if (m_close) m_close->release();
    }
    void closed(Object*) {}
    void onExit() override {
        if (m_breakHold) dropChain();
        Layer::onExit();
    }
    // The release may free the dialog itself, so the member is cleared first.
    void dropChain() {
        // If the release destroys the dialog, the destructor runs inside it, finds m_close null
        // and does not release the chain twice. No member may be used after the release.
        Action* chain = m_close;
        m_close = nullptr;
        if (chain) chain->release();
    }
    Action* m_close = nullptr;
    bool m_breakHold = false;
};
}  // namespace

TEST(Memory, ADialogWhoseStoredActionHoldsItIsFreedOnlyWhenTheHoldIsBroken) {
    if (!test::Rig::countsLiveObjects()) GTEST_SKIP() << "no live-object count in this build";
    for (bool breakHold : {true, false}) {
        SCOPED_TRACE(breakHold ? "broken on exit" : "left alone");
        // One rig for each pass, with its own start count.
        test::Rig rig;
        Scene* scene = rig.runScene();
        long start = rig.liveObjects();
        Dialog* dialog = Dialog::create(breakHold);
        scene->addChild(dialog);
        rig.stepFrames(5);
        dialog->removeFromParent();
        rig.stepFrames(1);
        if (breakHold) {
            EXPECT_EQ(rig.liveObjects(), start);
        } else {
            // The count shows the leak; the test then breaks the hold itself.
            EXPECT_GT(rig.liveObjects(), start);
            // The pointer is still good in this branch because the chain keeps the dialog alive;
            // in the other branch it must not be used. The count is then checked without stepping
            // a frame, so the release has to free everything at once.
            dialog->dropChain();
            EXPECT_EQ(rig.liveObjects(), start);
        }
    }
}

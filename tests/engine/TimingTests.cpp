// Timing: scheduler timers and per-frame updates, actions on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {

// The number of the frame being run (frames count from 1).
uint64_t currentFrame() { return Director::getInstance()->getFrameCount() + 1; }

// Writes down the frame in which each of its timers runs, so that tests can compare exact frame
// numbers. The journal belongs to the test and must outlive the frames run with it; while it is
// null, update writes nothing.
struct Ticker : Node {
    static Ticker* create() {
        Ticker* t = new Ticker();
        return finishCreate(t, t->init());
    }
    std::vector<uint64_t> ticks;
    std::vector<uint64_t> others;
    std::vector<float> elapsed;
    std::vector<std::string>* journal = nullptr;
    std::string name;
    // Called last in tick, so a callback that reads ticks.size() already counts the current run.
    std::function<void()> onTick;

    void tick(float dt) {
        ticks.push_back(currentFrame());
        elapsed.push_back(dt);
        if (onTick) onTick();
    }
    void other(float) { others.push_back(currentFrame()); }
    void update(float) override {
        if (journal) journal->push_back(name);
    }
};

// The same value goes to schedule, unschedule and isScheduled, which is how they mean the same
// timer.
TickSelector kTick = selector<TickSelector>(&Ticker::tick);
TickSelector kOther = selector<TickSelector>(&Ticker::other);

// A node that ticks without a scene, as the game runs some by hand.
RefPtr<Ticker> runningTicker() {
    // No scene holds this node, so the RefPtr must; onEnter sets its timers going.
    RefPtr<Ticker> t = Ticker::create();
    t->onEnter();
    return t;
}

}  // namespace

TEST(Timers, FireOnTheFramesTheRulesGive) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        std::vector<uint64_t> expected;
    };
    // A timer's first frame only starts its count. At 60 frames a second 0.1 s is 6 frames, so it
    // fires at 1 + 6 = 7, then 13 and 19. A repeat of 2 means two runs after the first: 0.2 s is
    // 12 frames, giving 13, 19 and 25.
    const Case cases[] = {
        {"a 0.1 s timer", 0.1f, kRepeatForever, 0, 20, {7, 13, 19}},
        {"every frame after the first tick", 0, kRepeatForever, 0, 4, {2, 3, 4}},
        {"once after half a second", 0, 0, 0.5f, 40, {31}},
        {"three runs after a delay", 0.1f, 2, 0.2f, 40, {13, 19, 25}},
        {"a second", 1.0f, kRepeatForever, 0, 125, {61, 121}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Rig rig;
        RefPtr<Ticker> t = runningTicker();
        t->schedule(kTick, c.interval, c.repeat, c.delay);
        rig.stepFrames(c.frames);
        EXPECT_EQ(t->ticks, c.expected);
    }
}

TEST(Timers, CallbackGetsTheElapsedTime) {
    test::Rig rig;
    RefPtr<Ticker> t = runningTicker();
    t->schedule(kTick, 0.1f);
    rig.stepFrames(7);
    ASSERT_EQ(t->elapsed.size(), 1u);
    EXPECT_NEAR(t->elapsed[0], 6 * 0.016666667, 1e-6);
}

TEST(Timers, SchedulingAgainOnlyChangesTheInterval) {
    test::Rig rig;
    RefPtr<Ticker> t = runningTicker();
    t->schedule(kTick, 0.1f);
    rig.stepFrames(4);  // three frames counted
    // Now 3 frames long. Frame 5 is the next to look at the count and fires; the count then starts
    // from zero, so the next run is at 8.
    t->schedule(kTick, 0.05f);
    rig.stepFrames(6);
    // The count went on: a fresh timer would have started again and fired at frame 8.
    EXPECT_EQ(t->ticks, (std::vector<uint64_t>{5, 8}));
}

TEST(Timers, OneShotScheduledAgainFromItsCallbackRunsAgain) {
    test::Rig rig;
    RefPtr<Ticker> t = runningTicker();
    // The first two runs schedule another and the third does not. Thirty frames leave room for a
    // fourth run at 25, which would show.
    t->onTick = [&] {
        if (t->ticks.size() < 3) t->scheduleOnce(kTick, 0.1f);
    };
    t->scheduleOnce(kTick, 0.1f);
    rig.stepFrames(30);
    EXPECT_EQ(t->ticks, (std::vector<uint64_t>{7, 13, 19}));
}

TEST(Timers, UnscheduleFromInsideACallbackTakesEffectAtOnce) {
    test::Rig rig;
    RefPtr<Ticker> a = runningTicker();
    RefPtr<Ticker> b = runningTicker();
    a->schedule(kTick, 0.1f);
    b->schedule(kTick, 0.1f);
    a->schedule(kOther, 0.1f);
    // At its first run a removes its own other timer and b's, which would run later this frame.
    a->onTick = [&] {
        a->unschedule(kTick);
        a->unschedule(kOther);
        b->unscheduleAllSelectors();
    };
    // Timers left in place would fire again at 13 and 19, within these frames.
    rig.stepFrames(20);
    EXPECT_EQ(a->ticks, (std::vector<uint64_t>{7}));
    EXPECT_TRUE(a->others.empty());
    EXPECT_TRUE(b->ticks.empty());
    EXPECT_FALSE(a->isScheduled(kTick));
}

TEST(Timers, PausedTargetsKeepTheirCount) {
    test::Rig rig;
    RefPtr<Ticker> t = runningTicker();
    t->schedule(kTick, 0.1f);
    rig.stepFrames(3);  // two frames counted
    t->pauseSchedulerAndActions();
    rig.stepFrames(50);
    EXPECT_TRUE(t->ticks.empty());
    t->resumeSchedulerAndActions();
    // Two of six frames were counted before the pause, so the fourth frame after it, 57, fires.
    rig.stepFrames(4);
    EXPECT_EQ(t->ticks, (std::vector<uint64_t>{57}));
}

TEST(Timers, NodeOutOfAScenesWaitsUntilItEnters) {
    test::Rig rig;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    rig.stepFrames(1);
    RefPtr<Ticker> t = Ticker::create();
    t->schedule(kTick, 0.1f);
    rig.stepFrames(30);
    EXPECT_TRUE(t->ticks.empty());
    scene->addChild(t);  // between frames 31 and 32
    // Frame 32 starts the count and 32 + 6 = 38 fires; the thirty frames spent outside add
    // nothing.
    rig.stepFrames(10);
    EXPECT_EQ(t->ticks, (std::vector<uint64_t>{38}));
}

TEST(Timers, TimerScheduledDuringAnUpdateStartsCountingNextFrame) {
    test::Rig rig;
    RefPtr<Ticker> a = runningTicker();
    RefPtr<Ticker> late = runningTicker();
    // The new timer is first stepped in frame 8, which starts its count, so it fires at 14. The
    // one-shot above, scheduled again from its own callback at 7, fires at 13.
    a->onTick = [&] { late->schedule(kTick, 0.1f); };
    a->scheduleOnce(kTick, 0.1f);  // runs at frame 7
    rig.stepFrames(20);
    EXPECT_EQ(late->ticks, (std::vector<uint64_t>{14, 20}));
}

TEST(Updates, RunByPriorityThenRegistrationBeforeTimers) {
    test::Rig rig;
    std::vector<std::string> journal;
    std::vector<RefPtr<Ticker>> nodes;
    struct Entry {
        const char* name;
        int priority;
    };
    // Registered out of priority order on purpose: lower numbers run first, and the two zeros keep
    // their order of registration.
    for (Entry e : {Entry{"plus", 1}, Entry{"zeroA", 0}, Entry{"minus", -5}, Entry{"zeroB", 0}}) {
        RefPtr<Ticker> t = runningTicker();
        t->journal = &journal;
        t->name = e.name;
        t->scheduleUpdateWithPriority(e.priority);
        nodes.push_back(t);
    }
    // This timer belongs to "plus". Its first frame only starts the count, so "timer" is missing
    // from frame 1.
    nodes[0]->schedule(kTick, 0);
    nodes[0]->onTick = [&] { journal.push_back("timer"); };
    rig.stepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"minus", "zeroA", "zeroB", "plus",  // frame 1
                                                 "minus", "zeroA", "zeroB", "plus", "timer"}));
    nodes[1]->unscheduleUpdate();
    nodes[1]->scheduleUpdate();  // back in, now after zeroB
    journal.clear();
    rig.stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"minus", "zeroB", "zeroA", "plus", "timer"}));
}

// Timing: scheduler timers and per-frame updates, actions on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Values.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {

// The number of the frame being run (frames count from 1).
uint64_t currentFrame() { return Director::getInstance()->getFrameCount() + 1; }

// A node that records what the scheduler and the actions do to it: frame numbers for timers,
// strings for action callbacks, and its name in a shared journal for updates. Tests leave unset
// what they don't use: an empty name, a null journal and an empty onTick are all allowed for.
struct Ticker : Node {
    static Ticker* create() {
        Ticker* t = new Ticker();
        return finishCreate(t, t->init());
    }
    std::vector<uint64_t> ticks;
    std::vector<uint64_t> others;
    std::vector<float> elapsed;
    // Not owned. The test's vector must live as long as frames are run with this node scheduled
    // for updates.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    std::function<void()> onTick;

    void tick(float dt) {
        ticks.push_back(currentFrame());
        elapsed.push_back(dt);
        if (onTick) onTick();
    }
    void other(float) { others.push_back(currentFrame()); }
    // Action callbacks.
    std::vector<std::string> calls;
    // Gives strings such as "a@1", or "@61" when the name is empty. The name is read when the call
    // runs, so changing it between frames changes what later calls write.
    void call() { calls.push_back(name + "@" + std::to_string(currentFrame())); }
    // Tells whether the node handed over is the receiver itself, which separates the action's
    // target from the object that is called.
    void callNode(Node* n) { calls.push_back(n == this ? "self" : "other"); }
    // The data is cast without a check, so it must point to a std::string that is still alive when
    // the action runs.
    void callData(Node* n, void* data) {
        calls.push_back((n == this ? "self " : "other ") + *static_cast<std::string*>(data));
    }
    void callObject(Object* o) { calls.push_back(o ? "object" : "null"); }
    void update(float) override {
        if (journal) journal->push_back(name);
    }
};

// Tests pass this one value to schedule, unschedule and isScheduled, so they all speak of the same
// timer.
TickSelector kTick = selector<TickSelector>(&Ticker::tick);
TickSelector kOther = selector<TickSelector>(&Ticker::other);

// A node that ticks without a scene, as the game runs some by hand.
RefPtr<Ticker> runningTicker() {
    // The RefPtr keeps the node alive while it stands outside a scene tree. Without onEnter its
    // timers would wait, as the test of a node outside a scene shows.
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
    // The frame that first steps a timer counts as elapsed 0. From there a delay of 0.5 s is 30
    // frames, so that timer runs at 31, and 1 s is 60 frames, giving 61 and 121. A repeat of 0
    // means a single run, and interval 0 means a run in each frame after the first.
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
    // Stops the test here if the timer did not run, since the next line reads the first element.
    ASSERT_EQ(t->elapsed.size(), 1u);
    EXPECT_NEAR(t->elapsed[0], 6 * 0.016666667, 1e-6);
}

TEST(Timers, SchedulingAgainOnlyChangesTheInterval) {
    test::Rig rig;
    RefPtr<Ticker> t = runningTicker();
    t->schedule(kTick, 0.1f);
    rig.stepFrames(4);  // three frames counted
    // Three frames are already the new length of 0.05 s, but the timer is next looked at in frame
    // 5, so it fires there and not at once. The extra frame is not carried over: the next run
    // comes three frames later, at 8.
    t->schedule(kTick, 0.05f);
    rig.stepFrames(6);
    // The count went on: a fresh timer would have started again and fired at frame 8.
    EXPECT_EQ(t->ticks, (std::vector<uint64_t>{5, 8}));
}

TEST(Timers, OneShotScheduledAgainFromItsCallbackRunsAgain) {
    test::Rig rig;
    RefPtr<Ticker> t = runningTicker();
    // The reference capture leaves the node without a reference to itself, so the callback can't
    // keep it alive. Runs one and two schedule the next; the third stops the chain.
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
    // Twenty frames also cover 13 and 19, so a timer that outlived its removal would show up in
    // the lists.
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
    // The count stands at two frames of six. Frames 54 to 57 supply the other four, with no extra
    // frame to start the count again.
    t->resumeSchedulerAndActions();
    rig.stepFrames(4);
    EXPECT_EQ(t->ticks, (std::vector<uint64_t>{57}));
}

TEST(Timers, NodeOutOfAScenesWaitsUntilItEnters) {
    test::Rig rig;
    Scene* scene = rig.runScene();
    RefPtr<Ticker> t = Ticker::create();
    // The timer is accepted now but not stepped, because the node has not entered. Its count
    // starts in frame 32, the first after addChild, and 32 + 6 = 38.
    t->schedule(kTick, 0.1f);
    rig.stepFrames(30);
    EXPECT_TRUE(t->ticks.empty());
    scene->addChild(t);  // between frames 31 and 32
    rig.stepFrames(10);
    EXPECT_EQ(t->ticks, (std::vector<uint64_t>{38}));
}

TEST(Timers, TimerScheduledDuringAnUpdateStartsCountingNextFrame) {
    test::Rig rig;
    RefPtr<Ticker> a = runningTicker();
    RefPtr<Ticker> late = runningTicker();
    // In frame 7 this creates a timer that frame 8 steps first, as elapsed 0, so its runs fall at
    // 8 + 6 = 14 and at 20.
    a->onTick = [&] { late->schedule(kTick, 0.1f); };
    a->scheduleOnce(kTick, 0.1f);  // runs at frame 7
    rig.stepFrames(20);
    EXPECT_EQ(late->ticks, (std::vector<uint64_t>{14, 20}));
}

TEST(Timers, TargetsUnscheduledBetweenFramesComeBackAsNewArrivals) {
    // Enough targets that the removals between frames also compact the lists.
    test::Rig rig;
    std::vector<std::string> journal;
    std::vector<RefPtr<Ticker>> nodes;
    for (int i = 0; i < 8; ++i) {
        RefPtr<Ticker> t = runningTicker();
        t->name = std::to_string(i);
        // Captures the bare pointer: a RefPtr stored in the node's own callback would make the
        // node hold itself and it would not be freed.
        t->onTick = [&journal, raw = t.get()] { journal.push_back(raw->name); };
        t->schedule(kTick, 0);
        // Gives each target a second registration to remove. The node's journal pointer stays
        // null, so these updates write nothing and the list shows timers alone.
        t->scheduleUpdate();
        nodes.push_back(t);
    }
    rig.stepFrames(2);
    nodes[0]->unscheduleAllSelectors();
    nodes[0]->schedule(kTick, 0);  // back before the lists are compacted
    for (int i = 1; i < 6; ++i) nodes[i]->unscheduleAllSelectors();
    nodes[2]->unschedule(kTick);  // nothing left to remove
    // Scheduled, removed and scheduled again between two frames: one timer must remain, not two
    // and not none.
    nodes[3]->schedule(kTick, 0);
    nodes[3]->unschedule(kTick);
    nodes[3]->schedule(kTick, 0);
    journal.clear();
    rig.stepFrames(2);  // each new timer's first tick only starts its count
    // Frame 3 runs 6 and 7 while the new timers of 0 and 3 start their counts; frame 4 runs all
    // four. The returned nodes come last, in the order they came back, not in their old places.
    EXPECT_EQ(journal, (std::vector<std::string>{"6", "7", "6", "7", "0", "3"}));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i]->isScheduled(kTick), i == 0 || i == 3 || i > 5);
    }
    // Still found after the compaction: they can be removed again.
    nodes[0]->unschedule(kTick);
    nodes[3]->unscheduleAllSelectors();
    journal.clear();
    rig.stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"6", "7"}));
}

TEST(Updates, RunByPriorityThenRegistrationBeforeTimers) {
    test::Rig rig;
    std::vector<std::string> journal;
    std::vector<RefPtr<Ticker>> nodes;
    struct Entry {
        const char* name;
        int priority;
    };
    // The list is out of priority order so that the result can't come from registration alone.
    // Only the two zeros depend on it, and they keep their order.
    for (Entry e : {Entry{"plus", 1}, Entry{"zeroA", 0}, Entry{"minus", -5}, Entry{"zeroB", 0}}) {
        RefPtr<Ticker> t = runningTicker();
        t->journal = &journal;
        t->name = e.name;
        t->scheduleUpdateWithPriority(e.priority);
        nodes.push_back(t);
    }
    // The timer sits on "plus", the last to be updated. With interval 0 it first runs in frame 2,
    // after the updates of that frame.
    nodes[0]->schedule(kTick, 0);
    nodes[0]->onTick = [&] { journal.push_back("timer"); };
    rig.stepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"minus", "zeroA", "zeroB", "plus",  // frame 1
                                                 "minus", "zeroA", "zeroB", "plus", "timer"}));
    // Leaving and coming back gives up the old place among equal priorities.
    nodes[1]->unscheduleUpdate();
    nodes[1]->scheduleUpdate();  // back in, now after zeroB
    journal.clear();
    rig.stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"minus", "zeroB", "zeroA", "plus", "timer"}));
}

namespace {

// Shared by the action tests; what it writes depends on the name of the node it is called on.
VoidSelector kCall = selector<VoidSelector>(&Ticker::call);

// An action that writes what is done to it.
struct Recorder : IntervalAction {
    static Recorder* create(const std::string& name, float seconds,
                            std::vector<std::string>* journal) {
        // Name and journal are set before the action can start, as the overrides below use the
        // journal without a null check. The journal is borrowed and must outlive the action.
        Recorder* r = new Recorder();
        r->name = name;
        r->journal = journal;
        return finishCreate(r, r->initWithDuration(seconds));
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        journal->push_back("start " + name);
    }
    // Writes on the step that reaches the end and stays silent for those before it, so the journal
    // does not depend on how many frames a part takes.
    void update(float t) override {
        if (t >= 1) journal->push_back("end " + name);
    }
    void stop() override {
        journal->push_back("stop " + name);
        IntervalAction::stop();
    }
    // The clone shares the journal, so its entries join those of the action it was made from.
    Recorder* clone() const override { return create(name, getDuration(), journal); }
    std::string name;
    std::vector<std::string>* journal = nullptr;
};

// Frame in which the node's actions were all done, or 0 within the limit.
uint64_t frameActionsEnd(test::Rig& rig, Node* node, int limit) {
    // Steps before it looks, so at least one frame is run and 0 can't be mistaken for a frame. The
    // result is the rig's total frame count, not the frames run here: called after 7 frames, it
    // can return 26. The limit does count from the call.
    for (int i = 0; i < limit; ++i) {
        rig.stepFrames(1);
        if (node->numberOfRunningActions() == 0) return Director::getInstance()->getFrameCount();
    }
    return 0;
}

}  // namespace

TEST(Actions, IntervalActionEndsInFrameKPlusCeilOfDurationTimesSixty) {
    struct Case {
        float seconds;
        uint64_t endFrame;  // started between frames 0 and 1
    };
    // The first step, in frame 1, sees elapsed 0, so the end is 1 + the length in frames: 0.3 s is
    // 18 frames, ending in 19, and length 0 ends in frame 1 itself. 0.3f lies slightly above 0.3,
    // yet must count as 18 frames; rounding that excess up to another frame would fail this table.
    for (Case c : {Case{0.3f, 19}, Case{0.1f, 7}, Case{0.5f, 31}, Case{1.0f, 61}, Case{0.25f, 16},
                   Case{0, 1}}) {
        SCOPED_TRACE(c.seconds);
        test::Rig rig;
        RefPtr<Ticker> node = runningTicker();
        node->runAction(MoveBy::create(c.seconds, Point(180, 0)));
        EXPECT_EQ(frameActionsEnd(rig, node, 100), c.endFrame);
        EXPECT_EQ(node->getPosition(), Point(180, 0));
    }
}

TEST(Actions, ZeroPointThreeSecondMoveEndsAtFrameNineteen) {
    test::Rig rig;
    RefPtr<Ticker> node = runningTicker();
    node->runAction(MoveTo::create(0.3f, Point(90, 30)));
    rig.stepFrames(1);
    EXPECT_EQ(node->getPosition(), Point(0, 0));  // the first step sees elapsed 0
    // After 18 frames 17 have counted, so x is 90 x 17/18 = 85 and the action is still there. The
    // next frame lands on the goal and removes the action as well.
    rig.stepFrames(17);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_LT(node->getPositionX(), 90);
    rig.stepFrames(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Point(90, 30));
}

TEST(Actions, ActionStartedFromATimerStartsCountingNextFrame) {
    test::Rig rig;
    RefPtr<Ticker> node = runningTicker();
    // The timer runs in frame 7, but the new action is not stepped until the next frame: 8 + 18 =
    // 26.
    node->onTick = [&] { node->runAction(MoveBy::create(0.3f, Point(10, 0))); };
    node->scheduleOnce(kTick, 0.1f);  // frame 7
    rig.stepFrames(7);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_EQ(frameActionsEnd(rig, node, 100), 26u);  // first stepped in frame 8
}

TEST(Actions, CallFirstInASequenceRunsOnTheNextFrame) {
    test::Rig rig;
    RefPtr<Ticker> node = runningTicker();
    node->name = "a";
    node->runAction(Sequence::create({CallFunction::create(node, kCall), Delay::create(1)}));
    // runAction must not make the call itself, even though the call comes first and takes no time.
    EXPECT_TRUE(node->calls.empty());
    rig.stepFrames(5);
    node->name = "b";  // as from a touch handler between frames 5 and 6
    // The first sequence is still in its one-second delay, so both run side by side. The delay
    // also shows that a call does not wait for its sequence to finish.
    node->runAction(Sequence::create({CallFunction::create(node, kCall), Delay::create(1)}));
    EXPECT_EQ(node->calls, (std::vector<std::string>{"a@1"}));
    rig.stepFrames(1);
    EXPECT_EQ(node->calls, (std::vector<std::string>{"a@1", "b@6"}));
}

TEST(Actions, RepeatForeverOfADelayAndACallFiresOnceASecond) {
    test::Rig rig;
    RefPtr<Ticker> node = runningTicker();
    node->runAction(RepeatForever::create(
        Sequence::create({Delay::create(1), CallFunction::create(node, kCall)})));
    // The first frame starts the count and ten rounds of 60 frames follow, so the tenth call falls
    // exactly on frame 601. A single frame lost to rounding in any round would leave nine calls.
    rig.stepFrames(601);
    ASSERT_GE(node->calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(node->calls.begin(), node->calls.begin() + 3),
              (std::vector<std::string>{"@61", "@121", "@181"}));
    EXPECT_EQ(node->calls.size(), 10u);  // no round lost to rounding over ten seconds
}

TEST(Actions, RepeatForeverOfRoundsShorterThanAFrameRunsOneRoundEveryFrame) {
    struct Case {
        const char* name;
        float round;  // 0: the call alone
    };
    for (const Case& c : {Case{"a call", 0}, Case{"a frame", 1 / 60.0f}, Case{"0.01 s", 0.01f},
                          Case{"0.004 s", 0.004f}}) {
        SCOPED_TRACE(c.name);
        test::Rig rig;
        RefPtr<Ticker> node = runningTicker();
        // Calls are interval actions of no length, so one can be repeated alone or placed in a
        // sequence.
        IntervalAction* round = CallFunction::create(node, kCall);
        if (c.round > 0) round = Sequence::create({Delay::create(c.round), round});
        // Rounds are not made up for: 0.004 s fits four times into a frame of about 0.0167 s, yet
        // one call per frame is expected.
        node->runAction(RepeatForever::create(round));
        rig.stepFrames(600);
        ASSERT_FALSE(node->calls.empty());
        // From the first round on, one call on each frame up to the last.
        std::size_t first = std::stoul(node->calls.front().substr(1));
        EXPECT_LE(first, 2u);
        std::vector<std::string> expected;
        for (std::size_t f = first; f <= 600; ++f) expected.push_back("@" + std::to_string(f));
        EXPECT_EQ(node->calls, expected);
    }

    // A short turn never stands still for a frame.
    test::Rig rig;
    RefPtr<Ticker> node = runningTicker();
    node->runAction(RepeatForever::create(RotateBy::create(0.01f, 6)));
    // Left out of the comparison, as the first step sees elapsed 0 and does not turn the node.
    rig.stepFrames(1);
    for (int frame = 2; frame <= 61; ++frame) {
        float before = node->getRotation();
        rig.stepFrames(1);
        EXPECT_NE(node->getRotation(), before) << "frame " << frame;
    }
}

TEST(Actions, RepeatRunsItsRoundsBackToBack) {
    test::Rig rig;
    RefPtr<Ticker> node = runningTicker();
    node->runAction(Repeat::create(
        Sequence::create({Delay::create(0.1f), CallFunction::create(node, kCall)}), 3));
    // Rounds follow each other without a new starting frame: 1 + 3 x 6 = 19. An extra frame per
    // round would put the calls at 7, 14 and 21. The action ends in the frame of its last call.
    EXPECT_EQ(frameActionsEnd(rig, node, 100), 19u);
    EXPECT_EQ(node->calls, (std::vector<std::string>{"@7", "@13", "@19"}));
}

TEST(Actions, PartsPassedInOneStepFinishInOrderOnce) {
    test::Rig rig;
    RefPtr<Ticker> node = runningTicker();
    std::vector<std::string> journal;
    node->runAction(Sequence::create(
        {Recorder::create("a", 0, &journal), MoveBy::create(0.005f, Point(10, 0)),
         Recorder::create("b", 0.002f, &journal), MoveBy::create(0.005f, Point(0, 10)),
         Recorder::create("c", 0, &journal), Delay::create(0.5f)}));
    // Elapsed 0 is enough to finish "a", which has no length, but not the move after it.
    rig.stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "end a", "stop a"}));
    // Now about 0.0167 s have passed, beyond the 0.012 s at which "c" is due. The two moves, "b"
    // and "c" are all passed in this one step; each must still start, reach its end and stop
    // before the next starts.
    rig.stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "end a", "stop a", "start b", "end b",
                                                 "stop b", "start c", "end c", "stop c"}));
    EXPECT_EQ(node->getPosition(), Point(10, 10));
    // The whole takes 0.512 s, so it is over well within these frames. The journal must keep its
    // nine entries, with no part ended or stopped twice.
    rig.stepFrames(60);
    EXPECT_EQ(journal.size(), 9u);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST(Actions, ParallelLastsAsLongAsItsLongestPart) {
    test::Rig rig;
    RefPtr<Ticker> node = runningTicker();
    node->runAction(
        Parallel::create({MoveBy::create(0.1f, Point(10, 0)), ScaleTo::create(0.3f, 2)}));
    // The move is done at frame 7 and must keep its end value while the scaling goes on to 1 + 18
    // = 19.
    rig.stepFrames(7);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_LT(node->getScale(), 2);
    EXPECT_EQ(frameActionsEnd(rig, node, 100), 19u);
    EXPECT_EQ(node->getScale(), 2);
}

TEST(Actions, ScaleByReversedRestoresTheScaleExactly) {
    for (float start : {1.0f, 0.7f, 1.3f}) {
        for (float by : {2.0f, 3.0f}) {
            SCOPED_TRACE(::testing::Message() << start << " by " << by);
            test::Rig rig;
            RefPtr<Ticker> node = runningTicker();
            node->setScale(start);
            ScaleBy* up = ScaleBy::create(0.1f, by);
            // The way up ends in frame 7, where the reverse starts, and the reverse ends six
            // frames later in 13.
            node->runAction(Sequence::create({up, up->reverse()}));
            rig.stepFrames(7);
            EXPECT_EQ(node->getScale(), start * by);
            rig.stepFrames(6);
            // Compared exactly, without a tolerance. Multiplying a float and dividing it again can
            // miss the start by a last digit, which would add up over repeated pulses.
            EXPECT_EQ(node->getScaleX(), start);
            EXPECT_EQ(node->getScaleY(), start);
        }
    }
}

TEST(Actions, ReversesExistOnlyForRelativeAndCompositeActions) {
    test::Rig rig;
    RefPtr<Ticker> node = runningTicker();
    EXPECT_EQ(MoveTo::create(1, Point())->reverse(), nullptr);
    EXPECT_EQ(FadeIn::create(1)->reverse(), nullptr);
    EXPECT_EQ(Show::create()->reverse(), nullptr);
    // One part without a reverse leaves the whole sequence without one.
    EXPECT_EQ(Sequence::create({MoveBy::create(1, Point()), CallFunction::create(node, kCall)})
                  ->reverse(),
              nullptr);
    // A reversed sequence runs its reversed parts backwards.
    node->runAction(
        Sequence::create({MoveBy::create(0.1f, Point(10, 0)), MoveBy::create(0.1f, Point(0, 5))})
            ->reverse());
    // The second move is undone first, so y has changed and x has not. Reversing the parts but
    // keeping their order would give (-10, 0) here.
    rig.stepFrames(7);
    EXPECT_EQ(node->getPosition(), Point(0, -5));
    rig.stepFrames(6);
    EXPECT_EQ(node->getPosition(), Point(-10, -5));
}

TEST(Actions, FadesDriveColorableNodes) {
    test::Rig rig;
    ColorLayer* layer = ColorLayer::create(Color4(0, 0, 0, 200));
    layer->onEnter();
    // The layer is in no scene, so this reference keeps it alive across the frames.
    RefPtr<ColorLayer> hold(layer);
    layer->runAction(
        Sequence::create({FadeTo::create(0.1f, 100), FadeOut::create(0.1f), FadeIn::create(0.1f)}));
    rig.stepFrames(4);
    EXPECT_EQ(layer->getOpacity(), 150);  // half-way from 200 to 100
    rig.stepFrames(9);                    // the fade out ends in frame 13, where the fade in starts
    EXPECT_EQ(layer->getOpacity(), 0);
    // The fade in goes to full opacity, 255, and not back to the 200 the layer was created with.
    rig.stepFrames(6);
    EXPECT_EQ(layer->getOpacity(), 255);
    // A node without colour is left alone.
    RefPtr<Ticker> plain = runningTicker();
    // The action still takes its full length and ends by itself in frame 7, though there is
    // nothing to fade.
    plain->runAction(FadeOut::create(0.1f));
    rig.stepFrames(10);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

TEST(Actions, InstantActionsAndTheFourCallForms) {
    test::Rig rig;
    Node* parent = Node::create();
    parent->onEnter();
    RefPtr<Node> holdParent(parent);
    RefPtr<Ticker> node = Ticker::create();
    parent->addChild(node);
    // Takes calls but never enters or joins the tree: a receiver need not be the node that runs
    // the action.
    RefPtr<Ticker> receiver = Ticker::create();
    std::string data = "data";
    // Counted after the nodes and before the payload and the actions, so a return to this number
    // means that those are freed. The removed node does not lower it, as its RefPtr still holds
    // it.
    long before = rig.liveObjects();
    Object* payload = Integer::create(5);
    node->runAction(Sequence::create({
        Hide::create(),
        Place::create(Point(3, 4)),
        CallFunction::create(receiver, selector<NodeSelector>(&Ticker::callNode)),
        CallFunction::create(node, selector<NodeSelector>(&Ticker::callNode)),
        CallFunction::create(receiver, selector<NodeDataSelector>(&Ticker::callData), &data),
        CallFunction::create(receiver, selector<ObjectSelector>(&Ticker::callObject), payload),
        Delay::create(0.1f),
        Show::create(),
        RemoveSelf::create(),
    }));
    // The leading parts have no length, so one step carries out everything up to the delay.
    rig.stepFrames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Point(3, 4));
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"other", "other data", "object"}));
    EXPECT_EQ(node->calls, (std::vector<std::string>{"self"}));
    EXPECT_EQ(payload->retainCount(), 1u);  // held by the call alone
    // Six frames finish the delay in frame 7, and the show and the removal follow in the same
    // step.
    rig.stepFrames(6);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    rig.stepFrames(1);
    EXPECT_EQ(rig.liveObjects(), before);  // the sequence and the payload are gone
}

TEST(Actions, CallThatRemovesItsOwnNodeWithCleanupIsSafe) {
    struct Self : Layer {
        void removeMe() { removeFromParent(true); }
        void stopMe() { stopAllActions(); }
    };
    test::Rig rig;
    Scene* scene = rig.runScene();
    long before = rig.liveObjects();
    // Both calls take away the sequence that is making them, once together with its node and once
    // by itself. The move behind the call must not be reached through a freed action.
    for (VoidSelector which :
         {selector<VoidSelector>(&Self::removeMe), selector<VoidSelector>(&Self::stopMe)}) {
        Self* layer = new Self();
        layer->init();
        layer->autorelease();
        // Keeps the layer alive after it has left the scene from its own callback, so the lines
        // below can still use it. It is dropped at the end of each turn, before the final count.
        RefPtr<Self> hold(layer);
        scene->addChild(layer);
        layer->runAction(Sequence::create({Delay::create(0.05f), CallFunction::create(layer, which),
                                           MoveBy::create(0.1f, Point(1, 1))}));
        rig.stepFrames(20);
        // Needed after stopMe, which leaves the layer in the scene. After removeMe the layer has
        // no parent, and the call must cope with that.
        layer->removeFromParent();
        rig.stepFrames(1);
    }
    EXPECT_EQ(rig.liveObjects(), before);
}

TEST(Actions, CompositeStoppedFromItsOwnCallTakesNoFurtherStep) {
    struct Self : Layer {
        std::vector<std::string> calls;
        void stopAll() { stopAllActions(); }
        // The number must match the tag set on the outermost action below.
        void stopByTag() { stopActionByTag(7); }
        void removeMe() { removeFromParent(true); }
        void after() { calls.push_back("after"); }
    };
    struct Case {
        const char* name;
        void (Self::*stopper)();
        bool parallel;
    };
    const Case cases[] = {
        {"stopAllActions", &Self::stopAll, false},
        {"stopActionByTag", &Self::stopByTag, false},
        {"removed with cleanup", &Self::removeMe, false},
        {"stopAllActions in a parallel", &Self::stopAll, true},
        {"stopActionByTag in a repeat", &Self::stopByTag, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Rig rig;
        Scene* scene = rig.runScene();
        RefPtr<Self> layer(new Self());
        // The new object comes with one reference and the RefPtr adds its own; dropping the first
        // leaves the RefPtr as the owner.
        layer->release();
        layer->init();
        scene->addChild(layer);
        // The stopping call is the first part and the second has no length either, so without a
        // check between parts "after" would run in the same step.
        IntervalAction* stop = CallFunction::create(layer, selector<VoidSelector>(c.stopper));
        IntervalAction* after = CallFunction::create(layer, selector<VoidSelector>(&Self::after));
        MoveBy* move = MoveBy::create(0.1f, Point(10, 0));
        // The cast gives both branches a common type: Parallel and Sequence pointers don't convert
        // to each other.
        IntervalAction* action =
            c.parallel ? static_cast<IntervalAction*>(Parallel::create({stop, after, move}))
                       : Sequence::create({stop, after, move});
        // The case's name decides this, so a case renamed to gain or lose the word "repeat" tests
        // something else.
        if (std::string(c.name).find("repeat") != std::string::npos)
            action = Repeat::create(action, 3);
        // Set after the wrapping, so in the repeat case the tag is on the repeat and not on the
        // sequence inside it.
        action->setTag(7);
        layer->runAction(action);
        // Long enough for the longest case to finish if it were not stopped: three rounds of 6
        // frames end in frame 19.
        rig.stepFrames(20);
        EXPECT_TRUE(layer->calls.empty());
        EXPECT_EQ(layer->getPosition(), Point(0, 0));
        EXPECT_EQ(layer->numberOfRunningActions(), 0u);
    }
}

TEST(Actions, DetachedLayerKeepsItsActionsAndGoesOnElsewhere) {
    test::Rig rig;
    Scene* first = rig.runScene();
    Layer* strip = Layer::create();
    // Once the layer is out of the first scene, no parent holds it until the second scene takes
    // it.
    RefPtr<Layer> hold(strip);
    first->addChild(strip);
    strip->runAction(MoveBy::create(1.0f, Point(600, 0)));  // first stepped in frame 2
    rig.stepFrames(31);                                     // frames 2..32: 30 frames run
    float x = strip->getPositionX();
    EXPECT_NEAR(x, 300, 1e-3);
    // False asks for no cleanup, which is why the action is still there forty frames later,
    // standing still.
    strip->removeFromParent(false);
    Scene* second = Scene::create();
    Director::getInstance()->replaceScene(second);
    rig.stepFrames(40);
    EXPECT_EQ(strip->getPositionX(), x);
    EXPECT_EQ(strip->numberOfRunningActions(), 1u);
    second->addChild(strip);
    // Thirty of sixty frames were counted before the layer was taken out. The other thirty finish
    // the move exactly, so entering a scene again costs no new starting frame.
    rig.stepFrames(30);
    EXPECT_EQ(strip->numberOfRunningActions(), 0u);
    EXPECT_EQ(strip->getPositionX(), 600);
}

TEST(Actions, ClonesRunApartFromTheirOriginal) {
    test::Rig rig;
    RefPtr<Ticker> a = runningTicker();
    RefPtr<Ticker> b = runningTicker();
    Sequence* chain =
        Sequence::create({MoveBy::create(0.1f, Point(10, 0)), ScaleBy::create(0.1f, 2)});
    a->runAction(chain);
    rig.stepFrames(4);
    // Cloned while the first chain is half-way through its move, at x = 5. The clone must start
    // from its own beginning and take the full 10; first stepped in frame 5, it ends in 5 + 12 =
    // 17.
    b->runAction(chain->clone());
    rig.stepFrames(20);
    EXPECT_EQ(a->getPosition(), Point(10, 0));
    EXPECT_EQ(b->getPosition(), Point(10, 0));
    EXPECT_EQ(b->getScale(), 2);
}

TEST(Actions, TargetsStoppedBetweenFramesTakeNewActionsBeforeTheListIsCompacted) {
    test::Rig rig;
    std::vector<RefPtr<Ticker>> nodes;
    for (int i = 0; i < 8; ++i) {
        RefPtr<Ticker> t = runningTicker();
        // 60 units in 60 frames, so each counted frame moves a node by one.
        t->runAction(MoveBy::create(1, Point(60, 0)));
        nodes.push_back(t);
    }
    rig.stepFrames(2);
    nodes[0]->stopAllActions();
    Action* again = nodes[0]->runAction(MoveBy::create(1, Point(0, 60)));  // before the compaction
    again->setTag(4);
    for (int i = 1; i < 6; ++i) nodes[i]->stopAllActions();
    // A target that was emptied, filled and emptied again before a frame ran must end up with
    // nothing.
    nodes[1]->runAction(Delay::create(1));
    nodes[1]->stopAllActions();
    rig.stepFrames(31);
    // The pointer is plain, but the action is still running and so still held; finding it by tag
    // shows the lookup survived the compaction.
    EXPECT_EQ(nodes[0]->getActionByTag(4), again);
    // The new action starts its count in frame 3, so 30 of these 31 frames move the node. Node 7
    // went on undisturbed and has 32 moving frames by frame 33.
    EXPECT_NEAR(nodes[0]->getPositionY(), 30, 1e-3);
    EXPECT_EQ(nodes[1]->numberOfRunningActions(), 0u);
    EXPECT_NEAR(nodes[1]->getPositionX(), 1, 1e-3);  // stopped after its first moved frame
    EXPECT_NEAR(nodes[7]->getPositionX(), 32, 1e-3);
    nodes[0]->stopActionByTag(4);
    EXPECT_EQ(nodes[0]->numberOfRunningActions(), 0u);
}

TEST(Actions, DurationsBeyondTheNanosecondRangeLastRatherThanEndAtOnce) {
    test::Rig rig;
    RefPtr<Ticker> node = runningTicker();
    // 1e30 s is 1e39 ns, while a signed 64-bit count ends near 9.2e18. A value that wrapped round
    // could be small or negative and end the action in its first frames.
    node->runAction(Delay::create(1e30f));
    node->schedule(kTick, 1e30f);
    rig.stepFrames(3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_TRUE(node->ticks.empty());
}

TEST(Actions, ManagerLooksUpAndRemovesByTag) {
    test::Rig rig;
    RefPtr<Ticker> node = runningTicker();
    Action* slow = node->runAction(MoveBy::create(5, Point(10, 0)));
    slow->setTag(7);
    // Has no tag, and must outlast the removal by tag below.
    node->runAction(Delay::create(5));
    EXPECT_EQ(node->getActionByTag(7), slow);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Null passes through the calls: a missing part makes the whole sequence null, and running
    // null gives null back. So a part from a reverse() that does not exist leads to no action, not
    // to a partial one.
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(Sequence::create({MoveBy::create(1, Point()), nullptr}), nullptr);
}

// Touch dispatch: priorities, ties, claims, swallowing, changes during an event, the switch; keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/KeyDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/View.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {

// Written to by the probes and by several layers below, so the order between different receivers
// can be compared in one list.
std::vector<std::string> g_seen;

// Writes every event it gets as "<name> <event>".
struct Probe : Object, TouchDelegate, MultiTouchDelegate, KeyDelegate {
    // There is no init step that could fail, so finishCreate is simply told true.
    static Probe* create(const std::string& name, bool claims = true) {
        Probe* p = new Probe();
        p->name = name;
        p->claims = claims;
        return finishCreate(p, true);
    }
    // Logs first, so an unclaimed touch is still recorded. The hook then runs inside the dispatch,
    // which lets a test change registrations in mid-event. A negative claimOnly accepts any id;
    // otherwise only the touch with that id is claimed.
    bool touchBegan(Touch* t) override {
        note("began", t);
        if (onBegan) onBegan();
        return claims && (claimOnly < 0 || t->getID() == claimOnly);
    }
    void touchMoved(Touch* t) override { note("moved", t); }
    void touchEnded(Touch* t) override { note("ended", t); }
    void touchCancelled(Touch* t) override { note("cancelled", t); }
    void touchesBegan(const TouchSet& s) override { noteSet("began", s); }
    void touchesMoved(const TouchSet& s) override { noteSet("moved", s); }
    void touchesEnded(const TouchSet& s) override { noteSet("ended", s); }
    void keyBackClicked() override { g_seen.push_back(name + " back"); }
    void keyMenuClicked() override { g_seen.push_back(name + " menu"); }

    // The id is added only when it is not zero: touch 0 gives "p began" and touch 1 gives "p began
    // #1". Single-touch tests can thus leave ids out.
    void note(const char* what, Touch* t) {
        g_seen.push_back(name + " " + what + (t->getID() ? " #" + std::to_string(t->getID()) : ""));
    }
    // Logs how many touches the set holds, not which ones; "rest began x1" means one touch was
    // left in the event.
    void noteSet(const char* what, const TouchSet& s) {
        g_seen.push_back(name + " " + what + " x" + std::to_string(s.count()));
    }

    std::string name;
    bool claims = true;
    int claimOnly = -1;
    std::function<void()> onBegan;
};

// Members are destroyed in reverse order, so the probes are released before the rig goes.
struct TouchFixture : ::testing::Test {
    void SetUp() override { g_seen.clear(); }
    Probe* targeted(const std::string& name, int priority, bool swallows, bool claims = true) {
        Probe* p = Probe::create(name, claims);
        // Keeps the probe alive after the autorelease pool is emptied, and lets tests reach it by
        // its order of creation.
        probes.emplace_back(p);
        dispatcher->addTargetedDelegate(p, priority, swallows);
        return p;
    }
    Probe* standard(const std::string& name, int priority) {
        Probe* p = Probe::create(name);
        probes.emplace_back(p);
        dispatcher->addStandardDelegate(p, priority);
        return p;
    }
    test::Rig rig;
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    std::vector<RefPtr<Probe>> probes;
};

using Seen = std::vector<std::string>;

}  // namespace

// Nobody swallows here, so the single touch passes every delegate and the log shows the whole
// asking order.
TEST_F(TouchFixture, TargetedDelegatesGoByAscendingPriorityLaterRegistrationFirstOnTies) {
    targeted("five", 5, false);
    targeted("minus", -10, false);
    targeted("zeroA", 0, false);
    targeted("zeroB", 0, false);
    rig.touchDown(0, Point(10, 10));
    EXPECT_EQ(g_seen, (Seen{"minus began", "zeroB began", "zeroA began", "five began"}));
}

// A claim decides who hears of the rest of a touch; swallowing decides whether others see it at
// all. In the last case the first delegate swallows but does not claim, so the touch passes on and
// the first hears nothing more.
TEST_F(TouchFixture, ClaimsKeepTheTouchAndSwallowingTakesItOutOfTheSet) {
    struct Case {
        const char* name;
        bool swallows, claims;
        Seen expected;
    };
    const Case cases[] = {
        {"a swallowing claim", true, true, {"first began", "first moved", "first ended"}},
        {"a claim without swallowing",
         false,
         true,
         {"first began", "second began", "rest began x1", "first moved", "second moved",
          "rest moved x1", "first ended", "second ended", "rest ended x1"}},
        {"no claim",
         true,
         false,
         {"first began", "second began", "rest began x1", "second moved", "rest moved x1",
          "second ended", "rest ended x1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_seen.clear();
        // The cases share one dispatcher, and the fixture keeps the earlier probes alive, so
        // without this they would go on logging into the next case.
        dispatcher->removeAllDelegates();
        targeted("first", -5, c.swallows, c.claims);
        targeted("second", 0, false);
        standard("rest", -100);  // standard delegates come after every targeted one
        // The touch goes through its whole life, so no claim on id 0 carries over to the next
        // case.
        rig.touchDown(0, Point(1, 1));
        rig.touchMove(0, Point(2, 2));
        rig.touchUp(0, Point(2, 2));
        EXPECT_EQ(g_seen, c.expected);
    }
}

// Touches in one event are offered one by one to targeted delegates, and standard delegates get
// what remains as a single set. Touch 0 is offered but not claimed, so it stays in; touch 1 is
// claimed and swallowed, so it is taken out.
TEST_F(TouchFixture, StandardDelegatesGetTheTouchesLeftOfAnEvent) {
    Probe* picky = targeted("picky", 0, true);
    picky->claimOnly = 1;
    standard("rest", 0);
    View* view = Director::getInstance()->getView();
    // Entries with the same index in the three arrays describe one touch. The view is called
    // directly so that both touches arrive in one event.
    int ids[] = {0, 1};
    float xs[] = {10, 20}, ys[] = {10, 20};
    view->handleTouchesBegin(2, ids, xs, ys);
    EXPECT_EQ(g_seen, (Seen{"picky began", "picky began #1", "rest began x1"}));
    g_seen.clear();
    view->handleTouchesEnd(2, ids, xs, ys);
    // The claim made at the beginning still sorts the touches at the end: picky hears of touch 1
    // alone, and touch 0 goes to the set.
    EXPECT_EQ(g_seen, (Seen{"picky ended #1", "rest ended x1"}));
}

// The first delegate's hook registers one delegate and removes another while the touch is being
// handed out. The removed one is still due its turn and must not get it; the new one would sort
// first but must wait for the next event.
TEST_F(TouchFixture, AdditionsDuringAnEventWaitRemovalsTakeEffectAtOnce) {
    Probe* first = targeted("first", -10, false, false);
    targeted("doomed", 0, false);
    Probe* late = Probe::create("late");
    probes.emplace_back(late);
    // The hook runs again on the second touch, so this flag keeps the registration changes to the
    // first one.
    bool once = true;
    first->onBegan = [&] {
        if (!once) return;
        once = false;
        dispatcher->addTargetedDelegate(late, -20, false);
        // Index 1 is "doomed", the second probe created. A probe has both touch delegate
        // interfaces, so the cast says which one is meant.
        dispatcher->removeDelegate(static_cast<TouchDelegate*>(probes[1].get()));
    };
    rig.touchDown(0, Point(1, 1));
    rig.touchUp(0, Point(1, 1));
    // The release adds no line: the only delegate that was asked did not claim the touch.
    EXPECT_EQ(g_seen, (Seen{"first began"}));
    g_seen.clear();
    rig.touchDown(0, Point(1, 1));
    // Now -20 sorts ahead of -10, so the late one is asked first.
    EXPECT_EQ(g_seen, (Seen{"late began", "first began"}));
    EXPECT_FALSE(dispatcher->isRegistered(static_cast<TouchDelegate*>(probes[1].get())));
}

// The first registration wins until it is removed, whether the second attempt is targeted or
// standard.
TEST_F(TouchFixture, ASecondRegistrationIsIgnored) {
    Probe* p = targeted("p", 10, false);
    Probe* q = targeted("q", 0, false);
    dispatcher->addTargetedDelegate(p, -50, true);
    dispatcher->addStandardDelegate(p, -50);
    rig.touchDown(0, Point(1, 1));
    // Had the second call moved p to -50, p would have come before q.
    EXPECT_EQ(g_seen, (Seen{"q began", "p began"}));
    // The entry is kept as a copy, so the three checks look at one moment whatever happens to the
    // dispatcher afterwards.
    const TouchDispatcher::TargetedEntry entry = test::Rig::touchEntryOf(p);
    EXPECT_TRUE(entry.registered);
    EXPECT_EQ(entry.priority, 10);
    EXPECT_FALSE(entry.swallows);
    dispatcher->removeDelegate(static_cast<TouchDelegate*>(q));
    EXPECT_FALSE(test::Rig::touchEntryOf(q).registered);
    Probe* s = standard("s", -5);
    EXPECT_FALSE(test::Rig::touchEntryOf(s).registered);  // standard delegates are not targeted
    // After a removal the delegate counts as new, so this time the priority and the swallowing
    // flag are taken.
    dispatcher->addTargetedDelegate(q, -7, true);
    EXPECT_EQ(test::Rig::touchEntryOf(q).priority, -7);
    EXPECT_TRUE(test::Rig::touchEntryOf(q).swallows);
}

// The switch covers touches alone. The same probe is registered for both touches and keys, so the
// log shows which kind got through.
TEST_F(TouchFixture, DeliveryOffDropsTouchesButTheBackKeyWorks) {
    Probe* p = targeted("p", 0, true);
    standard("rest", 0);
    Director::getInstance()->getKeyDispatcher()->addDelegate(p);
    dispatcher->setDispatchEvents(false);
    rig.tap(Point(5, 5));
    rig.back();
    EXPECT_EQ(g_seen, (Seen{"p back"}));
    // Dropped, not queued: nothing arrives when delivery resumes.
    dispatcher->setDispatchEvents(true);
    rig.stepFrames(1);
    EXPECT_EQ(g_seen, (Seen{"p back"}));
    rig.tap(Point(5, 5));
    // "rest" stays silent even with delivery on, because p claims and swallows the touch before
    // the standard delegates are reached.
    EXPECT_EQ(g_seen, (Seen{"p back", "p began", "p ended"}));
}

// The release never reaches p, so its claim on id 0 is left over when that id begins again. The
// new beginning must replace the old claim; the log has one end for two beginnings, and no cancel
// for the lost touch.
TEST_F(TouchFixture, ATouchWhoseEndWasDroppedIsForgottenWhenItsIdBeginsAgain) {
    targeted("p", 0, true);
    rig.touchDown(0, Point(5, 5));
    dispatcher->setDispatchEvents(false);
    rig.touchUp(0, Point(5, 5));
    dispatcher->setDispatchEvents(true);
    rig.touchDown(0, Point(6, 6));
    rig.touchUp(0, Point(6, 6));
    EXPECT_EQ(g_seen, (Seen{"p began", "p began", "p ended"}));
}

TEST_F(TouchFixture, TouchCarriesItsStartPreviousAndDelta) {
    struct Tracker : Layer {
        std::vector<Point> at;
        bool touchBegan(Touch*) override { return true; }
        // Overwrites the list on each move, so after a drag it describes the last move only.
        void touchMoved(Touch* t) override {
            at = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
        }
    };
    Scene* scene = rig.runScene();
    Tracker* tracker = new Tracker();
    tracker->init();
    tracker->autorelease();
    tracker->setTouchEnabled(true);
    tracker->setTouchMode(TouchMode::OneByOne);
    scene->addChild(tracker);
    // Three steps over 60 points put the moves at y = 120, 140 and 160. The last one therefore has
    // previous 140, location 160 and delta 20, while the start stays at 100.
    rig.drag(Point(100, 100), Point(100, 160), 3);
    ASSERT_EQ(tracker->at.size(), 4u);
    EXPECT_TRUE(tracker->at[0].equals(Point(100, 100)));
    EXPECT_TRUE(tracker->at[1].equals(Point(100, 140), 1e-3f));
    EXPECT_TRUE(tracker->at[2].equals(Point(100, 160), 1e-3f));
    EXPECT_TRUE(tracker->at[3].equals(Point(0, 20), 1e-3f));
}

// The layers are set up before they are added, and the registration happens when they enter.
// Adding a subtree registers the parent first and the child second.
TEST_F(TouchFixture, LayersRegisterOnEnterBeforeTheirChildrenAndLeaveOnExit) {
    struct NamedLayer : Layer {
        std::string name;
        bool touchBegan(Touch*) override {
            g_seen.push_back(name);
            return true;
        }
        void touchesBegan(const TouchSet&) override { g_seen.push_back(name + " all"); }
    };
    // The log carries the bare name for a targeted call and adds " all" for a standard one, which
    // shows how the layer was registered.
    auto make = [](const std::string& name, TouchMode mode) {
        NamedLayer* l = new NamedLayer();
        l->init();
        l->autorelease();
        l->name = name;
        l->setTouchEnabled(true);
        l->setTouchMode(mode);
        return l;
    };
    Scene* scene = rig.runScene();
    NamedLayer* parent = make("parent", TouchMode::OneByOne);
    NamedLayer* child = make("child", TouchMode::OneByOne);
    NamedLayer* whole = make("whole", TouchMode::AllAtOnce);  // the default mode: standard
    parent->addChild(child);
    scene->addChild(whole);
    scene->addChild(parent);
    // Same priority: the child registered after its parent, so it is asked first and swallows.
    rig.tap(Point(10, 10));
    EXPECT_EQ(g_seen, (Seen{"child"}));
    g_seen.clear();
    // A new priority takes effect on a layer that is already running. The child now sorts after
    // its parent, which claims and swallows the tap in its turn.
    child->setTouchPriority(5);
    rig.tap(Point(10, 10));
    EXPECT_EQ(g_seen, (Seen{"parent"}));
    g_seen.clear();
    // Taking the parent out makes the child below it leave too, so only the standard layer is left
    // to hear the tap.
    parent->removeFromParent();
    rig.tap(Point(10, 10));
    EXPECT_EQ(g_seen, (Seen{"whole all"}));
    g_seen.clear();
    // The layer is still in the running scene here, so switching touches off has to end the
    // registration by itself, without an exit.
    whole->setTouchEnabled(false);
    rig.tap(Point(10, 10));
    EXPECT_TRUE(g_seen.empty());
}

// The removal drops the scene's reference and the layer's registration while touchEnded is still
// on the stack, so the object has to last until that call returns.
TEST_F(TouchFixture, DelegateRemovingItselfWithCleanupDuringItsCallIsSafe) {
    struct Quitter : Layer {
        bool touchBegan(Touch*) override { return true; }
        void touchEnded(Touch*) override { removeFromParent(true); }
    };
    Scene* scene = rig.runScene();
    // Taken after the scene is running, so the scene counts in both readings and only the layer
    // can make a difference.
    long before = rig.liveObjects();
    Quitter* q = new Quitter();
    q->init();
    q->autorelease();
    q->setTouchEnabled(true);
    q->setTouchMode(TouchMode::OneByOne);
    scene->addChild(q);
    // Ends the autorelease pool's hold on the layer, so that the removal below is what lets it go.
    rig.stepFrames(1);
    rig.tap(Point(1, 1));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(rig.liveObjects(), before);
}

// Keys have no priority and nobody claims them: each delegate registered hears each key.
TEST_F(TouchFixture, KeysReachEveryDelegateInRegistrationOrder) {
    KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher();
    Probe* a = Probe::create("a");
    Probe* b = Probe::create("b");
    Probe* c = Probe::create("c");
    for (Probe* p : {a, b, c}) probes.emplace_back(p);
    keys->addDelegate(b);
    keys->addDelegate(a);
    // Were this a second entry, b would be logged twice; were it a move, a would come first.
    keys->addDelegate(b);  // ignored
    rig.menu();
    EXPECT_EQ(g_seen, (Seen{"b menu", "a menu"}));
    keys->removeDelegate(b);
    keys->addDelegate(c);
    g_seen.clear();
    rig.back();
    EXPECT_EQ(g_seen, (Seen{"a back", "c back"}));

    // A layer with keys enabled listens while it runs.
    struct KeyLayer : Layer {
        void keyBackClicked() override { g_seen.push_back("layer back"); }
    };
    Scene* scene = rig.runScene();
    KeyLayer* layer = new KeyLayer();
    layer->init();
    layer->autorelease();
    // Set before the layer enters, so it starts listening on entering and queues after the
    // delegates already registered.
    layer->setKeysEnabled(true);
    scene->addChild(layer);
    g_seen.clear();
    rig.back();
    layer->removeFromParent();
    rig.back();
    // The two back presses run together here: the first reaches a, c and the layer, the second
    // only a and c, since leaving the scene ended the layer's listening.
    EXPECT_EQ(g_seen, (Seen{"a back", "c back", "layer back", "a back", "c back"}));
}

// The tall frame scales by 1080 / 640 = 1.6875 and leaves bars above and below, so the tap is
// aimed right only if both the scale and the offset are applied.
TEST(Touch, TapCenterOfGoesThroughTheDispatcher) {
    struct Button : Layer {
        int taps = 0;
        // The bounding box is in the parent's space, so the touch is converted to that space, not
        // to the button's own. Without a parent there is no such space, and the touch is not
        // claimed.
        bool touchBegan(Touch* t) override {
            return getParent() &&
                   boundingBox().containsPoint(getParent()->convertToNodeSpace(t->getLocation()));
        }
        void touchEnded(Touch*) override { ++taps; }
    };
    test::RigOptions options;
    options.frameWidth = 1080;
    options.frameHeight = 2400;
    test::Rig tall(options);
    Scene* scene = tall.runScene();
    Button* button = new Button();
    button->init();
    button->autorelease();
    // A layer starts out as large as the window, which would make a tap anywhere count as a hit.
    button->setContentSize(Size(40, 40));
    button->setPosition(600, 900);
    button->setTouchEnabled(true);
    button->setTouchMode(TouchMode::OneByOne);
    scene->addChild(button);
    // Created but not yet registered, so the first tap still reaches the button.
    RefPtr<Probe> cover = Probe::create("cover");
    tall.tapCenterOf(button);
    EXPECT_EQ(button->taps, 1);
    // A swallowing cover above it takes the tap.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(cover, -200, true);
    tall.tapCenterOf(button);
    // Still one: the cover is asked earlier, at -200, and swallows the tap, so the button sees
    // neither its beginning nor its end.
    EXPECT_EQ(button->taps, 1);
}

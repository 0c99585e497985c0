// The notification centre: order, senders, and changes made while a post is running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/NotificationCenter.h"
#include "engine/base/Values.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {
// The shared record of observer calls, in the order they happen. It outlives a single test, so the
// fixture clears it, and tests clear it again between posts.
std::vector<std::string> g_calls;

// An observer that writes its calls to g_calls and can then run a hook, which lets a test change
// registrations or references from inside a post.
struct Watcher : Object {
    std::string name;
    std::function<void(Watcher*, Object*)> onNote;
    explicit Watcher(std::string n) : name(std::move(n)) {}
    void note(Object* o) {
        auto* s = dynamic_cast<String*>(o);
        // Watcher "a" given the string "x" records "a:x". With a null object the cast gives null
        // and the entry is just "a".
        g_calls.push_back(name + (s ? ":" + s->getString() : ""));
        // The hook runs after the entry is written, so whatever the hook records comes behind it.
        if (onNote) onNote(this, o);
    }
    // The "!" would show that a second registration had replaced the first selector.
    void other(Object*) { g_calls.push_back(name + "!"); }
};

NotificationCenter* center() { return NotificationCenter::getInstance(); }

// With the default null sender, the observer is called for posts from any sender.
void observe(Watcher* w, const std::string& name = "N", Object* sender = nullptr) {
    center()->addObserver(w, selector<NotificationSelector>(&Watcher::note), name, sender);
}

struct NotificationCenterTest : ::testing::Test {
    test::Rig rig;
    RefPtr<Watcher> a{new Watcher("a")}, b{new Watcher("b")}, c{new Watcher("c")};
    NotificationCenterTest() {
        // A new object starts with one reference and the RefPtr adds another. Releasing the first
        // leaves the RefPtr as sole owner, which the later check for a retain count of 1 depends
        // on.
        a->release();
        b->release();
        c->release();
        g_calls.clear();
    }
};
}  // namespace

TEST_F(NotificationCenterTest, ObserversRunInRegistrationOrderAndTheSameNameOnce) {
    observe(b);
    observe(a);
    observe(a);  // kept once, the first selector stands
    center()->addObserver(a, selector<NotificationSelector>(&Watcher::other), "N");
    observe(c, "Other");
    String* payload = String::create("x");
    center()->postNotification("N", payload);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:x", "a:x"}));
    EXPECT_EQ(a->retainCount(), 1u);  // not retained while registered

    g_calls.clear();
    center()->removeObserver(b, "N");
    center()->postNotification("N");
    center()->postNotification("Other");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "c"}));
    // The result is the number of registrations removed: one for a, although it was registered
    // three times under this name.
    EXPECT_EQ(center()->removeAllObservers(a), 1);
    EXPECT_EQ(center()->removeAllObservers(c), 1);
    EXPECT_EQ(center()->observerCount(), 0u);
}

TEST_F(NotificationCenterTest, ASenderFilterPassesOnlyThatSendersPosts) {
    String* mine = String::create("mine");
    observe(a, "N", mine);
    observe(b);
    center()->postNotification("N", String::create("theirs"));
    center()->postNotification("N", mine);
    // The first post reaches only b, because a waits for mine. The second reaches both, in
    // registration order.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:theirs", "a:mine", "b:mine"}));
}

TEST_F(NotificationCenterTest, ChangesDuringAPostFollowTheSnapshot) {
    // a adds c and removes b, then re-observes itself; none of that changes who this post calls
    // beyond b, which is no longer called once removed.
    a->onNote = [this](Watcher* self, Object*) {
        // In the first post only "a" is recorded, so the size is 1 and the changes are made. In
        // the second, c has run before a, the size is 2 and the hook leaves the list alone.
        if (g_calls.size() > 1) return;
        observe(c);
        center()->removeObserver(b, "N");
        center()->removeObserver(self, "N");
        observe(self);
    };
    observe(a);
    observe(b);
    center()->postNotification("N");
    // c, added during the post, has to wait for the next one, and a is not called again for its
    // new registration.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));

    g_calls.clear();
    center()->postNotification("N");
    // Removing and re-adding itself moved a behind c.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c", "a"}));
}

TEST_F(NotificationCenterTest, AnObserverDroppingItsLastReferenceIsHeldUntilItsCallEnds) {
    // Kept in a plain pointer, so that the reference from new is the only one and the hook can
    // drop it.
    Watcher* last = new Watcher("last");
    last->onNote = [](Watcher* self, Object*) {
        // Must come before the release: registering does not retain, so the centre would otherwise
        // keep a pointer to a freed watcher.
        center()->removeAllObservers(self);
        self->release();  // drops the only reference while its own call runs
        g_calls.push_back("released");
    };
    observe(a);
    observe(last);
    center()->postNotification("N");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "last", "released"}));
    EXPECT_EQ(center()->observerCount(), 1u);
}

// Objects, containers, selectors, geometry, files and the frame clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/Selector.h"
#include "engine/base/Values.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/test/Rig.h"
#include "engine/text/FontMetrics.h"

using namespace engine;

namespace {
// Has one virtual and one plain member, so selectors of both kinds can be compared. It starts at
// zero calls.
struct Probe : Object {
    int calls = 0;
    virtual void hit() { ++calls; }
    void other() {}
};
// Adds 10 where the base adds 1, so the total tells which version ran.
struct DerivedProbe : Probe {
    void hit() override { calls += 10; }
};
}  // namespace

TEST(Object, AutoreleasedObjectLivesUntilTheFrameEnds) {
    if (!test::Rig::countsLiveObjects()) GTEST_SKIP() << "no live-object count in this build";
    test::Rig rig;
    long start = Object::liveCount();
    String* s = String::create("x");
    EXPECT_EQ(Object::liveCount(), start + 1);
    Array* a = Array::create();
    // Without this retain the array would go with the pool at the end of the frame and take the
    // string along. After the step the array has only this reference and the string only the
    // array's, so the single release below frees both.
    a->retain();
    a->addObject(s);
    rig.stepFrames(1);
    EXPECT_EQ(Object::liveCount(), start + 2);  // the array holds the string
    EXPECT_EQ(s->retainCount(), 1u);
    a->release();
    EXPECT_EQ(Object::liveCount(), start);
}

TEST(Object, NestedPoolDrainsOnlyItsOwnObjects) {
    if (!test::Rig::countsLiveObjects()) GTEST_SKIP() << "no live-object count in this build";
    test::Rig rig;
    long start = Object::liveCount();
    // Goes to the pool outside the block, so it outlives the inner pool and is freed by the frame
    // step. The second integer dies at the closing brace, which leaves start + 1.
    Integer::create(1);
    {
        AutoreleasePool inner;
        Integer::create(2);
        EXPECT_EQ(inner.size(), 1u);
    }
    EXPECT_EQ(Object::liveCount(), start + 1);
    rig.stepFrames(1);
    EXPECT_EQ(Object::liveCount(), start);
}

TEST(Singletons, APurgeRegisteredAgainRunsOnceInItsLatestPlace) {
    // As a singleton purged during a run and made again registers again.
    static std::vector<char> runs;
    // The vector is static because lambdas passed as plain function pointers can't capture.
    // Clearing it keeps a repeated run in the same process from seeing old entries.
    runs.clear();
    void (*a)() = [] { runs.push_back('a'); };
    void (*b)() = [] { runs.push_back('b'); };
    registerPurge(a);
    registerPurge(b);
    // Registering again moves the entry to the end instead of adding a second one: a, b becomes b,
    // a, and then c follows. Purging runs backwards through that list, giving c, a, b.
    registerPurge(a);
    registerPurge([] { runs.push_back('c'); });
    purgeAllSingletons();
    EXPECT_EQ(runs, (std::vector<char>{'c', 'a', 'b'}));
}

TEST(Containers, ArrayKeepsOrderAndRetains) {
    test::Rig rig;
    Array* a = Array::create();
    for (int i = 0; i < 5; ++i) a->addObject(Integer::create(i));
    a->insertObject(Integer::create(9), 2);
    // An index past the end still adds the object, while removing at 42 below changes nothing. The
    // values go from 0 1 9 2 3 4 7 to 1 9 2 3 4 7 before sorting.
    a->insertObject(Integer::create(7), 100);
    a->removeObjectAtIndex(0);
    a->removeObjectAtIndex(42);
    // The casts are unchecked, so this comparison only suits an array that holds nothing but
    // Integer objects.
    a->sort([](Object* x, Object* y) {
        return static_cast<Integer*>(x)->getValue() < static_cast<Integer*>(y)->getValue();
    });
    std::vector<int> got;
    for (Object* o : *a) got.push_back(static_cast<Integer*>(o)->getValue());
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 7, 9}));
    // Six values remain, so index 6 is just past the end and reads as null.
    EXPECT_EQ(a->objectAtIndex(6), nullptr);
    EXPECT_EQ(a->indexOfObject(nullptr), -1);
}

TEST(Containers, DictionariesKeepInsertionOrderAcrossReplace) {
    test::Rig rig;
    Dictionary* d = Dictionary::create();
    d->setObject(Integer::create(1), "b");
    d->setObject(Integer::create(2), "a");
    // Replacing the value under "b" keeps the key's first place, so the order stays b, a and not
    // a, b.
    d->setObject(Integer::create(3), "b");
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(d->objectForKeyAs<Integer>("b")->getValue(), 3);
    d->removeObjectForKey("b");
    d->removeObjectForKey("missing");
    EXPECT_EQ(d->count(), 1u);
    IntDictionary* id = IntDictionary::create();
    id->setObject(Integer::create(5), 30);
    id->setObject(Integer::create(6), -1);
    // Integer keys also come back in insertion order, not sorted: 30 stays ahead of -1.
    EXPECT_EQ(id->allKeys(), (std::vector<int>{30, -1}));
}

TEST(Containers, DictionaryOrderSurvivesAnyMixOfAddsRemovesAndReads) {
    // Removal only marks a key's place; the order read back must still be a list's.
    test::Rig rig;
    IntDictionary* d = IntDictionary::create();
    std::vector<int> model;
    // A fixed seed makes a failing step come back at the same number. The unsigned product wraps
    // by definition, and the shift drops the low bits, which repeat quickly in this kind of
    // generator.
    unsigned seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int step = 0; step < 20000; ++step) {
        // With 64 keys over 20000 steps, keys are often replaced, removed and added again. Of ten
        // operations five set, four remove and one reads the order, so several changes can pile up
        // between reads.
        const int key = static_cast<int>(next() % 64);
        const unsigned op = next() % 10;
        auto at = std::find(model.begin(), model.end(), key);
        if (op < 5) {
            d->setObject(Integer::create(step), key);
            // The model grows only for a new key, since a replaced one keeps its place. A key that
            // was removed and set again goes to the end.
            if (at == model.end()) model.push_back(key);
        } else if (op < 9) {
            d->removeObjectForKey(key);
            if (at != model.end()) model.erase(at);
        } else {
            ASSERT_EQ(d->allKeys(), model) << step;
        }
        ASSERT_EQ(d->count(), model.size());
        ASSERT_EQ(d->containsKey(key), std::find(model.begin(), model.end(), key) != model.end());
    }
    EXPECT_EQ(d->allKeys(), model);
    d->removeAllObjects();
    d->setObject(Integer::create(1), 9);
    EXPECT_EQ(d->allKeys(), std::vector<int>{9});
}

// The language leaves equality of pointers to virtual members unspecified, yet a selector must be
// recognised when it is passed a second time, so the test pins that down for the compiler in use.
TEST(Selectors, CompareEqualThroughVirtualMembers) {
    VoidSelector a = selector<VoidSelector>(&Probe::hit);
    VoidSelector b = selector<VoidSelector>(&Probe::hit);
    VoidSelector c = selector<VoidSelector>(&Probe::other);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    DerivedProbe d;
    // The call goes through an Object pointer and a selector taken from Probe, and still reaches
    // the override: 10 calls, not 1.
    Object* target = &d;
    (target->*a)();
    EXPECT_EQ(d.calls, 10);
}

TEST(Geometry, TransformsInvertAndBound) {
    AffineTransform t = AffineTransform::identity().translated(10, 20).rotated(0.5f).scaled(2, -1);
    Point p(3, 4);
    // Rotation and scaling in floats don't undo exactly, hence the tolerance.
    EXPECT_TRUE(t.inverted().apply(t.apply(p)).equals(p, 1e-4f));
    // Mirroring sends x from 0..10 to -10..0. The result is a bounding box with its origin at the
    // new left edge and a positive width, not a rectangle of width -10.
    Rect r = AffineTransform::identity().scaled(-1, 1).apply(Rect(0, 0, 10, 5));
    EXPECT_TRUE(r.equals(Rect(-10, 0, 10, 5)));
    // The far edges belong to the rectangle, so the corner (10, 10) is inside.
    EXPECT_TRUE(Rect(0, 0, 10, 10).containsPoint(Point(10, 10)));
    EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint(Point(10.01f, 5)));
}

TEST(Files, SearchOrderIsMemoryThenWritableThenRoots) {
    test::Rig rig;
    std::string root = rig.writablePath() + "res/";
    // The folder has to exist first, because fopen creates files but not directories.
    std::filesystem::create_directories(root);
    auto write = [](const std::string& path, const std::string& text) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    };
    write(root + "a.txt", "root");
    FileUtils* fu = FileUtils::getInstance();
    fu->addSearchPath(root);
    std::string out;
    ASSERT_TRUE(fu->getFileData("a.txt", out));
    EXPECT_EQ(out, "root");
    // The same name was already found in the root, so this also shows that an earlier lookup
    // doesn't hide a newer file in the writable folder.
    write(rig.writablePath() + "a.txt", "update");
    ASSERT_TRUE(fu->getFileData("a.txt", out));
    EXPECT_EQ(out, "update");
    // The explicit length keeps the zero byte and what follows it; built from the bare literal,
    // the string would stop after 3 bytes instead of 7.
    rig.addFile("a.txt", std::string("mem\0ory", 7));
    ASSERT_TRUE(fu->getFileData("a.txt", out));
    EXPECT_EQ(out.size(), 7u);
    // A name found nowhere comes back unchanged, so the result alone doesn't prove that the file
    // exists.
    EXPECT_EQ(fu->fullPathForFilename("none.png"), "none.png");
    EXPECT_FALSE(fu->getFileData("none.png", out));
    EXPECT_TRUE(rig.messageBoxes().empty());
    // Until here failed lookups were silent. With the notice on, the one failed read below shows
    // exactly one message box.
    fu->setMissingFileNotice(true);
    EXPECT_FALSE(fu->getFileData("none.png", out));
    EXPECT_EQ(rig.messageBoxes().size(), 1u);
}

TEST(Files, PathsBesideAFileKeepItsDirectoryUnlessAbsolute) {
    struct Case {
        const char* file;
        const char* name;
        const char* expected;
    };
    // The directory is cut at the last slash of the file and put before the name. A file without a
    // slash adds nothing, and a name that starts with a slash is used as it is.
    for (const Case& c : {Case{"sheets/ui.plist", "ui.png", "sheets/ui.png"},
                          Case{"ui.plist", "sub/ui.png", "sub/ui.png"},
                          Case{"/data/fx/burst.plist", "spark.png", "/data/fx/spark.png"},
                          Case{"sheets/ui.plist", "/opt/ui.png", "/opt/ui.png"}}) {
        EXPECT_EQ(FileUtils::pathBeside(c.file, c.name), c.expected) << c.file << " " << c.name;
    }
}

TEST(FrameClock, FramesAreWholeNanosecondsRoundedUp) {
    test::Rig rig;
    // A sixtieth of a second is 16666666.67 ns. Rounded up, 60 frames make 1000000020 ns and reach
    // the full second; rounded down they would stop at 999999960, and the second would not have
    // passed by frame 60.
    EXPECT_EQ(Director::getInstance()->frameNanos(), 16666667);
    rig.advance(1.0);
    EXPECT_EQ(rig.frame(), 60u);
    EXPECT_GE(Clock::getInstance()->nowNanos(), 1000000000);
    EXPECT_EQ(Clock::getInstance()->wallSeconds(), rig.options().wallEpoch + 1);
}

TEST(FrameClock, PostedClosuresRunAtTheStartOfTheNextFrame) {
    test::Rig rig;
    std::vector<int> order;
    Director* d = Director::getInstance();
    d->postToMainThread([&] {
        order.push_back(1);
        // Posted while the queue is being run, so it waits for the following frame. A closure that
        // keeps posting itself therefore can't hold up a frame forever.
        d->postToMainThread([&] { order.push_back(3); });
    });
    d->postToMainThread([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    rig.stepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    rig.stepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(FrameClock, OnlyTheDirectorsThreadIsTheMainThread) {
    test::Rig rig;
    Director* d = Director::getInstance();
    EXPECT_TRUE(d->isMainThread());
    // Starts as true so that the false below must have come from the other thread. Joining before
    // the read also keeps the two threads from touching it at once.
    bool elsewhere = true;
    std::thread other([&] { elsewhere = d->isMainThread(); });
    other.join();
    EXPECT_FALSE(elsewhere);
    // A loop stepped from another thread makes that one the main thread.
    std::thread loop([&] {
        d->stepFrame();
        elsewhere = d->isMainThread();
    });
    loop.join();
    EXPECT_TRUE(elsewhere);
    EXPECT_FALSE(d->isMainThread());
    // Stepping here claims the role back, as the thread that stepped last is the main one.
    d->stepFrame();
    EXPECT_TRUE(d->isMainThread());
}

TEST(FontMetrics, FixedAdvances) {
    // The three escaped bytes are one UTF-8 character. At size 20 the two letters take 10 each and
    // the wide character 20, which makes 40; counting bytes would give a different sum.
    EXPECT_FLOAT_EQ(FontMetrics::lineWidth("ab\xE4\xB8\x80", 20), 40);
    // The widest line sets the width, 4 letters of 5 each, and two lines of 12 give the height of
    // 24.
    Size s = FontMetrics::measure("abcd\nx", "JLinXin.ttf", 10);
    EXPECT_FLOAT_EQ(s.width, 20);
    EXPECT_FLOAT_EQ(s.height, 24);
}

// The run loop: the order of a frame, stopped and ended frames, and its lifetime beside the HTTP
// client.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpTransport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RunLoop.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {

struct Tracked : Object {
    explicit Tracked(bool* alive) : m_alive(alive) { *m_alive = true; }
    ~Tracked() override { *m_alive = false; }
    bool* m_alive;
};

// Stands in for the director's part of a frame and notes what the loop had done before it.
struct JournalFrame : RunLoop::Frame {
    void runFrame(float dt) override {
        RunLoop* loop = RunLoop::getInstance();
        journal.push_back("frame dt=" + std::to_string(dt == loop->frameDelta()) + " posted=" +
                          std::to_string(*posted) + " pooled=" + std::to_string(*pooledAlive) +
                          " count=" + std::to_string(loop->getFrameCount()));
    }
    bool hasEnded() const override { return ended; }
    std::vector<std::string> journal;
    const bool* posted = nullptr;
    const bool* pooledAlive = nullptr;
    bool ended = false;
};

// Puts the journal frame in the director's place for the test's length.
struct RunLoopFixture : ::testing::Test {
    void SetUp() override {
        loop = RunLoop::getInstance();
        director = loop->getFrame();
        frame.posted = &posted;
        frame.pooledAlive = &pooledAlive;
        loop->setFrame(&frame);
    }
    void TearDown() override { loop->setFrame(director); }
    // Posts a closure and autoreleases an object, for the next frame to run and drain.
    void queueWork() {
        posted = false;
        loop->postToMainThread([this] { posted = true; });
        (new Tracked(&pooledAlive))->autorelease();
    }

    test::Rig rig;
    RunLoop* loop = nullptr;
    RunLoop::Frame* director = nullptr;
    JournalFrame frame;
    bool posted = false;
    bool pooledAlive = false;
};

}  // namespace

TEST_F(RunLoopFixture, AFrameRunsTheQueueThenItsFrameThenDrainsThePoolThenCounts) {
    uint64_t count = loop->getFrameCount();
    queueWork();
    loop->stepFrame();
    ASSERT_EQ(frame.journal.size(), 1u);
    EXPECT_EQ(frame.journal[0], "frame dt=1 posted=1 pooled=1 count=" + std::to_string(count));
    EXPECT_FALSE(pooledAlive);
    EXPECT_EQ(loop->getFrameCount(), count + 1);
}

TEST_F(RunLoopFixture, AStoppedOrEndedLoopMovesOnlyTheClock) {
    struct Case {
        const char* name;
        void (*hold)(RunLoop*, JournalFrame&);
        void (*release)(RunLoop*, JournalFrame&);
    };
    const Case cases[] = {
        {"stopped", [](RunLoop* l, JournalFrame&) { l->stopAnimation(); },
         [](RunLoop* l, JournalFrame&) { l->startAnimation(); }},
        {"ended", [](RunLoop*, JournalFrame& f) { f.ended = true; },
         [](RunLoop*, JournalFrame& f) { f.ended = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.journal.clear();
        queueWork();
        c.hold(loop, frame);
        uint64_t count = loop->getFrameCount();
        int64_t before = Clock::getInstance()->nowNanos();
        loop->stepFrame();
        EXPECT_EQ(Clock::getInstance()->nowNanos(), before + loop->frameNanos());
        EXPECT_FALSE(posted);
        EXPECT_EQ(loop->pendingMainThreadTasks(), 1u);
        EXPECT_TRUE(pooledAlive);
        EXPECT_TRUE(frame.journal.empty());
        EXPECT_EQ(loop->getFrameCount(), count);
        // Going on, the next frame runs what waited.
        c.release(loop, frame);
        loop->stepFrame();
        EXPECT_TRUE(posted);
        EXPECT_FALSE(pooledAlive);
        EXPECT_EQ(frame.journal.size(), 1u);
        EXPECT_EQ(loop->getFrameCount(), count + 1);
    }
}

namespace {
// Completes one last answer as it goes, as a worker finishing at teardown does: the answer is
// posted to the run loop, which must still stand.
struct LastWordTransport : HttpTransport {
    explicit LastWordTransport(bool* loopStood) : m_loopStood(loopStood) {}
    ~LastWordTransport() override {
        *m_loopStood = RunLoop::peekInstance() != nullptr;
        HttpResult result;
        result.number = 1;
        complete(std::move(result));
    }
    void submit(const HttpJob&) override {}
    bool* m_loopStood;
};
}  // namespace

TEST(RunLoop, IsMadeBeforeTheHttpClientAndPurgedAfterIt) {
    test::Rig rig;
    purgeAllSingletons();
    ASSERT_EQ(RunLoop::peekInstance(), nullptr);
    bool loopStood = false;
    HttpClient::getInstance()->setTransport(std::make_unique<LastWordTransport>(&loopStood));
    EXPECT_NE(RunLoop::peekInstance(), nullptr);
    purgeAllSingletons();
    EXPECT_TRUE(loopStood);
    EXPECT_EQ(RunLoop::peekInstance(), nullptr);
}

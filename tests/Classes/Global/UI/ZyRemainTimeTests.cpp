// A countdown's refresh: just past each change of the figure its text shows, and every second
// in the last minute; rescheduling replaces the interval.
#include "Global/UI/ZyRemainTime.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../ScreenFixture.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"
#include "engine/test/Rig.h"

namespace {
// A node that keeps the frames its countdown ran on, and reschedules itself as a countdown does.
struct Ticker : ZyLayer {
    static Ticker* create() {
        auto* t = new Ticker();
        return engine::finishCreate(t, t->init());
    }
    void tick(float elapsed) {
        ticks.push_back(elapsed);
        left -= static_cast<int>(elapsed + 0.1f);
        scheduleRemainTime(left, this, engine::selector<engine::TickSelector>(&Ticker::tick));
    }
    int left = 0;
    std::vector<float> ticks;
};
}  // namespace

TEST(ZyRemainTime, TheIntervalEndsJustPastTheNextChangeOfTheShownFigure) {
    struct Case {
        int seconds;
        int interval;
    };
    const Case cases[] = {
        {0, 1},
        {59, 1},
        {60, 1},
        {61, 2},
        {125, 6},
        {3599, 60},
        {3600, 1},
        {3725, 126},
        {86399, 3600},
        {86400, 1},
        {90000, 3601},
        // A time already out is looked at again in a second, never every frame.
        {-5, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(remainTimeInterval(c.seconds), c.interval) << c.seconds;
}

TEST(ZyRemainTime, ACountdownRescheduledFromItsTickRunsAtEachNewInterval) {
    engine::test::Rig rig;
    testscreen::useDesignSize();
    Ticker* ticker = Ticker::create();
    SceneManager::sharedInstance()->pushLayer(ticker);
    rig.stepFrames(1);
    ticker->left = 125;
    scheduleRemainTime(ticker->left, ticker, engine::selector<engine::TickSelector>(&Ticker::tick));
    rig.advance(5.9);
    EXPECT_TRUE(ticker->ticks.empty());
    rig.advance(0.2);
    ASSERT_EQ(ticker->ticks.size(), 1u);
    EXPECT_NEAR(ticker->ticks[0], 6.0f, 0.05f);
    // 119 left: the next change of the minutes is 60 seconds on.
    rig.advance(59.8);
    EXPECT_EQ(ticker->ticks.size(), 1u);
    rig.advance(0.3);
    ASSERT_EQ(ticker->ticks.size(), 2u);
    EXPECT_EQ(ticker->left, 59);
    // Under a minute, every second.
    rig.advance(3.05);
    EXPECT_EQ(ticker->ticks.size(), 5u);
    // Nothing for a missing node.
    scheduleRemainTime(10, nullptr, engine::selector<engine::TickSelector>(&Ticker::tick));
}

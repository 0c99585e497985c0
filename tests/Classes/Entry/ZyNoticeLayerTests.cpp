// The notice strip on the virtual clock with the engine's fixed font metrics (a letter of a 24-pt
// label is 12 points wide): when each label starts and stops, and the server notices it clears.
#include <gtest/gtest.h>

#include <string>

#include "../ScreenFixture.h"
#include "Entry/ZyNoticeData.h"
#include "Entry/ZyNoticeLayer.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyLabel.h"
#include "engine/test/Rig.h"

namespace {
struct StripRig {
    engine::test::Rig rig;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    StripRig() {
        testscreen::useDesignSize();
        SceneManager::sharedInstance()->pushLayer(testscreen::HookScreen::create());
        rig.stepFrames(1);
    }
    void serverNotices(const std::vector<std::string>& texts) {
        Json::Value answer;
        answer["notices"] = Json::Value(Json::arrayValue);
        for (const std::string& t : texts)
            answer["notices"].append(Json::Value())["notice_detail"] = t;
        data->getNoticeData()->loadData(answer);
    }
    // A strip of the notices now held, on the running screen as the data manager puts it.
    ZyNoticeLayer* strip() {
        ZyNoticeLayer* s = ZyNoticeLayer::create();
        SceneManager::sharedInstance()->setNoticeStrip(s);
        SceneManager::sharedInstance()->getCurrentRunningLayer()->addChild(s, 100);
        return s;
    }
    // Whole seconds from now, stepped so that the strip's own start frame is frame 0.
    void at(double seconds, double& now) {
        rig.advance(seconds - now);
        now = seconds;
    }
};

// Text of `letters` letters: 12 * letters points wide at 24 pt.
std::string letters(int n) { return std::string(static_cast<size_t>(n), 'a'); }

float xOf(ZyNoticeLayer* strip, size_t i) { return strip->getLabels()[i]->getPosition().x; }
}  // namespace

TEST(ZyNoticeLayer, OneTextWaitsASecondCrossesAndWaitsASecondMore) {
    StripRig r;
    r.serverNotices({letters(10)});  // w = 120: (120 + 640) / 80 = 9.5 s
    ZyNoticeLayer* strip = r.strip();
    ASSERT_EQ(strip->getLabels().size(), 1u);
    ZyLabel* label = strip->getLabels()[0];
    EXPECT_FLOAT_EQ(label->getContentSize().width, 120);
    EXPECT_FLOAT_EQ(label->getFontSize(), 24);
    EXPECT_TRUE(label->getPosition().equals(engine::Point(640, 940)));  // the base label's place
    double now = 0;
    r.at(0.95, now);
    EXPECT_FLOAT_EQ(xOf(strip, 0), 640);
    r.at(1.25, now);
    EXPECT_LT(xOf(strip, 0), 640);
    r.at(10.4, now);
    EXPECT_TRUE(label->isVisible());
    EXPECT_GT(xOf(strip, 0), -220);
    EXPECT_FALSE(r.data->getNoticeData()->getNotices().empty());
    r.at(10.6, now);
    EXPECT_FLOAT_EQ(xOf(strip, 0), 640 - (120 + 640 + 100));
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(r.data->getNoticeData()->getNotices().empty());  // cleared after the last
    EXPECT_EQ(label->numberOfRunningActions(), 1u);
    r.at(11.6, now);
    EXPECT_EQ(label->numberOfRunningActions(), 0u);
}

TEST(ZyNoticeLayer, EachLaterTextStartsTwoSecondsAfterItsPredecessorStops) {
    StripRig r;
    // d: 9.5 s, 11 s (w 240), 8 s (w 0 ... 0 letters is a text too: w = 0, 640 / 80)
    r.serverNotices({letters(10), letters(20), ""});
    ZyNoticeLayer* strip = r.strip();
    ASSERT_EQ(strip->getLabels().size(), 3u);
    // Starts: 1, then 9.5 + 2 = 11.5 (1 s after the first stopped at 10.5), then 11.5 + 11 + 2.
    const double starts[] = {1, 11.5, 24.5};
    const double moves[] = {9.5, 11, 8};
    double now = 0;
    for (size_t i = 0; i < 3; ++i) {
        r.at(starts[i] - 0.05, now);
        EXPECT_FLOAT_EQ(xOf(strip, i), 640) << i;
        r.at(starts[i] + 0.25, now);
        EXPECT_LT(xOf(strip, i), 640) << i;
        for (size_t j = i + 1; j < 3; ++j) EXPECT_FLOAT_EQ(xOf(strip, j), 640) << j;
        r.at(starts[i] + moves[i] + 0.1, now);
        EXPECT_FALSE(strip->getLabels()[i]->isVisible()) << i;
        // Only the last clears the server notices.
        EXPECT_EQ(r.data->getNoticeData()->getNotices().empty(), i == 2) << i;
    }
}

TEST(ZyNoticeLayer, TheClientTextLeadsAndOutlivesTheServerNotices) {
    StripRig r;
    r.serverNotices({"news"});
    r.data->getNoticeData()->setClientMessage("hello");
    ZyNoticeLayer* strip = r.strip();
    EXPECT_EQ(strip->getTexts(), (std::vector<std::string>{"hello", "news"}));
    r.rig.advance(40);
    EXPECT_TRUE(r.data->getNoticeData()->getNotices().empty());
    // A strip made later shows the client text alone, until a poll brings notices again.
    EXPECT_EQ(ZyNoticeLayer::create()->getTexts(), std::vector<std::string>{"hello"});

    // Nothing to show: no label at all.
    r.data->getNoticeData()->setClientMessage("");
    ZyNoticeLayer* empty = ZyNoticeLayer::create();
    EXPECT_TRUE(empty->getLabels().empty());
    EXPECT_FALSE(empty->getBaseLabel()->isVisible());
}

TEST(ZyNoticeLayer, TheStripKeepsScrollingInEachNewRoot) {
    StripRig r;
    r.serverNotices({letters(10)});
    ZyNoticeLayer* strip = r.strip();
    r.rig.advance(3);
    const float x = xOf(strip, 0);
    SceneManager::sharedInstance()->replaceLayer(testscreen::HookScreen::create());
    r.rig.advance(1);
    EXPECT_EQ(strip->getParent(), SceneManager::sharedInstance()->getCurrentRunningLayer());
    EXPECT_LT(xOf(strip, 0), x);
}

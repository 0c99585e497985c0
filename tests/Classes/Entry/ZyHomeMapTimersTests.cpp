// The home screen's countdowns: the big-power boost and the online-time reward, its states on
// entry and at each tick, its preview and its claim, once a touch and only when due.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Activity/ZyActivitySignInData.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyLunchInfoBoard.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "HomeFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

namespace {
// The second reward is written first, yet reward 1 has to be the first one due. The waits add up:
// reward 1 is due after 300 seconds online and reward 2 after 300 + 600 = 900.
const char* const kTwoRewards = R"({"result": true, "online_rewards": {
    "2": {"wait_second": 600, "rewards": [{"Reward_Type": "M_Stone", "Num": 5},
                                          {"Reward_Type": "PetCard", "PetId": [158, 159]}]},
    "1": {"wait_second": 300, "rewards": [{"Reward_Type": "Coins", "Num": 500}]}}})";

// Brings up the home screen with a chosen daily answer and tutorial step. The hook runs after that
// answer but before the screen is entered, which is the only moment at which a test can set the
// state that the entry will see.
struct TimerRoad : testhome::Road {
    ZyHomeMap* home = nullptr;
    // Logs in, takes the daily answer, runs `before`, then shows the home screen.
    explicit TimerRoad(const char* dailyAnswer = kTwoRewards,
                       const std::function<void(ZyDataManager*)>& before = nullptr,
                       int step = kZyTutorialStepOver)
        : testhome::Road(false) {
        login();
        data->requestDailyActInfo();
        reply("daily.verify", dailyAnswer);
        ZyTutorialManager::sharedInstance()->setCurrentStep(step);
        if (before) before(data);
        SceneManager::sharedInstance()->goHomeMap(nullptr);
        rig.stepFrames(1);
        home = ZyHomeMap::create();
        for (engine::Object* o : *home->getChildren())
            if (auto* board = dynamic_cast<ZyLunchInfoBoard*>(o)) board->removeFromParent();
    }
    ZyPlayerData* player() const { return data->getPlayerData(); }
    ZyDoubleCallBackButton* button() const { return home->getOnlineRewardButton(); }
    std::string label() const { return home->getOnlineRewardLabel()->getString(); }
    // Asks for the blink action by its tag, so a running blink is recognised even at an instant
    // when the label is fully visible.
    bool blinking() const {
        return home->getOnlineRewardLabel()->getActionByTag(ZyHomeMap::kOnlineBlinkActionTag);
    }
    engine::Point centre() const {
        return engine::test::Rig::centerOf(button()->getCurrentImage());
    }
    // Goes through everything sent so far and counts only claims, as the login and daily requests
    // are in the same list.
    size_t claims() const {
        size_t n = 0;
        for (size_t i = 0; i < jobs(); ++i) n += sent(i).action == "reward.getOnlineReward";
        return n;
    }
    std::string ready() const { return disStr(622); }
};

// A begin time of -1 is the mark of a stopped clock, the state left when a wait has run out. The
// 300 is the total for reward 1.
void readyAtEntry(ZyDataManager* data) {
    data->setThisOnlineBeginTime(-1);
    data->setLastOnlineDuration(300);
}
}  // namespace

TEST(ZyHomeMapTimers, TheBigPowerCountdownHidesWhenItsEndHasPassed) {
    TimerRoad r;
    ZySprite* icon = r.home->getBigPowerIcon();
    ZyLabel* label = r.home->getBigPowerLabel();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(icon->getPosition().equals(engine::Point(640 - 30 - 5, 960 - 340)));
    EXPECT_TRUE(label->getPosition().equals(engine::Point(640 - 30 - 5, 960 - 388)));
    ZyPlayerData* p = r.player();
    p->setBigPowerState(true);
    // The field holds the end as a server time, not the seconds left. The end is 3725 seconds
    // away, and once the clock has moved on by one second 3724 remain: 1 hour, 2 minutes and 4
    // seconds.
    p->setBigPowerRemainTime(static_cast<int>(r.data->getServerTime()) + 3725);
    r.rig.advance(1.1);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "01:02:04");
    // The end passed while the boost is still marked on: hidden all the same.
    p->setBigPowerRemainTime(static_cast<int>(r.data->getServerTime()));
    // Called directly, so the clock does not move on: the end is exactly now, and zero seconds
    // left already counts as passed.
    r.home->updateBigPowerRecoverTime(1);
    EXPECT_TRUE(p->getBigPowerState());
    EXPECT_FALSE(icon->isVisible());
    EXPECT_FALSE(label->isVisible());
    // The other way round: time remains but the boost is off. Both conditions are needed for the
    // icon to show.
    p->setBigPowerRemainTime(static_cast<int>(r.data->getServerTime()) + 100);
    p->setBigPowerState(false);
    r.home->updateBigPowerRecoverTime(1);
    EXPECT_FALSE(icon->isVisible());
}

TEST(ZyHomeMapTimers, TheOnlineRewardStateOnEntry) {
    struct Case {
        const char* name;
        const char* daily;
        int step;
        int claimed;
        bool readyBefore;
        bool visible;
        bool ticking;
        bool ready;
        bool blink;
    };
    // Without a list the button still shows and ticks, whereas with all rewards claimed both stop.
    // The ready row has one reward claimed and only 300 of the 900 seconds online, yet it must be
    // ready: the stopped clock decides, not the sum.
    const Case cases[] = {
        {"tutorial", kTwoRewards, 1100, 0, false, false, false, false, false},
        {"no list", R"({"result": true})", kZyTutorialStepOver, 0, false, true, true, false, false},
        {"all claimed", kTwoRewards, kZyTutorialStepOver, 2, false, false, false, false, false},
        {"waiting", kTwoRewards, kZyTutorialStepOver, 0, false, true, true, false, false},
        {"ready", kTwoRewards, kZyTutorialStepOver, 1, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // A new screen for each row, since these states are settled on entry. The hook runs inside
        // the constructor, so the row it refers to is still there.
        TimerRoad r(
            c.daily,
            [&c](ZyDataManager* data) {
                data->getPlayerData()->setOnlineRewardsCount(c.claimed);
                if (c.readyBefore) readyAtEntry(data);
            },
            c.step);
        EXPECT_EQ(r.button()->isVisible(), c.visible) << c.name;
        // Asks for this one tick by its selector, so the boost's countdown cannot be mistaken for
        // it.
        EXPECT_EQ(r.home->isScheduled(
                      engine::selector<engine::TickSelector>(&ZyHomeMap::updateOnlineRewardsTime)),
                  c.ticking)
            << c.name;
        EXPECT_EQ(r.label() == r.ready(), c.ready) << c.name;
        EXPECT_EQ(r.blinking(), c.blink) << c.name;
    }
}

TEST(ZyHomeMapTimers, TheWaitCountsDownThenPausesTheClockOnce) {
    TimerRoad r;
    EXPECT_EQ(r.label(), "00:05:00");
    // The half second keeps the check away from a tick's edge: 60 whole seconds have gone, and 300
    // - 60 = 240 gives four minutes.
    r.rig.advance(60.5);
    EXPECT_EQ(r.label(), "00:04:00");
    EXPECT_FALSE(r.blinking());
    r.rig.advance(240);
    // The wait is over: the ready text blinks, and the clock stops at the reward's total.
    EXPECT_EQ(r.label(), r.ready());
    EXPECT_TRUE(r.blinking());
    EXPECT_EQ(r.data->getThisOnlineBeginTime(), -1);
    // The stored time is exactly 300 although about 300.5 seconds have passed, so time beyond the
    // wait is not credited to the next reward.
    EXPECT_EQ(r.data->getLastOnlineDuration(), 300);
    // With the clock stopped, no running part is added to the stored time.
    EXPECT_EQ(r.data->getOnlineDuration(), 300);
    std::string bytes;
    // Reads the saved file itself, which shows that the pause was written out and not only kept in
    // memory.
    ASSERT_TRUE(engine::FileUtils::getInstance()->getFileData(r.data->onlineDurationPath(), bytes));
    ASSERT_EQ(bytes.size(), 12u);
    // The low byte comes first: 300 is 44 + 1 * 256. The casts keep a byte above 127 from turning
    // negative before the two are joined.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8,
              300);
    r.rig.advance(30);  // still ready; the blink keeps going without a restart
    EXPECT_EQ(r.label(), r.ready());
    EXPECT_TRUE(r.blinking());
    // Hours are not cut to two digits.
    r.data->setThisOnlineBeginTime(static_cast<int>(r.data->getServerTime()));
    // A negative stored time makes a long wait: 300 - (300 - 360000) leaves 360000 seconds, which
    // is 100 hours.
    r.data->setLastOnlineDuration(300 - 100 * 3600);
    r.home->updateOnlineRewardsTime(1);
    EXPECT_EQ(r.label(), "100:00:00");
    EXPECT_FALSE(r.blinking());
    // Stopping a blink halfway could leave the label faint, so its full opacity has to be put
    // back.
    EXPECT_EQ(r.home->getOnlineRewardLabel()->getOpacity(), 255);
}

TEST(ZyHomeMapTimers, ADragAndItsReleaseClaimOnceAndOnlyWhenDue) {
    TimerRoad r(kTwoRewards, readyAtEntry);
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // Pressing opens the preview, and the drag below closes it and makes the claim. The release
    // then belongs to a touch that has already claimed.
    r.rig.touchDown(0, r.centre());
    EXPECT_NE(r.home->getChildByTag(ZyHomeMap::kOnlinePreviewTag), nullptr);
    r.rig.touchMove(0, r.centre() + engine::Point(25, 0));
    EXPECT_EQ(r.home->getChildByTag(ZyHomeMap::kOnlinePreviewTag), nullptr);
    EXPECT_EQ(r.claims(), 1u);
    // The number sent is the reward's own, counted from 1, while the player's count of claimed
    // rewards is still 0.
    EXPECT_EQ(r.last().request["reward_idx"], 1);
    EXPECT_TRUE(r.home->haveLoadingLayer());
    // Even were touches let through, the same touch's release asks nothing more.
    touches->setDispatchEvents(true);
    r.rig.touchUp(0, r.centre() + engine::Point(25, 0));
    EXPECT_EQ(r.claims(), 1u);

    r.reply("reward.getOnlineReward", R"({"result": true, "role_coin": 700})");
    EXPECT_FALSE(r.home->haveLoadingLayer());
    EXPECT_EQ(r.player()->getOnlineRewardsCount(), 1);
    // The claim starts the stopped clock again from the moment of the answer, so the time spent on
    // the ready reward does not shorten the next wait.
    EXPECT_EQ(r.data->getThisOnlineBeginTime(), static_cast<int>(r.data->getServerTime()));
    std::vector<ZyBattleMenuLayer*> alerts = testhome::dialogsOn(r.home);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(testhome::showsText(alerts[0], testhome::Road::disStr(513)));
    // Taken away by hand, so that the alert is not in the way of the later tap.
    alerts[0]->removeFromParent();
    EXPECT_TRUE(r.button()->isVisible());
    r.rig.advance(1.1);
    // 300 seconds are stored and one more has passed, so 900 - 301 = 599 remain, or 9 minutes 59
    // seconds.
    EXPECT_EQ(r.label(), "00:09:59");  // the second reward's own wait, a second on
    EXPECT_FALSE(r.blinking());
    // Not due: a release only closes the preview.
    r.rig.tap(r.centre());
    EXPECT_EQ(r.claims(), 1u);
    EXPECT_EQ(r.home->getChildByTag(ZyHomeMap::kOnlinePreviewTag), nullptr);
}

TEST(ZyHomeMapTimers, ARefusedClaimKeepsTheRewardDueAndTheLastOneHidesTheButton) {
    // One reward is claimed and 900 seconds are stored, so the second and last reward is due on
    // entry.
    TimerRoad r(kTwoRewards, [](ZyDataManager* data) {
        data->getPlayerData()->setOnlineRewardsCount(1);
        data->setThisOnlineBeginTime(-1);
        data->setLastOnlineDuration(900);
    });
    // A press and release on the spot claims as well; no drag is needed.
    r.rig.tap(r.centre());
    EXPECT_EQ(r.last().request["reward_idx"], 2);
    r.reply("reward.getOnlineReward", R"({"result": false, "msg": "not yet"})");
    // After a refusal neither the count nor the stopped clock has changed, and this is what lets
    // the player try again.
    EXPECT_EQ(r.player()->getOnlineRewardsCount(), 1);
    EXPECT_EQ(r.data->getThisOnlineBeginTime(), -1);
    EXPECT_EQ(r.label(), r.ready());
    // The refusal's dialog has to go before the next tap can reach the button.
    for (ZyBattleMenuLayer* d : testhome::dialogsOn(r.home)) d->removeFromParent();
    r.rig.stepFrames(1);
    r.rig.tap(r.centre());  // the player tries again
    EXPECT_EQ(r.claims(), 2u);
    r.reply("reward.getOnlineReward", R"({"result": true})");
    EXPECT_EQ(r.player()->getOnlineRewardsCount(), 2);
    EXPECT_FALSE(r.button()->isVisible());
    // With nothing left to wait for, the tick is taken off too and not left running behind a
    // hidden button.
    EXPECT_FALSE(r.home->isScheduled(
        engine::selector<engine::TickSelector>(&ZyHomeMap::updateOnlineRewardsTime)));
}

TEST(ZyHomeMapTimers, WithoutRewardsAnEmptyReadyTextClaimsNothing) {
    TimerRoad r(R"({"result": true})");
    // Makes the ready text equal to the label of a button that has no reward. Comparing the two
    // texts can then no longer tell whether a claim is due; only the reward list can.
    ASSERT_TRUE(CGameData::sharedInstance()->ParseDisStrData(
        R"(<DisStr><Str ID="622" Desp=""/></DisStr>)"));
    ASSERT_TRUE(r.button()->isVisible());
    EXPECT_EQ(r.label(), r.ready());  // both empty
    r.rig.tap(r.centre());
    EXPECT_EQ(r.claims(), 0u);
    EXPECT_EQ(r.home->getChildByTag(ZyHomeMap::kOnlinePreviewTag), nullptr);
}

TEST(ZyHomeMapTimers, ThePreviewListsTheNextRewardByKind) {
    struct Case {
        unsigned cards;
        std::vector<float> heights;  // the title row, then one row per item
    };
    // With four cards to a line, 2, 6 and 9 cards need one, two and three lines. The pet row keeps
    // a height of 190 for up to two lines and grows to 240 for the third. The title's 80 and the
    // plain item's 130 stay the same.
    const Case cases[] = {{2, {80, 130, 190}}, {6, {80, 130, 190}}, {9, {80, 130, 240}}};
    for (const Case& c : cases) {
        std::string pets;
        // Builds "158, 159" and so on, with no comma before the first number. This goes into the
        // answer as the list of pets.
        for (unsigned i = 0; i < c.cards; ++i) pets += (i ? ", " : "") + std::to_string(158 + i);
        // The only reward has the key 7, so the title has to take its number from the key and not
        // from the place in the list.
        const std::string daily = R"({"result": true, "online_rewards": {"7": {"wait_second": 5,
            "rewards": [{"Reward_Type": "HelpPointer", "Num": 9},
                        {"Reward_Type": "PetCard", "PetId": [)" +
                                  pets + "]}]}}}";
        TimerRoad r(daily.c_str());
        r.home->showOnlineRewards(nullptr);
        auto* preview =
            dynamic_cast<ZyBattleMenuLayer*>(r.home->getChildByTag(ZyHomeMap::kOnlinePreviewTag));
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->getZOrder(), ZyHomeMap::kOnlinePreviewZOrder);
        EXPECT_TRUE(testhome::showsText(preview, "Online reward 7"));
        EXPECT_TRUE(testhome::showsText(preview, "x9"));
        std::vector<float> heights;
        engine::Node* petRow = nullptr;
        for (engine::Object* o : *preview->getInnerLayer()->getChildren()) {
            auto* row = dynamic_cast<ZyLayer*>(o);
            if (!row) continue;
            heights.push_back(row->getContentSize().height);
            // Overwritten by each row, so it ends on the last one. That is the pet row, because
            // the pets come last in the answer.
            petRow = row;
        }
        EXPECT_EQ(heights, c.heights) << c.cards;
        std::vector<float> xs;
        for (engine::Object* o : *petRow->getChildren())
            xs.push_back(static_cast<engine::Node*>(o)->getPosition().x);
        ASSERT_EQ(xs.size(), c.cards);
        // The distance between the first two cards; the check at the end wants it positive, so the
        // cards run from left to right.
        const float step = xs.size() > 1 ? xs[1] - xs[0] : 0;
        if (c.cards <= 4) {
            EXPECT_FLOAT_EQ((xs.front() + xs.back()) / 2, 250) << "centred";
        } else {
            // A full line starts at 100, and the fifth card is back at that same place because it
            // opens the second line.
            EXPECT_FLOAT_EQ(xs[0], 250 - 150) << c.cards;
            EXPECT_FLOAT_EQ(xs[4], xs[0]) << "four to a line";
        }
        EXPECT_GT(step, 0);
    }
}

// The player timers, the online clock with its file, and the poll, stepped on the virtual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../../ScreenFixture.h"
#include "ActionRoad.h"
#include "Activity/ZyActivitySignInData.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/Utils/CommonFunctions.h"

using actionroad::Road;

namespace {
// The name ends in the role id, so this is the file of role 1001, the id that login() gives when a
// test sets none of its own.
std::string durationFile() { return getDocumentPath() + "_Treasure.SysPath.Core_1001"; }

// Packs each value as four bytes, lowest first, the layout of the duration file: 100 becomes 64 00
// 00 00 and -1 becomes ff ff ff ff. The cast to unsigned comes before the shift, so negative
// values keep their bit pattern. Three values make a file of 12 bytes.
std::string int32s(std::initializer_list<int32_t> values) {
    std::string out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
    return out;
}

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes then
// fails instead of stopping the test.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t count(const std::vector<std::string>& actions, const std::string& action) {
    return static_cast<size_t>(std::count(actions.begin(), actions.end(), action));
}
}  // namespace

TEST(ZyDataManagerTimers, StaminaCatchesUpWholePeriodsAndReportsEach) {
    Road road;
    Json::Value role;
    role["role_power"] = 10;
    // 1250 s are two whole periods of 600 s and 50 s over. The two periods turn 10 into 12, and
    // the date moves on by 1200 s only, so the 50 s already waited still count towards the next
    // point.
    role["role_power_date"] = static_cast<Json::Int64>(road.now() - 1250);
    road.login(role);
    ZyPlayerData* player = road.data->getPlayerData();
    EXPECT_EQ(player->getRolePower(), 12);
    EXPECT_EQ(player->getPowerTime(), road.now() - 50);
    std::vector<std::string> sent = road.actionsFrom(0);
    // Both points travel in one report that carries the final value and the moved date; there is
    // no request for each point.
    ASSERT_EQ(count(sent, "user.revertPower"), 1u);
    const long report = road.pending("user.revertPower");
    const Json::Value request = road.sent(static_cast<size_t>(report)).request;
    EXPECT_EQ(request["recover_by_time"].asInt(), 1);
    EXPECT_EQ(request["role_power"].asInt(), 12);
    EXPECT_EQ(request["time"].asString(), std::to_string(road.now() - 50));

    // The next point comes 600 s after the new date, not before.
    const size_t before = road.jobs();
    // With 50 s already counted the next point is due in 550 s. This stops one second short, and
    // the two seconds further down cross the mark.
    road.rig.advance(549);
    EXPECT_EQ(count(road.actionsFrom(before), "user.revertPower"), 0u);
    road.rig.advance(2);
    EXPECT_EQ(player->getRolePower(), 13);
    EXPECT_EQ(count(road.actionsFrom(before), "user.revertPower"), 1u);

    // At the maximum nothing is sent however old the date.
    player->setRolePower(50);
    // This date is 166 whole periods old, so only the maximum can be what holds the report back.
    player->updatePowerTime(static_cast<int>(road.now() - 100000));
    const size_t atMax = road.jobs();
    road.rig.advance(5);
    EXPECT_EQ(count(road.actionsFrom(atMax), "user.revertPower"), 0u);
    EXPECT_EQ(player->getRolePower(), 50);
}

TEST(ZyDataManagerTimers, BigPowerEndsAtItsDeadlineAndLowersTheCost) {
    Road road;
    // The daily answer supplies the increase of 20 that comes off max_decline_num when the boost
    // ends: 100 - 20 = 80. It is delivered before the login that brings the boost.
    road.data->requestDailyActInfo();
    road.reply("daily.verify", R"({"result": true, "big_power": {"increase": 20}})");
    Json::Value role, purchase;
    role["max_decline_num"] = 100;
    purchase["bigPowerBuffer"]["buffer"] = 1;
    purchase["bigPowerBuffer"]["deadline"] = static_cast<Json::Int64>(road.now() + 1);
    road.login(role, purchase);
    ZyPlayerData* player = road.data->getPlayerData();
    ASSERT_TRUE(player->getBigPowerState());
    road.rig.advance(0.5);
    EXPECT_TRUE(player->getBigPowerState());
    EXPECT_EQ(player->getMaxDeclineNum(), 100);
    // The deadline equals the server time: the next tick ends the boost, once.
    road.rig.advance(1.0);
    EXPECT_FALSE(player->getBigPowerState());
    EXPECT_EQ(player->getMaxDeclineNum(), 80);
    // Three more seconds of ticks: taking the increase off again on each one would leave 20
    // instead of 80.
    road.rig.advance(3.0);
    EXPECT_EQ(player->getMaxDeclineNum(), 80);
}

TEST(ZyDataManagerTimers, OnlineRewardsSortByKeyWithRunningTotals) {
    Road road;
    road.data->requestDailyActInfo();
    // The steps stand in the text as 3, 1, 2 and must come out by key. Entry "4" is a string
    // instead of an object and is dropped, which leaves three steps.
    road.reply("daily.verify", R"({"result": true, "online_rewards": {
        "3": {"wait_second": 60, "rewards": [{"Reward_Type": "M_Stone", "Num": 5}]},
        "1": {"wait_second": 30, "rewards": [{"Reward_Type": "Coins", "Num": "700"},
                                             {"Reward_Type": "PetCard", "PetId": [3, 10002]}]},
        "2": {"wait_second": 120, "rewards": []},
        "4": "not a step"}})");
    engine::Array* steps = road.data->getOnlineRewardList();
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->count(), 3u);
    // Each total adds the step's own wait to those before it in key order: 30, then 30 + 120 =
    // 150, then 150 + 60 = 210. Adding in text order would give 60 first.
    const int keys[] = {1, 2, 3}, totals[] = {30, 150, 210};
    for (unsigned i = 0; i < 3; ++i) {
        auto* step = static_cast<ZyOnlineRewardData*>(steps->objectAtIndex(i));
        EXPECT_EQ(step->getKey(), keys[i]);
        EXPECT_EQ(step->getWaitTotalTime(), totals[i]);
    }
    auto* first = static_cast<ZyOnlineRewardData*>(steps->objectAtIndex(0));
    ASSERT_EQ(first->getRewards()->count(), 2u);
    auto* coins = static_cast<ZyActivitySignInData*>(first->getRewards()->objectAtIndex(0));
    EXPECT_EQ(coins->getSignInRewardType(), kZySignInRewardCoins);
    // The amount was sent as the string "700", so the parser has to accept numbers in text form as
    // well.
    EXPECT_EQ(coins->getSignInRewardCoinNum(), 700);
    auto* cards = static_cast<ZyActivitySignInData*>(first->getRewards()->objectAtIndex(1));
    EXPECT_EQ(cards->getSignInRewardType(), kZySignInRewardPetCard);
    // One reward entry may name several pets: the PetId array of two ids gives two pets in a
    // single reward.
    EXPECT_EQ(cards->getPets()->count(), 2u);

    // A daily answer without an object keeps the list.
    road.data->loadOnlineRewards(Json::Value("none"));
    EXPECT_EQ(road.data->getOnlineRewardList()->count(), 3u);
}

TEST(ZyDataManagerTimers, DurationFileIsReadLeniently) {
    struct Case {
        const char* name;
        bool write;
        std::string bytes;
        // Sent as role_freshman_step. The clock may run at 9999, while 500 is still inside the
        // tutorial, where it stays paused at zero.
        int step;
        // The count of rewards taken according to the login answer, which is compared with the
        // count stored in the file.
        int taken;
        int duration;
        bool running;  // the begin time is now, else -1 (paused)
    };
    // The file holds the duration, the begin time and the count of rewards taken. A begin of -1
    // stays paused while the stored count equals the answer's (3 and 3), but runs again from 100
    // when it differs (2 and 3). A negative duration reads as 0. A file of 11 bytes is one short
    // of three values and counts as no file at all, so its 100 is lost.
    const Case cases[] = {
        {"missing", false, "", 9999, 0, 0, true},
        {"paused", true, int32s({100, -1, 3}), 9999, 3, 100, false},
        {"taken since", true, int32s({100, -1, 2}), 9999, 3, 100, true},
        {"negative", true, int32s({-5, 0, 0}), 9999, 0, 0, true},
        {"short", true, int32s({100, -1, 3}).substr(0, 11), 9999, 3, 0, true},
        {"tutorial", true, int32s({100, 0, 0}), 500, 0, 0, false},
    };
    for (const Case& c : cases) {
        Road road;
        // The file outlives a test's objects, so a leftover one would feed the "missing" case.
        std::remove(durationFile().c_str());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the login reads them.
        if (c.write) std::ofstream(durationFile(), std::ios::binary) << c.bytes;
        Json::Value role, purchase;
        role["role_freshman_step"] = c.step;
        purchase["onlineRewards_count"] = c.taken;
        road.login(role, purchase);
        EXPECT_EQ(road.data->getLastOnlineDuration(), c.duration) << c.name;
        EXPECT_EQ(road.data->getThisOnlineBeginTime(), c.running ? road.now() : -1) << c.name;
        std::remove(durationFile().c_str());
    }
}

TEST(ZyDataManagerTimers, DurationFileIsWrittenExactlyEveryThirtySeconds) {
    Road road;
    std::remove(durationFile().c_str());
    // The stored count of 2 matches the purchase data below, and the 40 s are the base the new
    // session adds to.
    std::ofstream(durationFile(), std::ios::binary) << int32s({40, 0, 2});
    Json::Value purchase;
    purchase["onlineRewards_count"] = 2;
    road.login(Json::Value(Json::objectValue), purchase);
    const int begin = road.data->getThisOnlineBeginTime();
    road.rig.advance(29);
    EXPECT_EQ(readFile(durationFile()), int32s({40, 0, 2}));
    road.rig.advance(1.5);
    // The write at 30 s stores 40 + 30 = 70. The begin field still holds the login time, not the
    // time of the write.
    EXPECT_EQ(readFile(durationFile()), int32s({70, begin, 2}));
    EXPECT_EQ(road.data->getOnlineDuration(), 70);
    std::remove(durationFile().c_str());
}

TEST(ZyDataManagerTimers, RoleIdThatIsNoNumberNamesNoFile) {
    // The id becomes part of a file name, so it must consist of digits throughout. "1001a" shows
    // that a leading number is not enough, and the empty id is turned down too.
    for (const char* id : {"../../etc/x", "12/34", "", "1001a"}) {
        Road road;
        Json::Value role;
        role["role_id"] = id;
        road.login(role);
        EXPECT_EQ(road.data->onlineDurationPath(), "") << id;
        // Runs past the thirty-second save, so the saving side meets the empty path as well as the
        // reading side.
        road.rig.advance(31);
        EXPECT_EQ(road.data->getLastOnlineDuration(), 0);
    }
    Road road;
    road.login();
    EXPECT_EQ(road.data->onlineDurationPath(), durationFile());
}

TEST(ZyDataManagerTimers, PollRunsItsTimelineAndRestartsAsOne) {
    Road road;
    road.login();
    const std::vector<std::string> poll = {"user.getNotification", "activity.getNotice",
                                           "email.getList"};
    // Advances the clock and returns just the actions sent in that stretch, so successive calls
    // read as a timeline.
    auto at = [&road](double seconds) {
        const size_t from = road.jobs();
        road.rig.advance(seconds);
        return road.actionsFrom(from);
    };
    // The first step went out with the player's answer.
    EXPECT_EQ(road.last().action, "user.getNotification");
    EXPECT_EQ(at(9.9), std::vector<std::string>{});
    EXPECT_EQ(at(0.2), std::vector<std::string>{"activity.getNotice"});
    EXPECT_EQ(at(10), std::vector<std::string>{"email.getList"});
    // The clock now stands at 319.1 s. A cycle sends at 0, 10 and 20 s and starts again at 320 s,
    // which the next call crosses.
    EXPECT_EQ(at(299), std::vector<std::string>{});
    EXPECT_EQ(at(1.5), std::vector<std::string>{"user.getNotification"});

    // A second player answer restarts the poll: one cycle, one timer each.
    road.login();
    // The newest job is the first request of the restarted poll, so stepping back by one includes
    // it in the counts.
    const size_t from = road.jobs() - 1;
    EXPECT_EQ(road.sent(from).action, "user.getNotification");
    // Within 330 s the restarted poll sends the notification at 0 and 320, the notice at 10 and
    // 330, and the mail list at 20 only, its next turn being 340. A timer left from the first
    // login would raise these counts.
    at(330);
    std::vector<std::string> again = road.actionsFrom(from);
    EXPECT_EQ(count(again, "user.getNotification"), 2u);
    EXPECT_EQ(count(again, "activity.getNotice"), 2u);
    EXPECT_EQ(count(again, "email.getList"), 1u);

    road.data->clearRepeatActionAndSchedule();
    EXPECT_FALSE(road.data->isPollRunning());
    // Low stamina with a date of 0 is long overdue, so the silence that follows shows that the
    // player timer has stopped along with the poll. The 700 s would hold two full cycles.
    road.data->getPlayerData()->setRolePower(1);
    road.data->getPlayerData()->updatePowerTime(0);
    EXPECT_EQ(at(700), std::vector<std::string>{});
}

TEST(ZyDataManagerTimers, TutorialPollSkipsNotices) {
    Road road;
    Json::Value role;
    role["role_freshman_step"] = 800;
    road.login(role);
    const size_t from = road.jobs() - 1;
    // The notice due at 10 s is left out, but the other steps keep their times: 0, 20 and 320 s.
    road.rig.advance(321);
    EXPECT_EQ(road.actionsFrom(from),
              (std::vector<std::string>{"user.getNotification", "email.getList",
                                        "user.getNotification"}));
}

TEST(ZyDataManagerTimers, OfflinePollOpensOneDialogAtATime) {
    Road road;
    testscreen::useDesignSize();
    // The dialog is added to the running screen, so one has to exist before the first request
    // fails.
    SceneManager::sharedInstance()->pushLayer(testscreen::HookScreen::create());
    road.rig.stepFrames(1);
    road.login();
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    auto dialogs = [screen] {
        size_t n = 0;
        for (engine::Object* child : *screen->getChildren())
            n += dynamic_cast<ZyBattleMenuLayer*>(child) != nullptr;
        return n;
    };
    // Every poll request fails, for three whole cycles.
    for (int round = 0; round < 3 * 32; ++round) {
        // The bound is read again on every pass, so a request added while another one fails is
        // failed too. Those already answered are skipped.
        for (size_t i = 0; i < road.jobs(); ++i)
            if (!road.rig.http()->isAnswered(i)) road.rig.http()->fail(i);
        road.rig.advance(10);
    }
    EXPECT_TRUE(road.data->isNetWorkErrorDialogShown());
    EXPECT_EQ(dialogs(), 1u);
    // The retry sends the request that opened the dialog; its failure opens one again.
    const size_t before = road.jobs();
    // Later failures of other actions must not have replaced the stored request: the retry sends
    // exactly one job, and it is the notification that failed first.
    road.data->reRequest(nullptr);
    ASSERT_EQ(road.jobs(), before + 1);
    EXPECT_EQ(road.last().action, "user.getNotification");
    road.rig.http()->fail(road.jobs() - 1);
    road.rig.stepFrames(3);
    EXPECT_TRUE(road.data->isNetWorkErrorDialogShown());
    EXPECT_EQ(dialogs(), 1u);
}

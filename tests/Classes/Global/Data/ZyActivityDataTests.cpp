// Weekly windows and the activity records they switch on.
#include <gtest/gtest.h>

#include "../../JsonFixture.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyActivityData.h"
#include "PvE/ZyLevel.h"
#include "engine/platform/Clock.h"
#include "engine/test/Rig.h"

namespace {
using testjson::text;

// Sunday 2026-01-04 00:00:00 UTC; the rig's clock runs in UTC.
const int64_t kSundayMidnight = 1767484800;
// Days count from Sunday as 0 to Saturday as 6, the numbering the windows use. setWeekTime
// multiplies them by a day's seconds, so the order matters.
enum { kSun, kMon, kTue, kWed, kThu, kFri, kSat };

// Wednesday 12:00:00, for example, is 3 * 86400 + 12 * 3600 = 302400 seconds after the base
// Sunday.
void setWeekTime(int day, int hour, int minute, int second) {
    engine::Clock::getInstance()->setWallNow(kSundayMidnight + day * 86400 + hour * 3600 +
                                             minute * 60 + second);
}

// Reads the fixture anew and returns the named record by value, so a test may change its copy
// without affecting another.
Json::Value activity(const char* name) {
    return testjson::fixture("Global/Data/activities.json")[name];
}

// The countdown text needs these formats for seconds, minutes, hours and days. They are loaded
// just where that text is compared with a real duration.
void loadDurationTexts(engine::test::Rig& rig) {
    rig.addFile("disstr.xml",
                "<r><Str ID='261' Desp='%ds'/><Str ID='262' Desp='%dm'/>"
                "<Str ID='263' Desp='%dh'/><Str ID='264' Desp='%dd'/></r>");
    CGameData::sharedInstance()->ParseDisStrFile();
}

}  // namespace

// The order check accepts equal points, so it means "not later than". The remaining time runs
// forward and wraps at the end of the week: from Saturday 23:00 to Sunday 01:00 is two hours, or
// 7200 seconds. One second past the target leaves a full week less one second, 604800 - 1.
TEST(ActivityWindow, PointsOfTheWeek) {
    EXPECT_TRUE(isNormalTimeOrder(1, 10, 0, 0, 1, 10, 0, 0));
    EXPECT_TRUE(isNormalTimeOrder(1, 23, 59, 59, 2, 0, 0, 0));
    EXPECT_FALSE(isNormalTimeOrder(2, 0, 0, 0, 1, 23, 59, 59));
    EXPECT_FALSE(isNormalTimeOrder(1, 10, 0, 1, 1, 10, 0, 0));
    EXPECT_EQ(computeRemainSeconds(kSat, 23, 0, 0, kSun, 1, 0, 0), 7200);
    EXPECT_EQ(computeRemainSeconds(kMon, 10, 0, 0, kMon, 10, 0, 0), 0);
    EXPECT_EQ(computeRemainSeconds(kSun, 0, 0, 0, kSat, 23, 59, 59), 604799);
    EXPECT_EQ(computeRemainSeconds(kSun, 0, 0, 1, kSun, 0, 0, 0), 604799);
    // Server numbers far outside a week neither overflow nor wrap.
    EXPECT_EQ(computeRemainSeconds(0, 0, 0, 0, 100000, 0, 0, 0), 2147483647);
}

TEST(ActivityWindow, OpenNowTable) {
    // A start and an end within the week. A start later than the end means that the window runs
    // across Saturday midnight, and -1 for both days means that it is open at all times.
    struct Window {
        int day1, hour1, minute1, second1, day2, hour2, minute2, second2;
    };
    // Starts on day 5 and ends on day 1, so a plain "start <= now <= end" would never find it
    // open.
    const Window friToMon{kFri, 20, 0, 0, kMon, 2, 0, 0};
    // Both ends belong to the window, so equal ends still leave it open for one second, with
    // nothing remaining.
    const Window oneSecond{kMon, 10, 0, 0, kMon, 10, 0, 0};
    const Window weekdays{kMon, 9, 0, 0, kFri, 18, 0, 0};
    const Window always{-1, 0, 0, 0, -1, 0, 0, 0};
    struct Case {
        Window w;
        int day, hour, minute, second;
        bool open;
        int remain;  // when open; 12345 stays for an always-open window
    };
    // The remaining time runs from now to the window's end. Saturday 12:00 to Monday 02:00 is 38
    // hours, or 136800 seconds, and Friday 20:00 to Monday 02:00 is 54 hours, or 194400. The cases
    // one second before a start and one second after an end pin both limits.
    const Case cases[] = {
        {friToMon, kSat, 12, 0, 0, true, 136800}, {friToMon, kWed, 12, 0, 0, false, 0},
        {friToMon, kFri, 20, 0, 0, true, 194400}, {friToMon, kFri, 19, 59, 59, false, 0},
        {friToMon, kSun, 0, 0, 0, true, 93600},   {friToMon, kMon, 2, 0, 0, true, 0},
        {friToMon, kMon, 2, 0, 1, false, 0},      {oneSecond, kMon, 10, 0, 0, true, 0},
        {oneSecond, kMon, 9, 59, 59, false, 0},   {oneSecond, kMon, 10, 0, 1, false, 0},
        {weekdays, kWed, 12, 0, 0, true, 194400}, {weekdays, kSat, 12, 0, 0, false, 0},
        {weekdays, kMon, 8, 59, 59, false, 0},    {always, kWed, 3, 0, 0, true, 12345},
    };
    for (const Case& c : cases) {
        engine::test::Rig rig;
        setWeekTime(c.day, c.hour, c.minute, c.second);
        const Window& w = c.w;
        SCOPED_TRACE(testing::Message()
                     << "window " << w.day1 << " " << w.hour1 << ":" << w.minute1 << " -> "
                     << w.day2 << " " << w.hour2 << ":" << w.minute2 << ", now " << c.day << " "
                     << c.hour << ":" << c.minute << ":" << c.second);
        // A value that no window here would produce, so it shows whether the call wrote to it. An
        // always-open window has no end to count to and leaves it alone.
        int remain = 12345;
        EXPECT_EQ(isActivatedByWeekday(w.day1, w.hour1, w.minute1, w.second1, w.day2, w.hour2,
                                       w.minute2, w.second2, remain),
                  c.open);
        if (c.open) {
            EXPECT_EQ(remain, c.remain);
        }

        // The same window as JSON, with the first day and the last hour as texts and the rest as
        // numbers. Both forms have to give the result of the plain overload.
        Json::Value start, end;
        start["day"] = std::to_string(w.day1);
        start["hour"] = w.hour1;
        start["minute"] = w.minute1;
        start["second"] = w.second1;
        end["day"] = w.day2;
        end["hour"] = std::to_string(w.hour2);
        end["minute"] = w.minute2;
        end["second"] = w.second2;
        int jsonRemain = 12345;
        EXPECT_EQ(isActivatedByWeekday(start, end, jsonRemain), c.open);
        if (c.open) {
            EXPECT_EQ(jsonRemain, c.remain);
        }
    }
}

TEST(ZyActivityTimeData, FirstOpenWindowSetsMultipliersCostsAndCountdown) {
    struct Case {
        int day, hour, minute;
        float power, coin, drop;
        int cost;
        const char* remainText;
        int remainSeconds;
    };
    // The first entry costs 15 before the factor, and halves go up: 15 * 0.5 = 7.5 becomes 8, 15 *
    // 0.1 = 1.5 becomes 2 and 15 * 0.3 = 4.5 becomes 5. The text shows just the largest unit, so
    // 136800 seconds, more than a day and a half, reads "1d".
    const Case cases[] = {
        {kSat, 12, 0, 0.5f, 2.0f, 1.5f, 8, "1d", 136800},  // Fri 20:00 -> Mon 02:00
        {kWed, 0, 30, 0.1f, 9.0f, 1.0f, 2, "30m", 1800},   // Wed 00:00 -> 01:00 comes first
        {kWed, 12, 0, 0.3f, 1.0f, 1.0f, 5, "", 0},         // only the always-open window
    };
    for (const Case& c : cases) {
        engine::test::Rig rig;
        loadDurationTexts(rig);
        // The clock is set before loading, because loadData picks the open window and fixes the
        // factors and costs from it.
        setWeekTime(c.day, c.hour, c.minute, 0);
        SCOPED_TRACE(testing::Message() << "day " << c.day << " " << c.hour << ":" << c.minute);
        ZyActivityTimeData* timed = ZyActivityTimeData::create();
        ASSERT_TRUE(timed->loadData(activity("timed")));
        EXPECT_EQ(timed->getMapId(), 900);
        EXPECT_EQ(timed->getMapIcon(), 4);
        EXPECT_EQ(timed->getActivityType(), kActivityTypeBattle);
        EXPECT_EQ(text(timed->getMapName()), "Weekend Rush");
        EXPECT_EQ(text(timed->getShowTime()), "Fri-Mon");
        EXPECT_EQ(text(timed->getMapDesc()), "Double coins");
        EXPECT_FLOAT_EQ(timed->getPowerRate(), c.power);
        EXPECT_FLOAT_EQ(timed->getCoinRate(), c.coin);
        EXPECT_FLOAT_EQ(timed->getDropRate(), c.drop);
        EXPECT_EQ(text(timed->getRemainTimeText()), c.remainText);
        EXPECT_EQ(timed->getRemainSeconds(), c.remainSeconds);
        // The power factor is applied to the entries as well as stored on the activity, so both
        // entries are checked.
        ASSERT_EQ(timed->getEntries()->count(), 2u);
        for (unsigned i = 0; i < 2; ++i)
            EXPECT_EQ(timed->getEntries()->objectAtIndexAs<ZyActivityBattleData>(i)->getPowerCost(),
                      c.cost);
    }
}

TEST(ZyActivityTimeData, MistypedFactorsCountAsMissing) {
    struct Case {
        const char* name;
        Json::Value value;
        float factor;  // 1: left at its default
    };
    // Given a member so that it is a filled object and not an empty one, which a JSON reader may
    // treat like null.
    Json::Value object(Json::objectValue);
    object["x"] = 1;
    // A factor counts if it is a number or a text that is a number to its end. Anything else is
    // treated as missing, and so is a value too large for a float: 1e300 still fits a double,
    // while 1e400 does not even fit that.
    const Case cases[] = {
        {"a number", 0.3, 0.3f},
        {"a number text", "0.3", 0.3f},
        {"a word", "abc", 1},
        {"a number and more", "0.3x", 1},
        {"an empty text", "", 1},
        {"true", true, 1},
        {"an array", Json::Value(Json::arrayValue), 1},
        {"an object", object, 1},
        {"past a float", 1e300, 1},
        {"a text past a float", "1e400", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::Rig rig;
        setWeekTime(kWed, 12, 0, 0);  // only the always-open window, the last one
        Json::Value json = activity("timed");
        // A reference into this case's own copy of the record, so the edits below are what
        // loadData sees.
        Json::Value& window = json["act_conf"][3];
        // The three factors get the same value, so one expected number checks them all.
        for (const char* key : {"deciline", "coin", "drop_rate"}) window[key] = c.value;
        ZyActivityTimeData* timed = ZyActivityTimeData::create();
        ASSERT_TRUE(timed->loadData(json));
        EXPECT_FLOAT_EQ(timed->getPowerRate(), c.factor);
        EXPECT_FLOAT_EQ(timed->getCoinRate(), c.factor);
        EXPECT_FLOAT_EQ(timed->getDropRate(), c.factor);
        // With the default factor of 1 the cost stays 15. With 0.3 it is 4.5, which becomes 5.
        EXPECT_EQ(timed->getEntries()->objectAtIndexAs<ZyActivityBattleData>(0)->getPowerCost(),
                  c.factor == 1 ? 15 : 5);
    }
}

// Loading succeeds without any windows, the factors stay at 1 and the entry keeps its full cost. A
// missing show time is null, so callers have to check it before use.
TEST(ZyActivityTimeData, NoWindowLeavesTheDefaults) {
    engine::test::Rig rig;
    ZyActivityTimeData* timed = ZyActivityTimeData::create();
    ASSERT_TRUE(timed->loadData(activity("timed_no_windows")));
    EXPECT_FLOAT_EQ(timed->getPowerRate(), 1.0f);
    EXPECT_FLOAT_EQ(timed->getCoinRate(), 1.0f);
    EXPECT_FLOAT_EQ(timed->getDropRate(), 1.0f);
    EXPECT_EQ(text(timed->getRemainTimeText()), "");
    EXPECT_EQ(timed->getShowTime(), nullptr);
    EXPECT_EQ(timed->getEntries()->objectAtIndexAs<ZyActivityBattleData>(0)->getPowerCost(), 15);
}

TEST(ZyActivityData, KindsAndEntries) {
    engine::test::Rig rig;
    struct Case {
        int mapType;
        int kind;
    };
    // Types 1 and 3 become kind 0, while 101, 109 and 110 keep their number. The others, 0, 4, 100
    // and -1, fall back to 110, so an unexpected server value still gives a defined kind.
    for (const Case& c : {Case{1, 0}, Case{3, 0}, Case{4, 110}, Case{0, 110}, Case{100, 110},
                          Case{101, 101}, Case{109, 109}, Case{110, 110}, Case{-1, 110}}) {
        ZyActivityData* a = ZyActivityData::create();
        a->loadData(testjson::parse("{\"map_type\": " + std::to_string(c.mapType) + "}"));
        EXPECT_EQ(a->getActivityType(), c.kind) << c.mapType;
    }

    // An unknown type is no load failure: the record is accepted with an empty entry list and a
    // null name.
    ZyActivityData* unknown = ZyActivityData::create();
    ASSERT_TRUE(unknown->loadData(activity("unknown_type")));
    EXPECT_EQ(unknown->getActivityType(), 110);
    EXPECT_EQ(unknown->getEntries()->count(), 0u);
    EXPECT_EQ(unknown->getMapName(), nullptr);

    ZyActivityData* jump = ZyActivityData::create();
    ASSERT_TRUE(jump->loadData(activity("jump")));
    ASSERT_EQ(jump->getEntries()->count(), 1u);
    auto* entry = jump->getEntries()->objectAtIndexAs<ZyActivityJumpData>(0);
    // The typed access gives null if the entry is of another class, so this has to hold before the
    // fields are read.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getMapId(), 7);
    EXPECT_EQ(text(entry->getMapName()), "Store");
    EXPECT_EQ(text(entry->getMapDesc()), "Go");
    EXPECT_EQ(text(entry->getButtonText()), "Open");

    ZyActivityListData* list = ZyActivityListData::create();
    ASSERT_TRUE(list->loadData(activity("list")));
    EXPECT_EQ(text(list->getMapDesc()), "See");
    // A text missing from the record stays null, unlike a text that is present but empty.
    EXPECT_EQ(list->getButtonText(), nullptr);

    // The same record as in the window tests, but loaded through the base class, which applies no
    // window factor. The cost is therefore the plain 15 and does not depend on the clock.
    ZyActivityData* timed = ZyActivityData::create();
    ASSERT_TRUE(timed->loadData(activity("timed")));
    auto* stage = timed->getEntries()->objectAtIndexAs<ZyActivityBattleData>(0);
    EXPECT_EQ(stage->getBattleId(), 1);
    EXPECT_EQ(stage->getIcon(), 7);
    EXPECT_EQ(stage->getSteps(), 3);
    EXPECT_EQ(stage->getPowerCost(), 15);
    EXPECT_EQ(text(stage->getName()), "A");
    ASSERT_EQ(stage->getBosses()->count(), 2u);
    EXPECT_EQ(text(stage->getBosses()->objectAtIndexAs<ZyDungeonBossData>(0)->getPetName()),
              "Pebble");
    EXPECT_EQ(stage->getBosses()->objectAtIndexAs<ZyDungeonBossData>(0)->getPetLooks(), 12);
    EXPECT_EQ(stage->getBosses()->objectAtIndexAs<ZyDungeonBossData>(1)->getPetLooks(), 99);
    auto* second = timed->getEntries()->objectAtIndexAs<ZyActivityBattleData>(1);
    EXPECT_EQ(second->getName(), nullptr);  // 5 is not a text
    // Without bosses the list is empty and not null, so it can be counted and looped over
    // directly.
    EXPECT_EQ(second->getBosses()->count(), 0u);
}

TEST(ZyActivityData, LaterProgressOverridesEarlier) {
    engine::test::Rig rig;
    ZyActivityData* timed = ZyActivityData::create();
    ASSERT_TRUE(timed->loadData(activity("timed")));
    // The records are added in fixture order, and that order decides which one wins.
    engine::Array* progress = engine::Array::create();
    for (const Json::Value& entry : activity("progress")) {
        ZyActivityProgressData* p = ZyActivityProgressData::create();
        p->loadData(entry);
        progress->addObject(p);
    }
    // Taken by itself, the first record has battle 1 passed. This is what makes the result for
    // battle 1 below an override and not just missing data.
    auto* first = progress->objectAtIndexAs<ZyActivityProgressData>(0);
    EXPECT_TRUE(first->isBattlePassed(1));
    EXPECT_FALSE(first->isBattlePassed(3));

    // Records for the same map are not merged. The later one replaces the earlier outcome, so
    // battle 1 ends as not passed and battle 2 as passed.
    timed->setActivityProgress(progress);
    auto* one = timed->getEntries()->objectAtIndexAs<ZyActivityBattleData>(0);
    auto* two = timed->getEntries()->objectAtIndexAs<ZyActivityBattleData>(1);
    EXPECT_FALSE(one->isPassed());  // the last record for map 900 lists only battle 2
    EXPECT_TRUE(two->isPassed());
    // A null list changes nothing: the flags from the last real list stay and are not reset.
    timed->setActivityProgress(nullptr);
    EXPECT_TRUE(two->isPassed());
}

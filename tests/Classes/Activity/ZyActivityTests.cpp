// The activity screen and its rows: the list asked for on each entry and shown in the server's
// order, the rows by kind (countdown, multipliers, mission text, marks), the countdown to its end,
// and the taps that lead into a timed activity's dungeons or a gift list.
#include "Activity/ZyActivity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Store/StoreFixture.h"
#include "Activity/ZyActivityBattleList.h"
#include "Activity/ZyActivityCell.h"
#include "Activity/ZyActivityList.h"
#include "ActivityRig.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "PvE/ZyFirstLevelList.h"
#include "engine/platform/Clock.h"

namespace {
using testactivity::ActivityRig;

// A timed activity in a window that opened an hour ago and closes `seconds` from now, with its
// multipliers.
ZyActivityTimeData* timedActivity(int seconds, double stamina, double coins, double drops) {
    // Turns an offset in seconds from now into the weekday and time of day in which an activity's
    // window is written.
    auto point = [](int64_t at) {
        const std::tm t = engine::Clock::getInstance()->localTime();
        // Seconds since the start of the week in local time, with Sunday as day 0. Monday at
        // midnight is 86400.
        const int64_t week = t.tm_wday * 86400 + t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
        // Wraps into one week of 604800 seconds. A C++ remainder keeps the sign, hence the added
        // week: an hour before Sunday 00:30 is 1800 - 3600 = -1800, which becomes 603000, Saturday
        // 23:30.
        const int64_t p = ((week + at) % 604800 + 604800) % 604800;
        Json::Value v;
        v["day"] = static_cast<int>(p / 86400);
        // Whole hours since the start of the week, with the full days taken off by the remainder.
        // Minutes and seconds are split off the same way.
        v["hour"] = static_cast<int>(p / 3600 % 24);
        v["minute"] = static_cast<int>(p / 60 % 60);
        v["second"] = static_cast<int>(p % 60);
        return v;
    };
    Json::Value json = testjson::parse(R"({"map_type": "2", "map_id": 1, "map_name": "Timed"})");
    Json::Value window;
    window["act_time_limit"]["start_time"] = point(-3600);
    window["act_time_limit"]["end_time"] = point(seconds);
    // The keys must be spelled as the loader reads them, "deciline" included. It holds the stamina
    // multiplier.
    window["deciline"] = stamina;
    window["coin"] = coins;
    window["drop_rate"] = drops;
    json["act_conf"].append(window);
    ZyActivityTimeData* record = ZyActivityTimeData::create();
    record->loadData(json);
    return record;
}

ZyActivityData* rowOfKind(int kind) {
    ZyActivityJumpData* row = ZyActivityJumpData::create();
    Json::Value json;
    // The kind is written as text on purpose: an entry whose type comes as a number is left out of
    // the activity list.
    json["map_type"] = std::to_string(kind);
    json["map_id"] = kind;
    json["map_name"] = "Row";
    row->loadData(json);
    return row;
}

// A row on a screen that runs, so that its countdown ticks.
ZyActivityCell* shownCell(ActivityRig& r) {
    // The cell is added and the screen shown before the tests fill the row, so a countdown started
    // by the filling runs at once.
    ZyLayer* screen = ZyLayer::create();
    ZyActivityCell* cell = ZyActivityCell::create();
    screen->addChild(cell);
    r.show(screen);
    return cell;
}

// A label that was never made and one that is hidden count alike as not shown.
bool shows(const engine::Node* node) { return node && node->isVisible(); }

ZyActivityCell* rowOf(ZyTableView* table, unsigned idx) {
    return dynamic_cast<ZyActivityCell*>(table->cellAtIndex(idx));
}
}  // namespace

// A multiplier of exactly 1 is hidden. Yellow marks what favours the player: stamina below 1,
// coins or drops above 1; the opposite is light blue. Shown labels close up from the right at 70,
// 220 and 380, in the order drops, coins, stamina, so with drops at 1 the coins move to 70 and the
// stamina to 220.
TEST(ZyActivityCell, MultipliersShowWhatDiffersInTheirColoursAndPlaces) {
    struct Label {
        bool shown;
        bool yellow;
        float fromRight;  // the x of its right edge, from the row's right edge
    };
    struct Case {
        double stamina, coins, drops;
        Label staminaLabel, coinLabel, dropLabel;
    };
    const Label none{false, false, 0};
    const Case cases[] = {
        {0.5, 2.0, 1.0, {true, true, 220}, {true, true, 70}, none},
        {1.5, 0.5, 2.0, {true, false, 380}, {true, false, 220}, {true, true, 70}},
        {0.8, 1.0, 1.0, {true, true, 70}, none, none},
        {1.0, 1.0, 0.5, none, none, {true, false, 70}},
        {1.0, 1.0, 1.0, none, none, none},
    };
    for (const Case& c : cases) {
        ActivityRig r;
        ZyActivityCell* cell = ZyActivityCell::create();
        ASSERT_TRUE(cell->setActivityData(timedActivity(90, c.stamina, c.coins, c.drops)));
        const float w = cell->getRowSize().width;
        const std::pair<ZyLabel*, Label> labels[] = {{cell->getStaminaLabel(), c.staminaLabel},
                                                     {cell->getCoinLabel(), c.coinLabel},
                                                     {cell->getDropRateLabel(), c.dropLabel}};
        for (const auto& l : labels) {
            const std::string what = l.first->getString() + " of " + std::to_string(c.stamina) +
                                     "/" + std::to_string(c.coins) + "/" + std::to_string(c.drops);
            ASSERT_EQ(shows(l.first), l.second.shown) << what;
            // For a hidden label neither colour nor place is defined, so the check ends here.
            if (!l.second.shown) continue;
            EXPECT_EQ(l.first->getColor(),
                      l.second.yellow ? zyactivity::kYellow : zyactivity::kLightBlue)
                << what;
            EXPECT_FLOAT_EQ(l.first->getPosition().x, w - l.second.fromRight) << what;
        }
    }
    ActivityRig r;
    ZyActivityCell* cell = ZyActivityCell::create();
    cell->setActivityData(timedActivity(90, 0.5, 2.0, 1.0));
    // The multiplier is written with one decimal, so a whole factor of 2 reads x2.0.
    EXPECT_EQ(cell->getStaminaLabel()->getString(), "Ds431 x0.5");
    EXPECT_EQ(cell->getCoinLabel()->getString(), "Ds387 x2.0");
    // A row taken back for another activity starts from the default places.
    cell->setActivityData(timedActivity(90, 0.5, 1.0, 1.0));
    // In the record before, the coins had this place and the stamina stood at 220. With the coins
    // back at 1 it has to move up to 70.
    EXPECT_FLOAT_EQ(cell->getStaminaLabel()->getPosition().x, cell->getRowSize().width - 70);
}

TEST(ZyActivityCell, EachKindShowsItsCountdownOrMissionText) {
    struct Case {
        int kind;
        bool countdown, mission;
    };
    const Case cases[] = {
        {0, true, false},   {101, false, false}, {102, false, false}, {103, false, true},
        {104, false, true}, {105, false, true},  {106, false, false}, {107, false, false},
        {108, false, true}, {109, false, true},  {110, false, false},
    };
    ActivityRig r;
    ZyActivityCell* cell = shownCell(r);
    // One cell takes all the records in turn, as a reused table row does. The timed activity comes
    // first, so a countdown or multiplier it left behind would show on the row of kind 101.
    for (const Case& c : cases) {
        ZyActivityData* record = c.kind == 0 ? timedActivity(90, 0.5, 1, 1) : rowOfKind(c.kind);
        ASSERT_TRUE(cell->setActivityData(record));
        EXPECT_EQ(shows(cell->getCountdownLabel()), c.countdown) << c.kind;
        EXPECT_EQ(shows(cell->getMissionLabel()), c.mission) << c.kind;
        EXPECT_EQ(cell->getNameLabel()->getString(), c.kind == 0 ? "Timed" : "Row");
        // Only a timed activity keeps a countdown or a multiplier.
        EXPECT_EQ(cell->isScheduled(
                      engine::selector<engine::TickSelector>(&ZyActivityCell::updateRemainTime)),
                  c.kind == 0)
            << c.kind;
        EXPECT_EQ(shows(cell->getStaminaLabel()), c.kind == 0) << c.kind;
    }
    // The last kind, 110, has hidden this label, but hiding leaves its text in place to be read.
    EXPECT_EQ(cell->getMissionLabel()->getString(), "Ds388");
    // Without a record the row keeps what it shows.
    const size_t boxes = r.assertBoxes();
    EXPECT_FALSE(cell->setActivityData(nullptr));
    // A null record is reported by one assert box and the return value. The row keeps the record
    // of kind 110, the last in the table.
    EXPECT_EQ(r.assertBoxes(), boxes + 1);
    EXPECT_EQ(cell->getActivityData()->getActivityType(), 110);
}

// Follows one row from 125 seconds to past its end, then reuses it for a second activity and for
// one without a window.
TEST(ZyActivityCell, TheCountdownRunsToItsEndInRedAndStops) {
    ActivityRig r;
    ZyActivityCell* cell = shownCell(r);
    cell->setActivityData(timedActivity(125, 1, 2, 1));
    ZyLabel* countdown = cell->getCountdownLabel();
    // Minutes are rounded down: 125 seconds are 2 minutes and 5 seconds, shown as 2 min.
    EXPECT_EQ(countdown->getString(), "2 min");
    EXPECT_EQ(countdown->getColor(), zyactivity::kLightBlue);
    // Six ticks bring 125 down to 119 seconds, which is less than two minutes. The extra tenth
    // carries the clock safely past the sixth tick.
    r.rig.advance(6.1);
    EXPECT_EQ(countdown->getString(), "1 min");
    EXPECT_EQ(cell->getSecondsLeft(), 119);
    r.rig.advance(60.1);
    // 119 - 60 leaves 59 seconds, and below one minute the text changes to seconds.
    EXPECT_EQ(countdown->getString(), "59 s");
    r.rig.advance(60);
    EXPECT_EQ(countdown->getString(), "Ds430");
    EXPECT_EQ(countdown->getColor(), zyactivity::kRed);
    const engine::TickSelector tick =
        engine::selector<engine::TickSelector>(&ZyActivityCell::updateRemainTime);
    // At the end the row must take itself off the schedule, or it would go on ticking below zero.
    EXPECT_FALSE(cell->isScheduled(tick));
    // Filled again, an ended row takes its new record whole.
    cell->setActivityData(timedActivity(30, 1, 1, 1));
    EXPECT_EQ(countdown->getString(), "30 s");
    // The red of the ended countdown has to be undone when the row is filled again, and the tick
    // scheduled anew.
    EXPECT_EQ(countdown->getColor(), zyactivity::kLightBlue);
    EXPECT_TRUE(cell->isScheduled(tick));
    // An activity outside its window shows no countdown and schedules nothing.
    ZyActivityTimeData* closed = ZyActivityTimeData::create();
    // The record has no act_conf and therefore no window that could be open.
    closed->loadData(testjson::parse(R"({"map_type": "1", "map_name": "Closed"})"));
    cell->setActivityData(closed);
    EXPECT_EQ(countdown->getString(), "");
    EXPECT_FALSE(cell->isScheduled(tick));
}

TEST(ZyActivity, EachEntryAsksForTheListAndShowsItInTheServersOrder) {
    ActivityRig r;
    r.placePlayer();
    ZyActivity* screen = ZyActivity::create();
    ZyNavigationController* controller = r.show(screen);
    // Showing the screen sends exactly one request, and until its answer comes there is a loading
    // layer and no table.
    ASSERT_EQ(r.actionsFrom(0), std::vector<std::string>{"map.getActivityData"});
    EXPECT_TRUE(r.sent(0).request.isMember("version"));
    EXPECT_TRUE(controller->haveLoadingLayer());
    EXPECT_EQ(controller->getBottomBorder()->getTitleLabel()->getString(), "Ds385");
    EXPECT_EQ(controller->getBottomBorder()->getFunctionButton()->getButtonState(),
              kZyButtonStateDisabled);
    EXPECT_EQ(screen->getTableView(), nullptr);

    r.reply("map.getActivityData", ActivityRig::fixtureAnswer());
    EXPECT_FALSE(controller->haveLoadingLayer());
    ZyTableView* table = screen->getTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getPosition(), engine::Point(15, 150));
    // The table takes the window's height less 430, which is 530.
    EXPECT_EQ(table->getViewSize(), engine::Size(640, 960 - 430));
    // The type that came as a number is left out.
    struct Row {
        int id;
        int kind;
        bool cleared;
    };
    // A row is cleared when none of its dungeons is left to pass, which also holds for a row
    // without any. The order is the one in which the answer lists the activities.
    const Row rows[] = {
        {5101, 0, false},  // one of its two dungeons passed
        {5102, 0, false},
        {5103, 101, true},  // no dungeons: nothing left to pass
        {5104, 103, true},
    };
    ASSERT_EQ(table->getCellCount(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        ZyActivityCell* row = rowOf(table, i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->getActivityData()->getMapId(), rows[i].id);
        EXPECT_EQ(row->getActivityData()->getActivityType(), rows[i].kind);
        EXPECT_EQ(shows(row->getClearMark()), rows[i].cleared) << rows[i].id;
        // The two marks exclude each other: a row that is not cleared is shown as new.
        EXPECT_EQ(shows(row->getNewMark()), !rows[i].cleared) << rows[i].id;
    }
    // The open activity counts down; the closed one shows nothing.
    EXPECT_EQ(rowOf(table, 0)->getCountdownLabel()->getString(), "2 min");
    EXPECT_EQ(rowOf(table, 1)->getCountdownLabel()->getString(), "");
    EXPECT_TRUE(shows(rowOf(table, 1)->getCoinLabel()) == false);
    EXPECT_TRUE(controller->getBottomBorder()->isVisible());
}

TEST(ZyActivity, RowsLeadToTheDungeonsOrTheGiftListAndComingBackRefreshesInPlace) {
    ActivityRig r;
    r.placePlayer();
    ZyActivity* screen = r.showActivities();
    ZyTableView* table = screen->getTableView();
    ASSERT_NE(table, nullptr);
    // Kept to check after the return that the table was not set back to another place.
    const engine::Point place = table->getPosition();

    // A row of a kind without a screen does nothing.
    r.tapButton(rowOf(table, 3)->getButton());
    r.settle();
    EXPECT_EQ(r.topScreen(), screen);

    r.tapButton(rowOf(table, 0)->getButton());
    r.settle();
    auto* dungeons = dynamic_cast<ZyActivityBattleList*>(r.topScreen());
    ASSERT_NE(dungeons, nullptr);
    EXPECT_EQ(dungeons->getActivity()->getMapId(), 5101);

    // Back: the list is asked for again and shown in the same table, where it stood, whatever
    // its length.
    const size_t before = r.sentCount();
    r.navigation()->popLayerButtonCallback(nullptr);
    r.settle();
    ASSERT_EQ(r.topScreen(), screen);
    ASSERT_EQ(r.actionsFrom(before), std::vector<std::string>{"map.getActivityData"});
    Json::Value shorter = testjson::parse(ActivityRig::fixtureAnswer());
    // Drops the last of the four rows, so a refresh that merely kept the old cells would fail the
    // count below.
    shorter["map_info"].resize(3);
    r.reply("map.getActivityData", shorter.toStyledString());
    // The same table object has to be refilled. A new one in its stead would also lose its place.
    EXPECT_EQ(screen->getTableView(), table);
    EXPECT_EQ(table->getCellCount(), 3u);
    EXPECT_EQ(table->getPosition(), place);

    // Row 2 is of kind 101 and leads to the gift list, whereas the timed row 0 led to the
    // dungeons.
    r.tapButton(rowOf(table, 2)->getButton());
    r.settle();
    auto* gifts = dynamic_cast<ZyActivityList*>(r.topScreen());
    ASSERT_NE(gifts, nullptr);
    EXPECT_EQ(gifts->getRows()->count(), 8u);
}

// An answer without activities still builds the table, with no cells, so the code that uses it
// finds a table and not null.
TEST(ZyActivity, AnEmptyListGivesAnEmptyTable) {
    ActivityRig r;
    r.placePlayer();
    ZyActivity* screen = r.showActivities(R"({"result": true, "map_info": []})");
    ASSERT_NE(screen->getTableView(), nullptr);
    EXPECT_EQ(screen->getTableView()->getCellCount(), 0u);
    // Back on the screen as the root opens the world map.
    r.navigation()->popLayerButtonCallback(nullptr);
    r.settle();
    EXPECT_NE(dynamic_cast<ZyFirstLevelList*>(r.topScreen()), nullptr);
}

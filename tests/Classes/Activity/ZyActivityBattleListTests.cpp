// A timed activity's dungeon list: its rows, the checks of a tapped dungeon, and the helpers'
// answer that makes the dungeon an activity stage and opens the helper choice.
#include "Activity/ZyActivityBattleList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Store/StoreFixture.h"
#include "Activity/ZyActivityCell.h"
#include "ActivityRig.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "PvE/ZyFriendPicker.h"
#include "PvE/ZyLevel.h"

namespace {
using testactivity::ActivityRig;

ZyActivityBattleCell* rowOf(ZyActivityBattleList* list, unsigned idx) {
    return dynamic_cast<ZyActivityBattleCell*>(list->getTableView()->cellAtIndex(idx));
}

// The dungeon list of activity 5101, whose dungeons cost 5 and 10 in its half-price window.
ZyActivityBattleList* showDungeons(ActivityRig& r) {
    r.showActivities();
    ZyActivityBattleList* list = ZyActivityBattleList::create(ActivityRig::activity(5101));
    r.navigation()->pushLayer(list, kZyAnimationNone);
    r.rig.stepFrames(1);
    return list;
}
}  // namespace

TEST(ZyActivityBattleList, RowsShowEachDungeonsCostFloorsNameAndMark) {
    ActivityRig r;
    r.placePlayer();
    ZyActivityBattleList* list = showDungeons(r);
    EXPECT_EQ(r.navigation()->getBottomBorder()->getTitleLabel()->getString(), "Ds392");
    ASSERT_EQ(list->getTableView()->getCellCount(), 2u);
    struct Row {
        const char* cost;
        const char* floors;
        const char* name;
        bool passed;
    };
    const Row rows[] = {{"5", "3", "Gate", true}, {"10", "5", "Keep", false}};
    for (unsigned i = 0; i < 2; ++i) {
        ZyActivityBattleCell* row = rowOf(list, i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getCostLabel()->getString(), rows[i].cost);
        EXPECT_EQ(row->getFloorsLabel()->getString(), rows[i].floors);
        EXPECT_EQ(row->getCostLabel()->getColor(), zyactivity::kLightBlue);
        EXPECT_EQ(row->getNameLabel()->getString(), rows[i].name);
        EXPECT_EQ(row->getClearMark()->isVisible(), rows[i].passed);
        EXPECT_EQ(row->getNewMark()->isVisible(), !rows[i].passed);
    }
}

TEST(ZyActivityBattleList, ATappedDungeonIsCheckedBeforeTheHelpersAreAskedFor) {
    struct Case {
        int cards, capacity, powerMax, power;
        const char* opened;  // the store pop-up's title, or "" when the helpers are asked for
    };
    // The second dungeon costs 10.
    const Case cases[] = {
        {20, 20, 10, 10, ""},      // a full bag and a cost equal to stamina and maximum pass
        {21, 20, 50, 50, "Ds45"},  // one card too many: the full bag, first of all
        {21, 20, 9, 0, "Ds45"},
        {20, 20, 9, 9, "Ds41"},   // the maximum's lack before the stamina's
        {20, 20, 10, 9, "Ds38"},  // one point short: the refill offer
    };
    for (const Case& c : cases) {
        ActivityRig r;
        ZyPlayerData* player = r.placePlayer(testpets::Bag().pets(c.cards, 1).capacity(c.capacity));
        player->setRolePowerMax(c.powerMax);
        player->setRolePower(c.power);
        ZyActivityBattleList* list = showDungeons(r);
        const size_t before = r.sentCount();
        r.tapButton(rowOf(list, 1)->getButton());
        const bool asked = std::string(c.opened).empty();
        if (asked)
            EXPECT_EQ(teststore::dialogTexts(), std::vector<std::string>{}) << c.power;
        else
            EXPECT_NE(teststore::dialogShowing(c.opened), nullptr)
                << c.cards << " " << c.powerMax << " " << c.power;
        EXPECT_EQ(r.actionsFrom(before),
                  asked ? std::vector<std::string>{"help.getList"} : std::vector<std::string>{});
        EXPECT_EQ(r.navigation()->haveLoadingLayer(), asked);
        if (!asked) continue;
        EXPECT_EQ(r.sent(before).request["map_id"], 5101);
        EXPECT_EQ(r.sent(before).request["battle_id"], 2);
    }
}

TEST(ZyActivityBattleList, TheHelpersAnswerOpensTheHelperChoiceForAnActivityStage) {
    ActivityRig r;
    r.placePlayer();
    ZyActivityBattleList* list = showDungeons(r);
    ZyActivityBattleCell* row = rowOf(list, 1);

    // Refused: the list stays and no stage is chosen.
    r.tapButton(row->getButton());
    r.reply("help.getList", R"({"result": false, "msg": "Busy"})");
    EXPECT_FALSE(r.navigation()->haveLoadingLayer());
    EXPECT_EQ(r.topScreen(), list);
    EXPECT_EQ(ZyDataManager::sharedInstance()->getCurrentLevelData(), nullptr);

    list->enterBattleCallback(list->getDungeons()->objectAtIndex(1));
    r.reply("help.getList", R"({"result": true, "help_list": [{"role_id": "7"}]})");
    ZySecondLevel* stage = ZyDataManager::sharedInstance()->getCurrentLevelData();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getStageKind(), ZySecondLevel::kStageOfActivity);
    EXPECT_EQ(stage->getMapId(), 5101);
    EXPECT_EQ(stage->getPositionId(), 2);
    EXPECT_EQ(stage->getPowerCost(), 10);
    EXPECT_EQ(stage->getSteps(), 5);
    EXPECT_EQ(stage->getLevelName()->getString(), "Keep");
    r.settle();
    auto* picker = dynamic_cast<ZyFriendPicker*>(r.topScreen());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getMapId(), 5101);
    EXPECT_EQ(picker->getStage(), stage);
    EXPECT_EQ(picker->getMap(), nullptr);
}

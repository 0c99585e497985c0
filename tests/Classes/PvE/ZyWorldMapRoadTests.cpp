// The road from the home screen into a battle against the bundled game server on loopback, with
// real touches: the fight button, map list, stage list, the helpers, a helper, a swipe to another
// team and fight; the changed team is answered before the dungeon is asked for, and its refusal
// stops the fight.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ServerRoad.h"
#include "Battle/ZyBattleScene.h"
#include "DevServer.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyLunchInfoBoard.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "PvE/ZyFightInfo.h"
#include "PvE/ZyFirstLevelList.h"
#include "PvE/ZyFriendListViewCell.h"
#include "PvE/ZyFriendPicker.h"
#include "PvE/ZyLevel.h"
#include "PvE/ZySecondLevelList.h"
#include "WorldMapRig.h"
#include "engine/network/HttpClient.h"

namespace {
// Where the last request of an action stands among those served; -1 for none.
long lastAt(const devserver::DevServer& server, const std::string& action) {
    const std::vector<devserver::ServedRequest> served = server.served();
    for (size_t i = served.size(); i-- > 0;)
        if (served[i].action == action) return static_cast<long>(i);
    return -1;
}

// The first button under the node, depth first.
ZyButton* firstButton(engine::Node* node) {
    if (auto* button = dynamic_cast<ZyButton*>(node)) return button;
    for (engine::Object* child : *node->getChildren())
        if (ZyButton* found = firstButton(static_cast<engine::Node*>(child))) return found;
    return nullptr;
}
}  // namespace

TEST(ZyWorldMapRoad, FromTheHomeScreenThroughAHelperAndAnotherTeamIntoTheBattle) {
    testworld::WorldMapRig r;
    devserver::DevServer::Options options{RUNEDASH_DEVSERVER_WORLD};
    options.stallSeconds = 3.0;
    serverroad::Loopback loop(r.rig, options);
    devserver::DevServer& server = loop.server;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    auto ask = [&](int caller, const std::function<void()>& send) {
        return loop.ask(caller, send);
    };
    auto until = [&](const std::function<bool()>& what) {
        return r.rig.stepUntil(what, 2000, 10.0);
    };
    // The login's part: the start data, the account, its player and the map tables.
    ASSERT_TRUE(loop.logIn());
    ASSERT_TRUE(ask(ZyDataManager::kEventMapList, [&] { data->getMapInfoRequest(); }));
    ASSERT_TRUE(ask(ZyDataManager::kEventMonsterConf, [&] { data->getMonsterConfInfoRequest(); }));
    ASSERT_TRUE(
        ask(ZyDataManager::kEventDungeonMonster, [&] { data->getDungeonMonsterInfoRequest(); }));
    ZyPlayerData* player = data->getPlayerData();

    // Home, and its fight button: the map list of the player's chapter.
    SceneManager* scenes = SceneManager::sharedInstance();
    scenes->goHomeMap(nullptr);
    r.rig.stepFrames(2);
    auto* home = dynamic_cast<ZyHomeMap*>(scenes->getCurrentRunningLayer());
    ASSERT_NE(home, nullptr);
    // The launch board stands over the screen until its confirm closes it.
    for (engine::Object* child : home->getChildren()->snapshot())
        if (auto* board = dynamic_cast<ZyLunchInfoBoard*>(child))
            r.tapButton(board->getConfirmButton());
    for (engine::Object* child : *home->getChildren())
        ASSERT_EQ(dynamic_cast<ZyLunchInfoBoard*>(child), nullptr);
    r.tapButton(home->getFightButton());
    r.settle();
    auto* maps = dynamic_cast<ZyFirstLevelList*>(r.topScreen());
    ASSERT_NE(maps, nullptr);
    ASSERT_EQ(maps->getMaps()->count(), 1u);
    auto* mapRow = dynamic_cast<ZyFirstLevelListCell*>(maps->getTableView()->cellAtIndex(0));
    ASSERT_NE(mapRow, nullptr);
    r.tapButton(mapRow->getRow().button);
    r.settle();
    auto* stages = dynamic_cast<ZySecondLevelList*>(r.topScreen());
    ASSERT_NE(stages, nullptr);
    // Positions 2 and 1, newest first; the first stage, "Meadow Gate", costs 3.
    ASSERT_EQ(stages->getStages()->count(), 2u);
    auto* stageRow = dynamic_cast<ZySecondLevelListCell*>(stages->getTableView()->cellAtIndex(1));
    ASSERT_NE(stageRow, nullptr);
    ZySecondLevel* stage = stageRow->getBattleData();
    ASSERT_EQ(stage->getPositionId(), 1);
    r.tapButton(stageRow->getRow().button);
    ASSERT_TRUE(until([&] { return dynamic_cast<ZyFriendPicker*>(r.topScreen()) != nullptr; }));
    r.settle();
    auto* picker = static_cast<ZyFriendPicker*>(r.topScreen());
    ASSERT_EQ(picker->getHelpers()->count(), 4u);
    EXPECT_EQ(data->getCurrentLevelData(), stage);

    // The first helper, then the next team.
    engine::TableViewCell* cell = picker->getTableView()->cellAtIndex(0);
    auto* row = dynamic_cast<ZyFriendListViewCell*>(cell->getChildByTag(ZyFriendPicker::kRowTag));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getFriendData()->getNickName()->getString(), "Wanderer");
    r.tapButton(row->getMainButton());
    r.settle();
    auto* confirmation = dynamic_cast<ZyFightInfo*>(r.topScreen());
    ASSERT_NE(confirmation, nullptr);
    ASSERT_EQ(player->getCurrentTeamIndex(), 0);
    r.rig.drag(engine::Point(540, 600), engine::Point(400, 600), 5);
    r.rig.advance(0.3);
    ASSERT_EQ(player->getCurrentTeamIndex(), 1);

    // Refused, the team stops the fight: nothing more goes out and the screen stays.
    server.setFault("pet.chgTeam", devserver::Fault::kRefuse);
    const size_t alerts = r.port.alerts.size();
    r.tapButton(confirmation->getFightButton());
    ASSERT_TRUE(until([&] { return r.port.alerts.size() > alerts; }));
    for (int frame = 0; frame < 30; ++frame) {
        r.rig.stepFrames(1);
        ASSERT_TRUE(loop.settle());
    }
    EXPECT_EQ(r.port.alerts.back(), "refused on purpose");
    const std::vector<Json::Value> teams = loop.sent("pet.chgTeam");
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0]["current"], 1);
    EXPECT_EQ(teams[0]["team"][0]["pet_id"], "302") << "team 1's leader";
    EXPECT_TRUE(loop.sent("dungeon.createDungeon").empty());
    EXPECT_EQ(r.topScreen(), confirmation);
    EXPECT_FALSE(r.navigation()->haveLoadingLayer());
    ZyLayer* root = scenes->getCurrentRunningLayer();
    ZyBattleMenuLayer* alert = nullptr;
    for (engine::Object* child : *root->getChildren())
        if (auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(child)) alert = dialog;
    ASSERT_NE(alert, nullptr);
    r.rig.advance(1);
    r.tapButton(firstButton(alert));
    r.rig.stepFrames(2);

    // A slow team answer: the dungeon waits for it, then the battle comes.
    server.setFault("pet.chgTeam", devserver::Fault::kStall);
    const int stamina = player->getRolePower();
    r.tapButton(confirmation->getFightButton());
    // Well within the stall: the team has gone out, and nothing after it.
    r.rig.stepUntil([&] { return loop.sent("pet.chgTeam").size() >= 2; }, 120, 0.5);
    EXPECT_GE(loop.sent("pet.chgTeam").size(), 2u);
    EXPECT_FALSE(data->hasCallback(ZyDataManager::kEventDungeon)) << "no dungeon asked for yet";
    EXPECT_TRUE(loop.sent("dungeon.createDungeon").empty());
    ASSERT_TRUE(until(
        [&] { return dynamic_cast<ZyBattleScene*>(scenes->getCurrentRunningLayer()) != nullptr; }));
    const std::vector<Json::Value> dungeons = loop.sent("dungeon.createDungeon");
    ASSERT_EQ(dungeons.size(), 1u);
    EXPECT_GT(lastAt(server, "dungeon.createDungeon"), lastAt(server, "pet.chgTeam"))
        << "the team was answered first";
    EXPECT_EQ(dungeons[0]["map_id"], 1);
    EXPECT_EQ(dungeons[0]["position_id"], 1);
    EXPECT_EQ(dungeons[0]["help_id"], "20002");
    EXPECT_EQ(loop.sent("dungeon.createDungeonReward").size(), 1u);
    // The server answered its stamina before the stage's cost of 3; the client took it off once.
    EXPECT_EQ(player->getRolePower(), stamina - 3);
    EXPECT_EQ(data->getChosenHelper()->getRoleId()->getString(), "20002");
}

// A map's weekly window of the server's map configuration: the row shows its bonuses, the stage
// list its halved cost, and the server takes that cost for the fight as the client does.
TEST(ZyWorldMapRoad, AMapsWindowHalvesItsStagesCostOnBothSides) {
    testworld::WorldMapRig r;
    serverroad::Loopback loop(r.rig);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    auto ask = [&](int caller, const std::function<void()>& send) {
        return loop.ask(caller, send);
    };
    auto until = [&](const std::function<bool()>& what) {
        return r.rig.stepUntil(what, 2000, 10.0);
    };
    ASSERT_TRUE(ask(ZyDataManager::kEventGameInit, [&] { data->requestGameInitInfo(); }));
    ASSERT_TRUE(
        ask(ZyDataManager::kEventQiHuLogin, [&] { data->thirdPartyQiHuLogin("code-summoner"); }));
    ASSERT_TRUE(until([&] { return data->getPlayerData() != nullptr; }));
    ASSERT_TRUE(loop.settle());
    for (auto request : {&ZyDataManager::getMapInfoRequest, &ZyDataManager::getMapConfRequest,
                         &ZyDataManager::getMonsterConfInfoRequest,
                         &ZyDataManager::getDungeonMonsterInfoRequest}) {
        const size_t before = loop.server.served().size();
        (data->*request)();
        ASSERT_TRUE(until([&] { return loop.server.served().size() > before; }));
        ASSERT_TRUE(loop.settle());
    }
    ZyPlayerData* player = data->getPlayerData();
    const std::string uid = data->getUserInfoData()->getUserId()->getString();

    ZyFirstLevelList* maps = ZyFirstLevelList::create();
    ASSERT_NE(maps, nullptr);
    r.show(maps);
    auto* mapRow = dynamic_cast<ZyFirstLevelListCell*>(maps->getTableView()->cellAtIndex(0));
    ASSERT_NE(mapRow, nullptr);
    ASSERT_EQ(mapRow->getFirstLevelData()->getLevelId(), 2);
    EXPECT_FLOAT_EQ(mapRow->getCostMultiplier(), 0.5f);
    EXPECT_TRUE(mapRow->getStaminaLabel()->isVisible());
    EXPECT_TRUE(mapRow->getCoinLabel()->isVisible());
    // Always open: no end to count down to.
    EXPECT_FALSE(mapRow->getCountdownLabel()->isVisible());
    r.tapButton(mapRow->getRow().button);
    r.settle();
    auto* stages = dynamic_cast<ZySecondLevelList*>(r.topScreen());
    ASSERT_NE(stages, nullptr);
    auto* stageRow = dynamic_cast<ZySecondLevelListCell*>(stages->getTableView()->cellAtIndex(0));
    ASSERT_NE(stageRow, nullptr);
    EXPECT_EQ(stageRow->getCostLabel()->getString(), "3");  // 5 halved, rounded
    r.tapButton(stageRow->getRow().button);
    ASSERT_TRUE(until([&] { return dynamic_cast<ZyFriendPicker*>(r.topScreen()) != nullptr; }));
    r.settle();
    auto* picker = static_cast<ZyFriendPicker*>(r.topScreen());
    auto* helper = dynamic_cast<ZyFriendListViewCell*>(
        picker->getTableView()->cellAtIndex(0)->getChildByTag(ZyFriendPicker::kRowTag));
    ASSERT_NE(helper, nullptr);
    r.tapButton(helper->getMainButton());
    r.settle();
    auto* confirmation = dynamic_cast<ZyFightInfo*>(r.topScreen());
    ASSERT_NE(confirmation, nullptr);
    const int stamina = player->getRolePower();
    const int served = loop.server.player(uid)["user_role_info"]["role_power"].asInt();
    r.tapButton(confirmation->getFightButton());
    SceneManager* scenes = SceneManager::sharedInstance();
    ASSERT_TRUE(until(
        [&] { return dynamic_cast<ZyBattleScene*>(scenes->getCurrentRunningLayer()) != nullptr; }));
    EXPECT_EQ(loop.sent("dungeon.createDungeon").back()["map_id"], 2);
    EXPECT_EQ(player->getRolePower(), stamina - 3);
    EXPECT_EQ(loop.server.player(uid)["user_role_info"]["role_power"].asInt(), served - 3);
}

// The road from the home screen into a battle against the bundled game server on loopback, with
// real touches: map list, stage list, the helpers, a helper, a swipe to another team and fight;
// the changed team is answered before the dungeon is asked for, and its refusal stops the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Battle/ZyBattleScene.h"
#include "DevServer.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "PvE/ZyFightInfo.h"
#include "PvE/ZyFirstLevelList.h"
#include "PvE/ZyFriendListViewCell.h"
#include "PvE/ZyFriendPicker.h"
#include "PvE/ZyLevel.h"
#include "PvE/ZySecondLevelList.h"
#include "WorldMapRig.h"
#include "engine/network/HttpClient.h"

namespace {
class Waiter : public engine::Object {
public:
    void onAnswer(engine::Object*) { ++calls; }
    int calls = 0;
};

long countOf(const std::vector<std::string>& seen, const std::string& action) {
    return std::count(seen.begin(), seen.end(), action);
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
    devserver::DevServer server{options};
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    r.rig.useCurlTransport();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setServerIP("127.0.0.1:" + std::to_string(server.port()));
    engine::RefPtr<Waiter> waiter = new Waiter();
    waiter->release();
    auto ask = [&](int caller, const std::function<void()>& send) {
        const int before = waiter->calls;
        data->setHttpRequetEventCallBack(
            waiter, engine::selector<engine::ObjectSelector>(&Waiter::onAnswer), caller);
        send();
        return r.rig.stepUntil([&] { return waiter->calls > before; }, 2000, 10.0);
    };
    auto until = [&](const std::function<bool()>& what) {
        return r.rig.stepUntil(what, 2000, 10.0);
    };
    // The login's part: the start data, the account, its player and the map tables.
    ASSERT_TRUE(ask(ZyDataManager::kEventGameInit, [&] { data->requestGameInitInfo(); }));
    engine::RefPtr<engine::String> pwd = encodePwd("starter-pass", "starter");
    ASSERT_TRUE(ask(ZyDataManager::kEventLogin,
                    [&] { data->requestUserInfoData(1, "starter", pwd->getString(), 0); }));
    ASSERT_TRUE(until([&] { return data->getPlayerData() != nullptr; }));
    ASSERT_TRUE(ask(ZyDataManager::kEventMapList, [&] { data->getMapInfoRequest(); }));
    ASSERT_TRUE(ask(ZyDataManager::kEventMonsterConf, [&] { data->getMonsterConfInfoRequest(); }));
    ASSERT_TRUE(
        ask(ZyDataManager::kEventDungeonMonster, [&] { data->getDungeonMonsterInfoRequest(); }));
    ZyPlayerData* player = data->getPlayerData();

    // Home, then what its fight button does: the map list of the player's chapter.
    SceneManager* scenes = SceneManager::sharedInstance();
    scenes->goHomeMap(nullptr);
    r.rig.stepFrames(2);
    ASSERT_NE(dynamic_cast<ZyHomeMap*>(scenes->getCurrentRunningLayer()), nullptr);
    scenes->goWorldMap(nullptr);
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
    for (int i = 0; i < 10; ++i) r.rig.stepUntil([] { return false; }, 3, 0.05);
    EXPECT_EQ(r.port.alerts.back(), "refused on purpose");
    std::vector<std::string> seen = server.actionsSeen();
    EXPECT_EQ(countOf(seen, "dungeon.createDungeon"), 0);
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
    r.tapButton(confirmation->getFightButton());
    r.rig.stepUntil([] { return false; }, 20, 0.5);
    EXPECT_FALSE(data->hasCallback(ZyDataManager::kEventDungeon)) << "no dungeon asked for yet";
    EXPECT_EQ(countOf(server.actionsSeen(), "dungeon.createDungeon"), 0);
    ASSERT_TRUE(until(
        [&] { return dynamic_cast<ZyBattleScene*>(scenes->getCurrentRunningLayer()) != nullptr; }));
    seen = server.actionsSeen();
    const auto team = std::find(seen.rbegin(), seen.rend(), "pet.chgTeam");
    const auto dungeon = std::find(seen.rbegin(), seen.rend(), "dungeon.createDungeon");
    ASSERT_NE(dungeon, seen.rend());
    EXPECT_GT(dungeon.base() - seen.begin(), team.base() - seen.begin()) << "the team came first";
    EXPECT_EQ(countOf(seen, "dungeon.createDungeonReward"), 1);
    // The server answered its stamina before the cost, the account's 40; the client took the
    // stage's cost off once.
    EXPECT_EQ(player->getRolePower(), 40 - 3);
    EXPECT_EQ(data->getChosenHelper()->getRoleId()->getString(), "20002");

    data->clearRepeatActionAndSchedule();
    engine::HttpClient::purge();
    server.stop();
}

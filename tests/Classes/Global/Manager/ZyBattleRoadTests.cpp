// A battle's road against the bundled game server on loopback: every battle, pet, team and
// summoning action answered, and an interrupted battle resumed after the process was killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../../DungeonFixture.h"
#include "../../RecordingPort.h"
#include "../../ServerRoad.h"
#include "Battle/Model/ZyAttackForceModel.h"
#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/Model/ZyStoneBoardModel.h"
#include "Battle/Skill/ZySkill.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/ZyBattleScene.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/Utils/CommonFunctions.h"
#include "ZyShell.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/UserDefaults.h"
#include "engine/test/Rig.h"

namespace {
using testdungeon::floorIds;

struct BattleRoad {
    engine::test::Rig rig;
    testport::RecordingPort port;
    serverroad::Loopback loop{rig};

    BattleRoad() { logIn(); }
    static ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
    // After a boot: the real transport to the server, the game start and the account's login.
    void logIn() {
        loop.connect();
        loop.wait(ZyDataManager::kEventPlayerData);
        ASSERT_TRUE(loop.logIn());
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
    }
    // The battle screen's part of a start: the mark, the board, the team and the floors.
    void startBattle() {
        ZyDungeonFullDataHelper::sharedInstance()->setInBattle(true);
        ZyStoneBoardModel::create(data()->getDungeonData())->initBoard();
        ZyAttackForceModel::create()->initWithData(data()->getChosenHelper());
        ZyDungeonModel::create(data()->getDungeonData());
    }
    ZyLayer* root() const { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
};
}  // namespace

TEST(ZyBattleRoad, TheBundledServerAnswersEveryBattlePetAndTeamAction) {
    BattleRoad road;
    ZyDataManager* data = road.data();
    ZyPlayerData* player = data->getPlayerData();
    ASSERT_NE(player, nullptr);

    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventHelpers, [&] { data->requestHelpersData(1, 1); }));
    EXPECT_EQ(road.loop.lastInteger(), 1);
    ASSERT_EQ(data->getHelperList()->count(), 4u);
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventDungeon,
                              [&] { data->requestDungeonData(1, 1, "20002"); }));
    EXPECT_EQ(road.loop.lastInteger(), 1);
    ASSERT_EQ(data->getDungeonData()->getFloors()->count(), 3u);
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventBattleSuccess, [&] { data->requestBattleSuccess(); }));
    EXPECT_NE(dynamic_cast<ZyBattleSuccessData*>(road.loop.screen->last.get()), nullptr);
    // The same fight again is over.
    const size_t alerts = road.port.alerts.size();
    data->requestBattleSuccess();
    ASSERT_TRUE(road.rig.stepUntil([&] { return road.port.alerts.size() > alerts; }, 2000, 10.0));

    const int stones = player->getRoleMStone();
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventRevive, [&] { data->requestReviveInBattle(); }));
    EXPECT_EQ(player->getRoleMStone(), stones - 6);
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventChangeTeam, [&] { data->requestChangePetTeam(); }));
    ZyPetData* leader = player->getTeamLeader();
    ASSERT_NE(leader, nullptr);
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventPetEquip, [&] { data->requestPetEquip(leader); }));
    engine::RefPtr<engine::Array> none = engine::Array::create();
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventPetReinforce, [&] {
        data->requestPetReinforceData(leader->getPetId()->getString(), none);
    }));
    EXPECT_NE(dynamic_cast<ZyReinforceSuccessData*>(road.loop.screen->last.get()), nullptr);
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventPetEvolve, [&] {
        data->requestPetEvolveData(leader->getPetId()->getString(), nullptr, 0);
    }));
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventSellPet, [&] { data->requestSellPetData(none); }));
    // The activity box's summon is not paid for, so the starter's few stones do not matter.
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventOpenBox, [&] { data->requestOpenTreasureBox(3, 2); }));
    auto* bundle = dynamic_cast<ZyTreasureData*>(road.loop.screen->last.get());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->getPets()->count(), 2u);
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventBoxData, [&] { data->requestTreasureRelatedData(); }));
    EXPECT_FALSE(data->getSummonText(0).empty());
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventTutorialPet, [&] { data->requestTutorialPet(493); }));
    EXPECT_EQ(player->getTeamLeader()->getPetConfId(), 493);

    const std::vector<std::string> seen = road.loop.server.actionsSeen();
    for (const char* action :
         {"help.getList", "dungeon.createDungeon", "dungeon.createDungeonReward",
          "dungeon.dungeonSuccess", "user.buyBack", "pet.chgTeam", "pet.equip", "pet.strengthen",
          "pet.evolve", "pet.sale", "box.open", "box.getData", "user.getTutorialPet"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), action), seen.end()) << action;
}

// The bundled skills carry their values under the keys their kinds read: a sample skill that
// strikes for nothing or boosts nobody hides faults of the battle it is played in.
TEST(ZyBattleRoad, TheBundledSkillsDoWhatTheySay) {
    engine::test::Rig rig;
    devserver::DevServer server{devserver::DevServer::Options{RUNEDASH_DEVSERVER_WORLD}};
    ASSERT_TRUE(server.loadWorld());
    const Json::Value skills = server.answer("pet.getpetskillconf", Json::Value())["skill_conf"];
    ASSERT_TRUE(skills.isArray());
    int strikes = 0;
    int boosts = 0;
    for (const Json::Value& record : skills) {
        engine::RefPtr<ZySkill> skill(ZySkill::createWithData(record));
        ASSERT_TRUE(skill);
        engine::RefPtr<ZySkillEffect> effect(skill->createSkillEffect());
        ASSERT_TRUE(effect) << record["skill_id"].toStyledString();
        if (effect->getSkillEffectType() == kSkillEffectTypeAttackAtkMulti) {
            effect->setBaseNum(1000);
            EXPECT_GT(effect->getSkillDamage(), 1000) << record["skill_id"].toStyledString();
            ++strikes;
        } else if (effect->getSkillEffectType() == kSkillEffectTypeMultiAll) {
            EXPECT_GT(effect->getSkillValue(), 1.0f) << record["skill_id"].toStyledString();
            EXPECT_TRUE(effect->isEffectAttack()) << record["skill_id"].toStyledString();
            EXPECT_TRUE(effect->isEffectAble(kPetPropertyWood, 0))
                << record["skill_id"].toStyledString();
            EXPECT_FALSE(effect->isEffectAble(kPetPropertyWater, 0))
                << record["skill_id"].toStyledString();
            ++boosts;
        }
    }
    EXPECT_GT(strikes, 0);
    EXPECT_GT(boosts, 0);
}

TEST(ZyBattleRoad, AKilledBattleResumesAtTheNextLogin) {
    BattleRoad road;
    ZyDataManager* data = road.data();
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventHelpers, [&] { data->requestHelpersData(1, 1); }));
    ZyDungeonFullDataHelper::sharedInstance()->selectHelper("20002");
    data->setChosenHelper(data->getHelperList()->objectAtIndexAs<ZyFriendData>(0));
    srand48(21);
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventDungeon,
                              [&] { data->requestDungeonData(1, 1, "20002"); }));
    const auto floors = floorIds(data->getDungeonData());
    road.startBattle();
    ZyDungeonFullDataHelper::sharedInstance()->recordPlayerHP(321);

    road.rig.relaunch();
    road.logIn();
    data = road.data();
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    ASSERT_TRUE(snapshot->wasInBattle());
    srand48(99);  // a redraw would differ
    ASSERT_TRUE(data->resumeBattle());
    ASSERT_TRUE(road.rig.stepUntil(
        [&] { return dynamic_cast<ZyBattleScene*>(road.root()) != nullptr; }, 2000, 10.0));
    EXPECT_EQ(floorIds(data->getDungeonData()), floors);
    EXPECT_TRUE(data->isResuming());
    ZyFriendData* helper = data->getChosenHelper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->getRoleId()->getString(), "20002");
    EXPECT_EQ(helper->getListKind(), 0);
    EXPECT_EQ(snapshot->getPlayerHP(), 321);
    std::vector<std::string> seen = road.loop.server.actionsSeen();
    // The stamina timer may report a catch-up at any frame, and the poll goes out beside; the
    // battle actions are what count.
    seen.erase(std::remove_if(seen.begin(), seen.end(),
                              [](const std::string& a) {
                                  return a == "user.revertPower" || a == "user.getNotification" ||
                                         a == "activity.getNotice" || a == "email.getList";
                              }),
               seen.end());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "dungeon.createDungeonReward");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "dungeon.createDungeon"), 1) << "not again";

    // Once the server has closed the fight, the next resume finds it gone and goes home.
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventBattleSuccess, [&] { data->requestBattleSuccess(); }));
    // A killed process runs no destructor, so the battle screen's clearing of the mark when it
    // goes never happens; the rig's relaunch tears the screen down, so the mark is put back.
    const std::string mark =
        engine::UserDefaults::getInstance()->getStringForKey(ZyDungeonFullDataHelper::kInBattleKey);
    road.rig.relaunch();
    engine::UserDefaults::getInstance()->setStringForKey(ZyDungeonFullDataHelper::kInBattleKey,
                                                         mark);
    engine::UserDefaults::getInstance()->flush();
    road.logIn();
    data = road.data();
    snapshot = ZyDungeonFullDataHelper::sharedInstance();
    ASSERT_TRUE(snapshot->wasInBattle());
    ASSERT_TRUE(data->resumeBattle());
    ASSERT_TRUE(road.rig.stepUntil([&] { return !data->isResuming(); }, 2000, 10.0));
    EXPECT_EQ(
        engine::UserDefaults::getInstance()->getStringForKey(ZyDungeonFullDataHelper::kInBattleKey),
        "No");
    EXPECT_NE(dynamic_cast<ZyHomeMap*>(road.root()), nullptr);
    EXPECT_FALSE(snapshot->wasInBattle());
}

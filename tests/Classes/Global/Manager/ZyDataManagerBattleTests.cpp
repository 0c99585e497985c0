// The battle, pet, team and summoning actions: what each sends, its guards and what its answers
// change, against a scripted transport.
#include <gtest/gtest.h>

#include <functional>

#include "../../JsonFixture.h"
#include "../../RecordingPort.h"
#include "../../ScreenFixture.h"
#include "../../SnapshotFixture.h"
#include "../../Store/StoreFixture.h"
#include "ActionRoad.h"
#include "Battle/ZyBattleScene.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLayer.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "ZyShell.h"
#include "engine/platform/UserDefaults.h"
#include "engine/test/Rig.h"
#include "engine/test/ScriptedTransport.h"

namespace {
using actionroad::decode;
using actionroad::Screen;
using actionroad::Sent;

// Builds a pet through loadData, the way a server record would, so its ids pass through the same
// parsing. The config id defaults to 1 for tests that care only about which pet is sent.
ZyPetData* pet(const char* id, int confId = 1) {
    ZyPetData* p = ZyPetData::create();
    Json::Value json;
    json["pet_id"] = id;
    json["pet_conf_id"] = confId;
    p->loadData(json);
    return p;
}

// Drives ZyDataManager without a network. A test calls a request method, reads the newest job back
// with last(), and plays the server with reply(); the answer then reaches the callback that wait()
// registered on the screen. Requests sit in the rig's transport until they are answered, so wait()
// may come before or after the request, as long as it comes before reply(). A request that reports
// without sending is the exception and needs wait() first.
class ZyDataManagerBattleTest : public ::testing::Test {
protected:
    // Step 9999 stands for a finished tutorial. Several requests are blocked, altered or answered
    // locally at lower steps, so tests that need the tutorial set their own step afterwards.
    void SetUp() override {
        ZyShell::install();
        screen = new Screen();
        // The RefPtr holds its own reference, so the one that came with new is dropped here;
        // otherwise the screen would outlive the fixture.
        screen->release();
        ZyTutorialManager::sharedInstance()->setCurrentStep(9999);
        player = snapshottest::givePlayerRole();
    }
    // The manager is a shared instance and may still have callbacks aimed at this screen. They are
    // dropped while the screen is alive, before the RefPtr member lets go of it.
    void TearDown() override { data->forgetTarget(screen); }
    void wait(int caller) {
        data->setHttpRequetEventCallBack(
            screen, engine::selector<engine::ObjectSelector>(&Screen::onAnswer), caller);
    }
    std::size_t sentCount() const { return rig.http()->jobCount(); }
    // Needs at least one job: with none sent, the unsigned sentCount() - 1 wraps to a huge index.
    // Tests therefore check the count first wherever a request might have been held back.
    Sent last() { return decode(rig.http()->job(sentCount() - 1).url); }
    // Answers the newest job, so an older one cannot be answered once another has gone out. The
    // two frames let the answer be delivered before the test goes on; a follow-up request sent by
    // its handler is then what last() returns.
    void reply(const std::string& body) {
        rig.http()->reply(sentCount() - 1, 200, body);
        rig.stepFrames(2);
    }

    engine::test::Rig rig;
    testport::RecordingPort port;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyPlayerData* player = nullptr;
    engine::RefPtr<Screen> screen;
};
}  // namespace

TEST(ZyDataManagerBattle, PetTypeRanks) {
    // Pairs of type and expected rank. The ranks do not follow the type numbers: 8 comes out as 0,
    // 9 as 1, 7 as 2 and 1 as 3, while 0 gets 9. The values 10 and -1 check that a number outside
    // the known types gives -1.
    const int ranks[][2] = {{0, 9}, {1, 3}, {7, 2}, {8, 0}, {9, 1}, {10, -1}, {-1, -1}};
    for (const auto& r : ranks) EXPECT_EQ(ZyDataManager::resortType(r[0]), r[1]) << r[0];
}

TEST_F(ZyDataManagerBattleTest, TeamAndEquipmentRequestsAndTheirGuards) {
    for (const char* id : {"11", "13", "15"}) player->getPetsBag()->addObject(pet(id));
    // The team is chosen before its slots are filled, and its index must come back as "current".
    // Slots 0, 2 and 4 are used to leave gaps: the request has to skip the empty slots and keep
    // the real slot numbers, not renumber the pets 0, 1, 2.
    player->setCurrentTeamIndex(2);
    player->setTeamPetAtIndex(player->getPetsBag()->objectAtIndexAs<ZyPetData>(0), 0);
    player->setTeamPetAtIndex(player->getPetsBag()->objectAtIndexAs<ZyPetData>(1), 2);
    player->setTeamPetAtIndex(player->getPetsBag()->objectAtIndexAs<ZyPetData>(2), 4);

    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // 999 and 1000 are the two sides of the guard. The return value tells the caller whether an
    // answer is to be expected at all.
    tutorial->setCurrentStep(999);
    EXPECT_FALSE(data->requestChangePetTeam());
    EXPECT_EQ(sentCount(), 0u) << "not before step 1000";
    tutorial->setCurrentStep(1000);
    EXPECT_TRUE(data->requestChangePetTeam());
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(last().action, "pet.chgTeam");
    EXPECT_EQ(last().request["team"],
              testjson::parse(R"([{"index": 0, "pet_id": "11"}, {"index": 2, "pet_id": "13"},
                                  {"index": 4, "pet_id": "15"}])"));
    EXPECT_EQ(last().request["current"], 2);
    EXPECT_EQ(last().request["step"], tutorial->getNetWorkStep()) << "the tutorial still runs";
    EXPECT_EQ(last().request["role_id"], snapshottest::kRoleId);
    const auto onAnswer = engine::selector<engine::ObjectSelector>(&Screen::onAnswer);
    wait(ZyDataManager::kEventChangeTeam);
    // Answer and refusal have separate registrations for the same event. Whichever outcome arrives
    // must clear the other's entry, or a stale handler could fire on a later request.
    data->setRefusalCallBack(screen, onAnswer, ZyDataManager::kEventChangeTeam);
    reply(R"({"result": true})");
    EXPECT_EQ(screen->got, "1");
    EXPECT_FALSE(data->hasRefusalCallback(ZyDataManager::kEventChangeTeam)) << "an answer drops it";
    // A refusal is heard, so that a fight waiting for the team does not wait for ever.
    data->requestChangePetTeam();
    wait(ZyDataManager::kEventChangeTeam);
    data->setRefusalCallBack(screen, onAnswer, ZyDataManager::kEventChangeTeam);
    reply(R"({"result": false, "msg": "Team locked"})");
    // The refusal handler gets no result object, which the screen records as "none". The call
    // count of 2 is one for the accepted change and one for the refused one.
    EXPECT_EQ(screen->got, "none");
    EXPECT_EQ(screen->calls, 2);
    EXPECT_FALSE(data->hasCallback(ZyDataManager::kEventChangeTeam));
    EXPECT_EQ(port.alerts, std::vector<std::string>{"Team locked"});

    Json::Value equipped;
    equipped["pet_id"] = "40";
    equipped["pet_conf_id"] = 3;
    equipped["equip_info"] = testjson::parse(R"([{"index": 1, "equip_id": "41"}])");
    ZyPetData* fitted = ZyPetData::create();
    fitted->loadData(equipped);
    // The slot goes out one higher than it is stored: 1 here becomes using_prop_as_subprop 2 in
    // the request below.
    fitted->setSubPropertySlot(1);
    data->requestPetEquip(fitted);
    // The count stays at the two team requests: step 1000 is enough for changing the team but not
    // for equipping a pet.
    EXPECT_EQ(sentCount(), 2u) << "not during the tutorial";
    tutorial->setCurrentStep(9999);
    data->requestPetEquip(nullptr);
    EXPECT_EQ(sentCount(), 2u) << "not without a pet";
    data->requestPetEquip(fitted);
    ASSERT_EQ(sentCount(), 3u);
    EXPECT_EQ(last().action, "pet.equip");
    EXPECT_EQ(last().request["pet_id"], "40");
    EXPECT_EQ(last().request["equip_info"], testjson::parse(R"([{"index": 1, "equip_id": "41"}])"));
    EXPECT_EQ(last().request["using_prop_as_subprop"], 2);
    EXPECT_FALSE(last().request.isMember("step"));
}

TEST_F(ZyDataManagerBattleTest, PetRequestsSendTheirCards) {
    // Six cards trip an assertion, which the rig collects as a message box. It does not stop the
    // call, so the request still leaves with its full list.
    engine::RefPtr<engine::Array> six = engine::Array::create();
    for (const char* id : {"1", "2", "3", "4", "5", "6"}) six->addObject(pet(id));
    data->requestPetReinforceData("9", six);
    ASSERT_EQ(rig.messageBoxes().size(), 1u);
    EXPECT_EQ(rig.messageBoxes()[0].title, "Assert error");
    EXPECT_EQ(last().action, "pet.strengthen");
    EXPECT_EQ(last().request["p_id"], "9");
    EXPECT_EQ(last().request["s_id"].size(), 6u) << "sent whole all the same";

    // A null card list leaves s_id out of the request instead of sending an empty array. The last
    // argument is passed on as the number itself, not reduced to a yes or no.
    data->requestPetEvolveData("9", nullptr, 10215);
    EXPECT_EQ(last().action, "pet.evolve");
    EXPECT_EQ(last().request["isExtraEvolve"], 10215) << "the extra evolution's target id";
    EXPECT_FALSE(last().request.isMember("s_id"));
    wait(ZyDataManager::kEventPetEvolve);
    // The answer has no field saying what kind of card it is; the config id 10002 alone makes it
    // an equipment card.
    reply(R"({"result": true, "pet_info": {"pet_id": "9", "pet_conf_id": 10002}})");
    auto* card = dynamic_cast<ZyCardData*>(screen->last.get());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isEquipCard()) << "the id rule";

    data->requestSellPetData(six);
    EXPECT_EQ(last().request["pet_id"], testjson::parse(R"(["1", "2", "3", "4", "5", "6"])"));
    reply(R"({"result": true})");  // nobody waits: nothing runs
    EXPECT_EQ(screen->calls, 1);
}

// Both answers claim success and bring a new balance but lack pet_info. The card has to be checked
// before anything is stored, so the player keeps 700 instead of 100 and the waiting screen is not
// called.
TEST_F(ZyDataManagerBattleTest, GrowthAnswersWithoutTheirCardOpenTheErrorDialog) {
    player->setRoleGil(700);
    // The error dialog needs a running layer to open on, and the pushed layer becomes the running
    // one after a frame.
    SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
    rig.stepFrames(1);
    struct Case {
        int caller;
        std::function<void()> send;
    };
    engine::RefPtr<engine::Array> one = engine::Array::create();
    one->addObject(pet("2"));
    const Case cases[] = {
        {ZyDataManager::kEventPetReinforce, [&] { data->requestPetReinforceData("9", one); }},
        {ZyDataManager::kEventPetEvolve, [&] { data->requestPetEvolveData("9", one, 0); }},
    };
    for (const Case& c : cases) {
        wait(c.caller);
        c.send();
        reply(R"({"result": true, "role_coin": 100, "successfulType": 1})");
        EXPECT_EQ(screen->calls, 0) << c.caller;
        EXPECT_TRUE(data->isNetWorkErrorDialogShown()) << c.caller;
        EXPECT_EQ(player->getRoleGil(), 700) << "the balance of an answer that is not taken";
        // Run between the cases because a dialog left open by the reinforce case would satisfy the
        // evolve case's check by itself.
        data->defaultCancalAction(nullptr);
    }
}

TEST_F(ZyDataManagerBattleTest, BattleSuccessReviveAndTheOutdatedBattle) {
    ZyTutorialManager::sharedInstance()->setCurrentStep(500);
    // Registered before the request on purpose: at step 500 nothing is sent and the callback runs
    // inside requestBattleSuccess() itself, with no result object.
    wait(ZyDataManager::kEventBattleSuccess);
    data->requestBattleSuccess();
    EXPECT_EQ(sentCount(), 0u);
    EXPECT_EQ(screen->got, "none") << "the tutorial's battle reports itself won at once";
    ZyTutorialManager::sharedInstance()->setCurrentStep(9999);

    // The request takes its fight_id from the stored dungeon data and not from an argument, so the
    // data must be set before the call.
    ZyDungeonData* dungeon = ZyDungeonData::create();
    dungeon->loadData(testjson::parse(R"({"dungeon_info": {"fight_id": 77}})"), nullptr, nullptr);
    data->setDungeonData(dungeon);
    wait(ZyDataManager::kEventBattleSuccess);
    data->requestBattleSuccess();
    EXPECT_EQ(last().action, "dungeon.dungeonSuccess");
    EXPECT_EQ(last().request["fight_id"], 77);
    // The battle screen has to be running when the answer arrives, because the dialog is added as
    // its child and is looked for there.
    ZyLayer* battle = ZyBattleScene::create();
    SceneManager::sharedInstance()->replaceLayer(battle);
    rig.stepFrames(1);
    // The result is true, yet error code 7046 decides: the message is shown, the callback is
    // dropped without being called, and calls stays at 1 from the tutorial battle.
    reply(R"({"result": true, "error_code": 7046, "msg": "Too late"})");
    EXPECT_EQ(screen->calls, 1) << "no callback";
    EXPECT_EQ(port.alerts.back(), "Too late");
    EXPECT_FALSE(data->hasCallback(ZyDataManager::kEventBattleSuccess));
    ZyBattleMenuLayer* alert = nullptr;
    for (engine::Object* child : *battle->getChildren())
        if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(child)) alert = d;
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->hasConfirmAction());
    // Takes the place of the player's tap on confirm. The frames after it let the layer change
    // happen before the running layer is compared.
    alert->confirmExit(nullptr);
    rig.stepFrames(2);
    EXPECT_NE(SceneManager::sharedInstance()->getCurrentRunningLayer(), battle)
        << "the only way on is the world map";
    // A different pointer could still be a newly made battle screen, so the type is checked as
    // well.
    EXPECT_EQ(
        dynamic_cast<ZyBattleScene*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
        nullptr);

    wait(ZyDataManager::kEventBattleSuccess);
    data->requestBattleSuccess();
    reply(R"({"result": true, "isBigPowerBufferOn": 1,
              "user_role_info": {"role_level": 13, "role_coin": 700}})");
    // The second call overall: the tutorial battle gave the first, and the outdated battle added
    // none.
    EXPECT_EQ(screen->calls, 2);
    EXPECT_NE(dynamic_cast<ZyBattleSuccessData*>(screen->last.get()), nullptr);
    EXPECT_TRUE(player->getBigPowerState());
    // An answer without the state keeps it.
    data->requestBattleSuccess();
    reply(R"({"result": true, "user_role_info": {"role_level": 13}})");
    EXPECT_TRUE(player->getBigPowerState());

    // The month card's free revives count up to the card's allowance only.
    player->setMonthCardRemainTime(static_cast<int>(data->getServerTime()) + 86400);
    ASSERT_TRUE(player->hasMonthCard());
    player->setMonthCardRebornFree(0);
    // The allowance is not a player field; it comes with the daily activity answer, here 2. It
    // must be loaded before the revives, since their answers are counted against it.
    data->requestDailyActInfo();
    reply(R"({"result": true, "monthcard_conf": {"free_reborn_times": 2}})");
    // From 0 the count goes to 1, then 2, and stays at 2 on the third revive. That one is still
    // sent and its stone balance still taken; only the counter stops.
    for (int expected : {1, 2, 2}) {
        data->requestReviveInBattle();
        EXPECT_EQ(last().action, "user.buyBack");
        EXPECT_EQ(last().request["product_number"], "1");
        reply(R"({"result": true, "role_mstone": 19})");
        EXPECT_EQ(player->getRoleMStone(), 19);
        EXPECT_EQ(player->getMonthCardRebornFree(), expected);
    }
}

TEST_F(ZyDataManagerBattleTest, HelpersAndTheDungeonChain) {
    // The refill offers open on a screen; counted by their titles.
    testscreen::useDesignSize();
    teststore::loadNamingDisplayStrings();
    SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
    rig.stepFrames(1);
    // The stamina of 3 lies below the cost_power of 5 in both refusals further down, which is the
    // situation a refill offer is for.
    player->setRolePowerMax(50);
    player->setRolePower(3);
    // Dialogs are not closed between the refusals, so the count adds up: 1 after the refused
    // helper list, 2 after the refused dungeon.
    auto refillOffers = [] {
        size_t n = 0;
        for (ZyBattleMenuLayer* dialog : teststore::dialogsOnScreen())
            n += teststore::shows(dialog, "Ds38");
        return n;
    };
    wait(ZyDataManager::kEventHelpers);
    data->requestHelpersData(3, 4);
    EXPECT_EQ(last().action, "help.getList");
    EXPECT_EQ(last().request["map_id"], 3);
    EXPECT_EQ(last().request["battle_id"], 4);
    reply(R"({"result": false, "msg": "Tired", "cost_power": 5})");
    // Unlike a refused team change, a refused helper list reaches the ordinary callback, with 0 in
    // place of 1.
    EXPECT_EQ(screen->got, "0");
    EXPECT_EQ(refillOffers(), 1u);

    wait(ZyDataManager::kEventHelpers);
    data->requestHelpersData(3, 4);
    reply(R"({"result": true, "help_list": [{"role_id": "5", "role_nickname": "A"},
                                              {"role_id": "6", "role_nickname": "B"}]})");
    EXPECT_EQ(screen->got, "1");
    ASSERT_EQ(data->getHelperList()->count(), 2u);
    EXPECT_EQ(data->getHelperList()->objectAtIndexAs<ZyFriendData>(1)->getListKind(), 0);
    // Choosing by role id copies that helper's whole record into the snapshot, so a resumed battle
    // can restore the helper without asking for the list again.
    ZyDungeonFullDataHelper::sharedInstance()->selectHelper("6");
    EXPECT_EQ(ZyDungeonFullDataHelper::sharedInstance()->getSnapshot()["helper"]["role_nickname"],
              "B");

    wait(ZyDataManager::kEventDungeon);
    data->setResuming(true);  // left over from a resume that never finished
    data->requestDungeonData(3, 8, "20002");
    EXPECT_FALSE(data->isResuming());
    EXPECT_EQ(last().action, "dungeon.createDungeon");
    EXPECT_EQ(last().request["help_id"], "20002");
    EXPECT_EQ(last().request["position_id"], 8);
    // The fight id is above 2147483647, so it would not fit a signed 32-bit integer. One layer
    // with exactly one monster leaves nothing to chance: the single floor gets the boss, 39, and
    // monster 31 is not drawn.
    reply(R"({"result": true, "dungeon_info": {"fight_id": 4000000000, "layer_num": 1,
        "min_monsters": 1, "max_monsters": 1, "random_layer": -1,
        "batch": {"small_monster": [{"monster_id": 31, "pet_hp": 10}], "rare_monster": [],
                  "random_enter_monster": {"monster": []}, "small_boss": [],
                  "boss": [{"monster_id": 39, "pet_hp": 50}]}}})");
    // Creating a dungeon takes two requests. The first answer fills the floors and sends the
    // second request, which names the monsters drawn; the waiting callback is held back until the
    // rewards are in.
    EXPECT_EQ(screen->calls, 2) << "not before the rewards";
    EXPECT_EQ(last().action, "dungeon.createDungeonReward");
    EXPECT_EQ(last().request["selected_monsters"], data->getDungeonData()->getSelectedMonsterIds());
    EXPECT_EQ(last().request["selected_monsters"][0], 39);
    EXPECT_EQ(last().request["resume"], false);
    reply(R"({"result": true, "rewards": [{"monster_drop_coins_num": 9}]})");
    EXPECT_EQ(screen->got, "1");
    // Rewards carry no monster id here and are matched by position: the first entry belongs to the
    // first selected monster, so its 9 coins land on the boss.
    ZyCardData* boss = data->getDungeonData()->getFloor(0)->objectAtIndexAs<ZyCardData>(0);
    EXPECT_EQ(boss->getDropCoinsNum(), 9);

    wait(ZyDataManager::kEventDungeon);
    data->requestDungeonData(3, 8, "");
    reply(R"({"result": false, "msg": "No stamina", "cost_power": 5})");
    // A refusal of the first request ends the chain: the screen hears 0 at once and no rewards are
    // asked for.
    EXPECT_EQ(screen->got, "0");
    EXPECT_EQ(refillOffers(), 2u);

    // An unreadable dungeon answer: the dialog, and the home screen 3 s later whatever it does.
    SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
    rig.stepFrames(1);
    data->requestDungeonData(3, 8, "");
    reply("<html>");
    EXPECT_TRUE(data->isNetWorkErrorDialogShown());
    rig.advance(3.1);
    EXPECT_NE(dynamic_cast<ZyHomeMap*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
              nullptr);
}

TEST_F(ZyDataManagerBattleTest, ABattleGoneClearsTheMarkAndGoesHome) {
    // Starts from a stored battle marked as running, so that the "No" checked below is a real
    // change.
    snapshottest::makeResumable();
    data->setDungeonData(ZyDungeonData::create());
    data->setResuming(true);
    wait(ZyDataManager::kEventDungeon);
    data->requestDungeonRewardData(true);
    EXPECT_EQ(last().request["resume"], true);
    // As with the outdated battle, the code outweighs the true result. The stored mark has to be
    // cleared along with the resuming flag, or the next login would try to resume the same lost
    // battle.
    reply(R"({"result": true, "error_code": 4019, "msg": "gone"})");
    EXPECT_EQ(screen->calls, 0);
    EXPECT_FALSE(data->hasCallback(ZyDataManager::kEventDungeon));
    EXPECT_FALSE(data->isResuming());
    EXPECT_EQ(
        engine::UserDefaults::getInstance()->getStringForKey(ZyDungeonFullDataHelper::kInBattleKey),
        "No");
    EXPECT_NE(dynamic_cast<ZyHomeMap*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
              nullptr);
}

TEST_F(ZyDataManagerBattleTest, SummoningAndTheTutorialPet) {
    wait(ZyDataManager::kEventOpenBox);
    data->requestOpenTreasureBox(2, 10);
    EXPECT_EQ(last().action, "box.open");
    EXPECT_EQ(last().request["pay_type"], 2);
    EXPECT_EQ(last().request["times"], 10);
    // pet_info is a single object here, where a multiple summon needs an array. The answer is
    // turned down with an alert and the screen is not called.
    reply(R"({"result": true, "card_drop_index": 1, "times": 10, "pet_info": {"pet_id": "1"}})");
    EXPECT_EQ(screen->calls, 0);
    EXPECT_EQ(port.alerts.back(), "The server does not support this operation.");
    wait(ZyDataManager::kEventOpenBox);
    data->requestOpenTreasureBox(2, 2);
    reply(R"({"result": true, "card_drop_index": 1, "times": 2,
              "pet_info": [{"pet_id": "1", "pet_conf_id": 5}, {"pet_id": "2", "pet_conf_id": 10005}]})");
    auto* bundle = dynamic_cast<ZyTreasureData*>(screen->last.get());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->getPets()->count(), 2u);
    EXPECT_EQ(bundle->getTimes(), 2);

    wait(ZyDataManager::kEventBoxData);
    data->requestTreasureRelatedData();
    EXPECT_EQ(last().action, "box.getData");
    // The summon texts are read by index: normal_magicMstone is the one at index 1.
    reply(R"({"result": true, "role_help_point": 400, "role_mstone": 31,
              "normal_helpPointer": "points", "normal_magicMstone": "stones", "activity": "act"})");
    EXPECT_EQ(player->getRoleHelpPoint(), 400);
    EXPECT_EQ(player->getRoleMStone(), 31);
    EXPECT_EQ(data->getSummonText(1), "stones");
    // An answer without the figures keeps the player's.
    data->requestTreasureRelatedData();
    reply(R"({"result": true, "normal_magicMstone": "more stones"})");
    EXPECT_EQ(player->getRoleHelpPoint(), 400);
    EXPECT_EQ(player->getRoleMStone(), 31);
    EXPECT_EQ(data->getSummonText(1), "more stones");

    // The two steps lie on either side of the team guard. At 900 only the pet request goes out; at
    // 1000 the answer also sends six team changes, making seven. The teams are changed locally in
    // both cases.
    for (int step : {900, 1000}) {
        ZyTutorialManager::sharedInstance()->setCurrentStep(step);
        // Starts away from team 0, so the reset of the current team to 0 can be seen.
        player->setCurrentTeamIndex(3);
        const std::size_t before = sentCount();
        wait(ZyDataManager::kEventTutorialPet);
        data->requestTutorialPet(157);
        // The config id is passed as a number but travels as a string.
        EXPECT_EQ(last().request["pet_conf_id"], "157");
        reply(R"({"result": true, "tutorial_pet": {"pet_id": "888", "pet_conf_id": 157}})");
        EXPECT_EQ(screen->got, "1");
        EXPECT_EQ(sentCount() - before, step > 999 ? 7u : 1u) << "chgTeam for all six teams";
        EXPECT_EQ(player->getCurrentTeamIndex(), 0);
        for (int team = 0; team < ZyPlayerData::kTeams; ++team) {
            ZyPetData* leader = player->getTeamPetByTeamNo(team, 0);
            ASSERT_NE(leader, nullptr) << team;
            EXPECT_EQ(leader->getPetId()->getString(), "888");
        }
    }
    // An answer without its pet changes neither the bag nor the teams, and answers nothing.
    const unsigned bag = player->getPetsBag()->count();
    const int calls = screen->calls;
    const std::size_t before = sentCount();
    wait(ZyDataManager::kEventTutorialPet);
    data->requestTutorialPet(157);
    reply(R"({"result": true})");
    EXPECT_EQ(screen->calls, calls);
    EXPECT_FALSE(data->hasCallback(ZyDataManager::kEventTutorialPet));
    // The step is still 1000, where changed teams would have been sent, so a single request shows
    // that the team loop did not run.
    EXPECT_EQ(sentCount() - before, 1u);
    EXPECT_EQ(player->getPetsBag()->count(), bag);
    for (int team = 0; team < ZyPlayerData::kTeams; ++team)
        EXPECT_EQ(player->getTeamPetByTeamNo(team, 0)->getPetId()->getString(), "888") << team;
}

TEST_F(ZyDataManagerBattleTest, TheTutorialLendsTheHandbooksPet) {
    ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetHandBook(testjson::parse(R"({
        "pet_conf": [{"pet_conf_id": 157, "pet_name": "Sprout", "pet_hp": 90}]})")));
    // A blank helper without a leader pet marks the list: finding it unchanged proves the first
    // call did nothing.
    data->getHelperList()->addObject(ZyFriendData::create());
    data->createTutorialHelpers();
    EXPECT_EQ(data->getHelperList()->count(), 1u) << "not after the tutorial";
    EXPECT_EQ(data->getHelperList()->objectAtIndexAs<ZyFriendData>(0)->getLeaderPet(), nullptr);

    ZyTutorialManager::sharedInstance()->setCurrentStep(300);
    data->createTutorialHelpers();
    // The count is still 1 because the list is replaced, not added to: the blank helper is gone
    // and the lent one stands in its place.
    ASSERT_EQ(data->getHelperList()->count(), 1u);
    ZyFriendData* helper = data->getHelperList()->objectAtIndexAs<ZyFriendData>(0);
    EXPECT_EQ(helper->getHelpType(), 2);
    ASSERT_NE(helper->getLeaderPet(), nullptr);
    EXPECT_EQ(helper->getLeaderPet()->getPetConfId(), 157);
    // The helper has no player behind it, so it takes its nickname from the pet's handbook entry.
    EXPECT_EQ(helper->getNickName()->getString(), "Sprout");
}

// The whole login road against the bundled game server on loopback, over the real transport:
// server address, game start, the tables newer than their caches, the daily data, the account
// login and the player's data; and the failure paths the server's faults drive.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "../../RecordingPort.h"
#include "../../ServerRoad.h"
#include "DevServer.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyLayer.h"
#include "Global/Utils/CommonFunctions.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyMonsterConfHelper.h"
#include "Pets/ZyPetExpHelper.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "PvE/ZyMapInfoHelper.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/UserDefaults.h"
#include "engine/test/Rig.h"

namespace {
// The order of the members matters: the loopback server takes the rig by reference, so the rig is
// built before it and destroyed after it.
struct LoginRoad {
    engine::test::Rig rig;
    testport::RecordingPort port;
    serverroad::Loopback loop{rig};
    ZyDataManager* data = ZyDataManager::sharedInstance();

    LoginRoad() {
        // Fixes the server's clock, so the tests can compare server time and stamina date with
        // this exact value.
        loop.server.setClock(1767603600 + 86400);
        // The screen the login runs on, which holds the network-error dialog.
        SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
        // The pushed screen needs a frame to become the running one.
        rig.stepFrames(1);
    }
    bool waitForDialog() {
        // The number of steps is bounded, so a dialog that does not come yields false and a failed
        // assertion instead of an endless wait.
        return rig.stepUntil([&] { return data->isNetWorkErrorDialogShown(); }, 2000, 10.0);
    }
};
}  // namespace

TEST(ZyLoginRoad, FromTheServerAddressToThePlayersRecord) {
    LoginRoad road;
    ZyDataManager* data = road.data;
    // A map list already cached at the server's version is not fetched again.
    std::ofstream(getDocumentPath() + "MapInfo") << R"({"version": 5, "map_info": [
        {"map_id": 9, "chapter_id": 1, "map_name": "Cached"}]})";

    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventServerAddress, [&] { data->requestServerIP(); }));
    EXPECT_EQ(data->getServerIP(), "127.0.0.1:" + std::to_string(road.loop.server.port()));
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventGameInit, [&] { data->requestGameInitInfo(); }));
    // The screen keeps the last object it was handed. The cast gives null if the callback brought
    // another type, which the assertion below catches before the value is used.
    auto* init = dynamic_cast<ZyJsonResponse*>(road.loop.screen->last.get());
    ASSERT_NE(init, nullptr);
    EXPECT_FALSE(data->getLoginToken().empty());
    EXPECT_EQ(data->getServerTime(), 1767603600 + 86400);

    // Ties a key of the version object in the game-start answer to the request that fetches the
    // table, the event its answer is reported under and the version now cached.
    struct Table {
        const char* version;
        int caller;
        void (ZyDataManager::*request)();
        // A function and not a number, because it is read twice: before the request to decide
        // whether to fetch, and afterwards to see that the new version was stored.
        std::function<int()> cached;
    };
    const Table tables[] = {
        {"map_list", ZyDataManager::kEventMapList, &ZyDataManager::getMapInfoRequest,
         [] { return ZyMapInfoHelper::sharedInstance()->getMapInfoVersion(); }},
        {"map_conf", ZyDataManager::kEventMapConf, &ZyDataManager::getMapConfRequest,
         [] { return ZyMapInfoHelper::sharedInstance()->getMapConfVersion(); }},
        {"skill_conf", ZyDataManager::kEventSkillConf, &ZyDataManager::requestPetSkillConfData,
         [] { return ZyPetHandBookHelper::sharedInstance()->getSkillConfInfoVersion(); }},
        {"pet_image", ZyDataManager::kEventPetHandBook, &ZyDataManager::requestPetHandBookData,
         [] { return ZyPetHandBookHelper::sharedInstance()->getHandBookInfoVersion(); }},
        {"pet_evolve", ZyDataManager::kEventPetEvolveConf,
         &ZyDataManager::getPetEvolveMaterialsInfoRequest,
         [] { return ZyEvolveMaterialsInfoHelper::sharedInstance()->getPetEvolveInfoVersion(); }},
        {"pet_reinforce", ZyDataManager::kEventPetReinforceConf,
         &ZyDataManager::getPetReinforceMaterialsInfoRequest,
         [] { return ZyReinforceMaterialsHelper::sharedInstance()->getPetReinforceVersion(); }},
        {"pet_extra_evolve", ZyDataManager::kEventPetExtraEvolveConf,
         &ZyDataManager::getPetExtraEvolveInfoRequest,
         [] {
             return ZyPetExtraEvolveInfoHelper::sharedInstance()->getPetExtraEvolveInfoVersion();
         }},
        {"monster_conf", ZyDataManager::kEventMonsterConf,
         &ZyDataManager::getMonsterConfInfoRequest,
         [] { return ZyMonsterConfHelper::sharedInstance()->getMonsterConfVersion(); }},
        {"dungeon_monster", ZyDataManager::kEventDungeonMonster,
         &ZyDataManager::getDungeonMonsterInfoRequest,
         [] { return ZyMonsterConfHelper::sharedInstance()->getDungeonMonsterVersion(); }},
        {"pet_exp", ZyDataManager::kEventPetExp, &ZyDataManager::getPetExpRequest,
         [] { return ZyPetExpHelper::sharedInstance()->getPetExpFileVersion(); }},
    };
    const Json::Value versions = init->getValue()["version"];  // the screen lets go of it next
    for (const Table& t : tables) {
        // An equal version counts as current. The map list written above has version 5, the
        // server's own, so 5 <= 5 skips its request.
        if (versions[t.version].asInt() <= t.cached()) continue;
        ASSERT_TRUE(road.loop.ask(t.caller, [&] { (data->*t.request)(); })) << t.version;
        // The stored version has to be the announced one, or the same table would be fetched again
        // at the next start.
        EXPECT_EQ(t.cached(), versions[t.version].asInt()) << t.version;
    }
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventDailyConf, [&] { data->requestDailyActInfo(); }));
    EXPECT_EQ(data->getMonthCardMstoneFirstTime(), 300);
    EXPECT_EQ(data->getTimeBucket().size(), 2u);

    // The holder keeps the digest alive through the many frames up to the log check at the end.
    engine::RefPtr<engine::String> pwd = encodePwd("starter-pass", "starter");
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventLogin, [&] {
        data->requestUserInfoData(1, "starter", pwd->getString(), 0);
    }));
    // Nothing here asks for the player's data: the login sends that request on its own, and the
    // test only registers for its answer.
    road.loop.wait(ZyDataManager::kEventPlayerData);
    // The call count is noted first, so the next callback can be told from the login's.
    const int before = road.loop.screen->calls;
    ASSERT_TRUE(road.rig.stepUntil([&] { return road.loop.screen->calls > before; }, 2000, 10.0));

    const std::vector<std::string> seen = road.loop.server.actionsSeen();
    // Taken from the server's own record of requests, so it shows that the cached map list was not
    // asked for at all, rather than asked for and ignored.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "map.getList"), 0);
    // The player's answer starts the poll, whose first request may follow it.
    const auto playerAt = std::find(seen.begin(), seen.end(), "user.getPlayer");
    ASSERT_NE(playerAt, seen.end());
    // Walks everything after the player request: any action other than the poll's first one fails
    // the test.
    for (auto it = playerAt + 1; it != seen.end(); ++it) EXPECT_EQ(*it, "user.getNotification");

    ZyPlayerData* player = data->getPlayerData();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getRoleId()->getString(), "20001");
    ASSERT_EQ(player->getPetsBag()->count(), 5u);
    EXPECT_EQ(player->getPet(0)->getPetConfId(), 158);  // newest first
    ZyPetData* leader = player->getTeamLeader();
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->getPetConfId(), 157);
    ASSERT_NE(leader->getEquipData(0), nullptr);
    EXPECT_EQ(player->getTeamPetByTeamNo(1, 0)->getPetConfId(), 158);
    ASSERT_NE(ZyPetHandBookHelper::sharedInstance()->getPetHandBook(157), nullptr);
    EXPECT_EQ(ZyEvolveMaterialsInfoHelper::sharedInstance()->getPetMaxEvolveConfID(157), 159);
    EXPECT_EQ(ZyMonsterConfHelper::sharedInstance()->getMonsterID(1, 2), 158);

    // No secret in any log line.
    for (const std::string& line : road.rig.logLines()) {
        // An empty token would be found at the start of every line, so this check relies on the
        // token having been seen non-empty after the game start.
        EXPECT_EQ(line.find(data->getLoginToken()), std::string::npos) << line;
        EXPECT_EQ(line.find(pwd->getString()), std::string::npos) << line;
        EXPECT_EQ(line.find("5d41402abc4b2a76"), std::string::npos) << line;
    }
}

// The starter's stamina date is long past: the first tick reports the catch-up once, and the
// server's answer (stamina full, dated now) gives the timer nothing more to report.
TEST(ZyLoginRoad, TheServersStaminaAnswerEndsTheCatchUp) {
    LoginRoad road;
    ZyDataManager* data = road.data;
    ASSERT_TRUE(road.loop.logIn());
    // Two seconds of frames, each report answered before the next: a stream of them would come.
    for (int frame = 0; frame < 120; ++frame) {
        road.rig.stepFrames(1);
        ASSERT_TRUE(road.loop.settle());
    }

    const std::vector<std::string> seen = road.loop.server.actionsSeen();
    // One report for the whole catch-up. If the date in the answer were not taken over, the old
    // one would still be overdue and later ticks would report again.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "user.revertPower"), 1);
    ZyPlayerData* player = data->getPlayerData();
    // The client's own catch-up is replaced by the server's values: full stamina, and the fixed
    // server clock as its date.
    EXPECT_EQ(player->getRolePower(), player->getRolePowerMax());
    EXPECT_EQ(player->getPowerTime(), 1767603600 + 86400);
}

TEST(ZyLoginRoad, ServerFaultsReachTheErrorDialogOrTheRefusal) {
    LoginRoad road;
    ZyDataManager* data = road.data;
    struct Case {
        devserver::Fault fault;
        // True where no usable answer arrives, which opens the retry dialog; false where the
        // server does answer but refuses, which shows an alert instead.
        bool dialog;
    };
    for (const Case& c :
         {Case{devserver::Fault::kBrokenBody, true}, Case{devserver::Fault::kCloseEarly, true},
          Case{devserver::Fault::kRefuse, false}}) {
        road.loop.server.setFault("verify", c.fault);
        // The request is made directly and not through ask(), so the screen has to be registered
        // for the event first.
        road.loop.wait(ZyDataManager::kEventGameInit);
        // Alerts pile up over the cases, so only a rise above this count belongs to the present
        // request.
        const size_t alerts = road.port.alerts.size();
        data->requestGameInitInfo();
        if (c.dialog) {
            ASSERT_TRUE(road.waitForDialog());
            // The callback stays registered while the dialog is open, because the retry will
            // deliver to it. That is why there is no second wait() before reRequest().
            EXPECT_TRUE(data->hasCallback(ZyDataManager::kEventGameInit));
            // The fault must go before the retry, or the repeated request would run into it again.
            road.loop.server.setFault("verify", devserver::Fault::kNone);
            const int before = road.loop.screen->calls;
            data->reRequest(nullptr);
            ASSERT_TRUE(
                road.rig.stepUntil([&] { return road.loop.screen->calls > before; }, 2000, 10.0));
        } else {
            ASSERT_TRUE(
                road.rig.stepUntil([&] { return road.port.alerts.size() > alerts; }, 2000, 10.0));
            // A refusal is a final answer: the callback is dropped and there is nothing left to
            // retry.
            EXPECT_FALSE(data->hasCallback(ZyDataManager::kEventGameInit));
        }
    }
    // The last case leaves its refusal set, and the game start further down has to succeed.
    road.loop.server.setFault("verify", devserver::Fault::kNone);

    // A wrong access code is refused, and a token not bound by a login gets no player.
    engine::UserDefaults::getInstance()->setProtectedString("GameServerSign", "0123");
    size_t alerts = road.port.alerts.size();
    data->requestGameInitInfo();
    ASSERT_TRUE(road.rig.stepUntil([&] { return road.port.alerts.size() > alerts; }, 2000, 10.0));
    EXPECT_EQ(road.port.alerts.back(), "bad sign");
    // With the wrong code still stored, the next game start would be refused as well.
    engine::UserDefaults::getInstance()->removeProtectedKey("GameServerSign");
    // This game start brings a token but no login follows it, so the player request below is the
    // one to be turned down.
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventGameInit, [&] { data->requestGameInitInfo(); }));
    alerts = road.port.alerts.size();
    road.loop.wait(ZyDataManager::kEventPlayerData);
    data->requestPlayerData();
    ASSERT_TRUE(road.rig.stepUntil([&] { return road.port.alerts.size() > alerts; }, 2000, 10.0));
    EXPECT_EQ(road.port.alerts.back(), "not logged in");
}

TEST(ZyLoginRoad, AStalledAnswerTimesOutIntoTheDialog) {
    LoginRoad road;
    road.loop.server.setFault("daily.verify", devserver::Fault::kStall);
    // Set before the request goes out, so that the stalled answer runs into this limit of half a
    // second.
    engine::HttpClient::getInstance()->setTotalTimeout(0.5);
    road.data->requestDailyActInfo();
    EXPECT_TRUE(road.waitForDialog());
}

TEST(ZyLoginRoad, ChannelLoginAndTheActionsAfterIt) {
    LoginRoad road;
    ZyDataManager* data = road.data;
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventGameInit, [&] { data->requestGameInitInfo(); }));
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventQiHuLogin, [&] { data->thirdPartyQiHuLogin("c"); }));
    // As after the account login, the player's record arrives without a request from here. It must
    // be there before the steps, since the nickname is read from it at the end.
    ASSERT_TRUE(road.rig.stepUntil([&] { return data->getPlayerData() != nullptr; }, 2000, 10.0));
    struct Step {
        int caller;
        std::function<void()> send;
        // Kept as text, so that "none" cannot be confused with any number a callback might
        // deliver.
        const char* got;  // the integer the callback gets, "none" for no object
    };
    // The first step's function refers to this variable and does not copy it, so it has to live
    // until the steps have run.
    engine::RefPtr<engine::String> digest = encodePwd("newcomer-pass", "newcomer");
    // The steps run in this order in one session. Registering "starter", a name the server already
    // has, shows that an error code such as -19 reaches the callback just as a success does.
    const Step steps[] = {
        {ZyDataManager::kEventRegister,
         [&] { data->requestRegister("newcomer", digest->getString()); }, "50"},
        {ZyDataManager::kEventRegister, [&] { data->requestRegister("starter", "d"); }, "-19"},
        {ZyDataManager::kEventCoreGamerVerify,
         [&] { data->requestCoreGamerVerify("139", "wx", "77"); }, "20"},
        {ZyDataManager::kEventRecoverPower, [&] { data->requestRecoveryPower(true); }, "1"},
        {ZyDataManager::kEventNickname, [&] { data->requestModifyNickName("Rune & Co"); }, "1"},
        {ZyDataManager::kEventQiHuRefreshToken, [&] { data->thirdPartyQiHuRefToken("r"); }, "1"},
        {ZyDataManager::kEventResetGame, [&] { data->requestResetGame(); }, "1"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(road.loop.ask(step.caller, step.send)) << step.caller;
        // Each ask() leaves its answer as the screen's last object. Anything that is not an
        // integer, a null included, makes the cast null and is compared as "none".
        auto* number = dynamic_cast<engine::Integer*>(road.loop.screen->last.get());
        EXPECT_EQ(number ? std::to_string(number->getValue()) : "none", step.got) << step.caller;
    }
    // The new name is stored in the player's record once the server accepts it. Its ampersand and
    // spaces must come through the request unchanged.
    EXPECT_EQ(data->getPlayerData()->getNickName()->getString(), "Rune & Co");
}

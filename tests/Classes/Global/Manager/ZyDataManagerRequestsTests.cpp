// The request road and the start-up and login actions, against a scripted transport.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "../../JsonFixture.h"
#include "../../RecordingPort.h"
#include "../../ScreenFixture.h"
#include "../../UiFixture.h"
#include "ActionRoad.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "PvE/ZyMapInfoHelper.h"
#include "ZyShell.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"
#include "engine/test/ScriptedTransport.h"

namespace {
// Records what each callback got.
class Screen : public engine::Object {
public:
    // Boils the payload down to text a test can compare: an engine::Integer of 50 gives "50", some
    // other object gives "object", and null gives "none". The cast of a null pointer yields null,
    // so null falls through to the last choice.
    void onAnswer(engine::Object* object) {
        ++calls;
        auto* number = dynamic_cast<engine::Integer*>(object);
        got = number ? std::to_string(number->getValue()) : object ? "object" : "none";
    }
    // Registers itself again while the manager is still running it, under the id held in caller.
    // The test has to set caller before the first run.
    void onAnswerAgain(engine::Object* object) {
        onAnswer(object);
        ZyDataManager::sharedInstance()->setHttpRequetEventCallBack(
            this, engine::selector<engine::ObjectSelector>(&Screen::onAnswerAgain), caller);
    }
    int calls = 0;
    int caller = 0;
    // Starts empty, so "" means that no callback ran, which differs from "none", a callback that
    // ran with null. Tests that look for silence clear it first.
    std::string got;
};

engine::ObjectSelector onAnswer() {
    return engine::selector<engine::ObjectSelector>(&Screen::onAnswer);
}

using actionroad::decode;
using actionroad::Sent;

// The rig is declared first, so it is built before the port, the manager lookup and the screen,
// and is destroyed after them.
struct Road {
    engine::test::Rig rig;
    testport::RecordingPort port;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    engine::RefPtr<Screen> screen = new Screen();
    // Gives up the reference that came with new, leaving the RefPtr as the sole owner.
    Road() { screen->release(); }
    // The manager is a shared instance that holds callbacks by target. The destructor body runs
    // before the members go, so a callback still waiting is removed while the screen exists.
    ~Road() { data->forgetTarget(screen); }
    // A registration is used up by one run, so a test calls this again before each answer it wants
    // to observe.
    void wait(int caller) { data->setHttpRequetEventCallBack(screen, onAnswer(), caller); }
    // Reads the newest job, so at least one request must have gone out. When an answer sends a
    // follow-up request by itself, this returns the follow-up.
    Sent last() { return decode(rig.http()->job(rig.http()->jobCount() - 1).url); }
    // Answers the latest request and delivers the answer.
    void reply(const std::string& body) {
        // The index is taken before the frames run, so a request sent while the answer is handled
        // stays unanswered and becomes the next one that reply() serves.
        rig.http()->reply(rig.http()->jobCount() - 1, 200, body);
        rig.stepFrames(2);
    }
};
}  // namespace

// One event id holds one callback: the second registration replaces the first, and the first run
// uses it up. Two runs therefore leave first at 0 calls and second at 1.
TEST(ZyDataManagerRoad, RegistryRunsOnceAndForgetsTargets) {
    engine::test::Rig rig;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    engine::RefPtr<Screen> first = new Screen(), second = new Screen();
    first->release();
    second->release();
    data->setHttpRequetEventCallBack(first, onAnswer(), ZyDataManager::kEventGameInit);
    data->setHttpRequetEventCallBack(second, onAnswer(), ZyDataManager::kEventGameInit);
    data->runCallback(nullptr, ZyDataManager::kEventGameInit);
    data->runCallback(nullptr, ZyDataManager::kEventGameInit);
    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(second->calls, 1);
    EXPECT_FALSE(data->hasCallback(ZyDataManager::kEventGameInit));

    // Set before the registration, because onAnswerAgain passes this id on when it registers
    // itself from inside the call.
    second->caller = ZyDataManager::kEventMapList;
    data->setHttpRequetEventCallBack(
        second, engine::selector<engine::ObjectSelector>(&Screen::onAnswerAgain),
        ZyDataManager::kEventMapList);
    // The entry must be out of the registry before its callback runs. If it were erased
    // afterwards, the registration made inside the call would be lost with it.
    data->runCallback(nullptr, ZyDataManager::kEventMapList);
    EXPECT_TRUE(data->hasCallback(ZyDataManager::kEventMapList));  // registered again inside

    // At this point first waits for the login and second for the map list, so the two forgetTarget
    // calls have one entry each to remove.
    data->setHttpRequetEventCallBack(first, onAnswer(), ZyDataManager::kEventLogin);
    data->forgetTarget(first);
    data->forgetTarget(second);
    EXPECT_FALSE(data->hasCallback(ZyDataManager::kEventLogin));
    EXPECT_FALSE(data->hasCallback(ZyDataManager::kEventMapList));
}

// An alert needs a text message on an answer that is not accepted. The code "19" is read as the
// number 19 even though it came as a string, while a msg of 5 raises nothing. An array or a bare
// string counts as refused with code 0.
TEST(ZyDataManagerRoad, EnvelopeReadsResultOnlyFromObjects) {
    engine::test::Rig rig;
    testport::RecordingPort port;
    struct Case {
        const char* answer;
        bool result;
        int code;
        bool alert;
    };
    const Case cases[] = {
        {R"([true])", false, 0, false},
        {R"({"error_code": "19", "msg": "taken"})", false, 19, true},
        {R"({"result": false, "msg": 5})", false, 0, false},
        {R"({"result": true, "error_code": 3})", true, 3, false},
        {R"("result")", false, 0, false},
    };
    ZyDataManager* data = ZyDataManager::sharedInstance();
    for (const Case& c : cases) {
        // The port collects alerts over the whole loop, so each case compares against the count at
        // its own start.
        const size_t alerts = port.alerts.size();
        ZyNetErrorCode* envelope = ZyNetErrorCode::create();
        envelope->loadData(testjson::parse(c.answer));
        EXPECT_EQ(envelope->getErrorCode(), c.code) << c.answer;
        EXPECT_EQ(data->checkResult(testjson::parse(c.answer)), c.result) << c.answer;
        // Checked after both loadData and checkResult have read the answer, so the two together
        // may raise one alert at the most.
        EXPECT_EQ(port.alerts.size(), alerts + (c.alert ? 1 : 0)) << c.answer;
    }
}

// Tells apart two kinds of failure. A transfer error, an empty body or cut-off JSON is recorded
// with refused false; a readable answer whose result is false is recorded with refused true and
// takes its reason from msg, or from a fixed text when there is no msg.
TEST(ZyDataManagerRoad, EachFailureIsRecordedWithItsOwnActionAndWhy) {
    Road road;
    struct Case {
        std::function<void(ZyDataManager*)> send;
        const char* body;  // null: the transfer fails with "timed out after 30000 ms"
        const char* action;
        const char* reason;
        bool refused;
    };
    const Case cases[] = {
        {[](ZyDataManager* d) { d->requestDailyActInfo(); }, nullptr, "daily.verify",
         "timed out after 30000 ms", false},
        {[](ZyDataManager* d) { d->requestDailyActInfo(); }, "{\"result\": tr", "daily.verify",
         "an answer that cannot be read (HTTP 200)", false},
        {[](ZyDataManager* d) { d->requestGameInitInfo(); }, "", "verify",
         "an empty answer (HTTP 200)", false},
        {[](ZyDataManager* d) { d->requestServerIP(); },
         R"({"result": false, "msg": "server closed"})", "verify.getRequestUrl", "server closed",
         true},
        {[](ZyDataManager* d) { d->requestServerIP(); }, R"({"result": false})",
         "verify.getRequestUrl", "refused without a message", true},
    };
    // The failure count keeps running, so the test starts from its present value and expects each
    // case to add exactly one.
    uint64_t count = road.data->getLastFailure().count;
    for (const Case& c : cases) {
        c.send(road.data);
        // Kept in a variable because the failing branch goes straight to the transport instead of
        // through Road::reply, which is also why the frames are stepped by hand below.
        const std::size_t job = road.rig.http()->jobCount() - 1;
        if (c.body)
            road.rig.http()->reply(job, 200, c.body);
        else
            road.rig.http()->fail(job, "timed out after 30000 ms");
        road.rig.stepFrames(2);
        const ZyDataManager::RequestFailure& failure = road.data->getLastFailure();
        EXPECT_EQ(failure.count, ++count) << c.action;
        EXPECT_EQ(failure.action, c.action);
        EXPECT_EQ(failure.reason, c.reason) << c.action;
        EXPECT_EQ(failure.refused, c.refused) << c.action;
        // Cancels the failed request so that the next case starts without one held for a retry.
        // The argument is null because no dialog made this call.
        road.data->defaultCancalAction(nullptr);
    }
    // An accepted answer is no failure.
    road.data->requestServerIP();
    // The named address is a valid host and port and the result is true, so the count must stay
    // where the loop left it.
    road.reply(R"({"result": true, "request_url": "127.0.0.1:1"})");
    EXPECT_EQ(road.data->getLastFailure().count, count);
}

// The key sets are compared whole, so a field added to a request breaks this test just as a
// dropped one does. No player record is loaded here, which is why role_id appears in none of the
// sets.
TEST(ZyDataManagerRoad, RequestsSendTheirFields) {
    Road road;
    struct Case {
        std::function<void(ZyDataManager*)> send;
        const char* action;
        std::set<std::string> keys;
    };
    const std::set<std::string> basic = {"time", "uid", "platform", "token"};
    // Takes the extra keys by value and adds the basic four, so with({"step"}) gives five keys.
    auto with = [&basic](std::set<std::string> more) {
        more.insert(basic.begin(), basic.end());
        return more;
    };
    const Case cases[] = {
        {[](ZyDataManager* d) { d->requestServerIP(); },
         "verify.getRequestUrl",
         {"time", "sign", "channel", "version"}},
        {[](ZyDataManager* d) { d->requestGameInitInfo(); }, "verify", {"time", "sign", "channel"}},
        {[](ZyDataManager* d) { d->requestDailyActInfo(); }, "daily.verify", {"channel"}},
        {[](ZyDataManager* d) { d->getPetExpRequest(); }, "pet.getPetExp", {"time"}},
        {[](ZyDataManager* d) { d->getMapInfoRequest(); }, "map.getList", {"time"}},
        {[](ZyDataManager* d) { d->requestUserInfoData(2, "mia", "digest", 1); },
         "user.login",
         {"time", "user_pid", "pwd", "logintype", "creatable"}},
        {[](ZyDataManager* d) { d->requestRegister("mia", "digest"); }, "user.register",
         with({"user_pid", "pwd"})},
        {[](ZyDataManager* d) { d->requestPlayerData(); },
         "user.getPlayer",
         {"time", "uid", "platform", "model", "osversion", "clientversion", "screensize",
          "connecttype", "cpucores", "memsize", "token"}},
        {[](ZyDataManager* d) { d->reportTutorialStep(100); }, "user.reportTutorialStep",
         with({"step"})},
        {[](ZyDataManager* d) { d->requestResetGame(); }, "user.unbind", with({"eid"})},
    };
    for (const Case& c : cases) {
        c.send(road.data);
        // Nothing is answered in this loop, so no follow-up request can slip in between sending a
        // case and reading it back.
        Sent sent = road.last();
        EXPECT_EQ(sent.action, c.action);
        const std::vector<std::string> names = sent.request.getMemberNames();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.keys) << c.action;
        for (const std::string& key : names) {
            // Just these two fields go out as JSON integers. The rest must not be integers,
            // including time and logintype, though logintype is passed in as the number 2.
            const bool isInt = key == "creatable" || key == "step";
            EXPECT_EQ(sent.request[key].isInt(), isInt) << c.action << " " << key;
        }
    }
    // The encoded data ends with the compact writer's newline.
    const std::string url = road.rig.http()->job(0).url;
    EXPECT_EQ(url.substr(url.size() - 3), "%0A");
}

TEST(ZyDataManagerRoad, SecretsNeverReachTheLog) {
    Road road;
    road.data->requestGameInitInfo();
    // The token is taken from this answer, and the requests after it carry it. That gives the log
    // checks below a real value to look for.
    road.reply(R"({"result": true, "token": "tok-123456"})");
    road.data->requestUserInfoData(1, "mia & co", "pwd-abcdef", 0);
    road.data->requestRegister("mia", "pwd-abcdef");
    const std::string sign = road.rig.http()->job(0).url;
    // Shows that the token really travels in the request; otherwise its absence from the log would
    // prove nothing. Its letters, digits and hyphen are left as they are by URL encoding, so a
    // plain search finds it.
    EXPECT_NE(road.rig.http()->job(2).url.find("tok-123456"), std::string::npos);
    EXPECT_EQ(road.last().request["user_pid"].asString(), "mia");
    for (const std::string& line : road.rig.logLines()) {
        EXPECT_EQ(line.find("tok-123456"), std::string::npos) << line;
        EXPECT_EQ(line.find("pwd-abcdef"), std::string::npos) << line;
        EXPECT_EQ(line.find("5d41402a"), std::string::npos) << line;
    }
    // Confirms that requests are logged at all, so the searches above had something to go through.
    EXPECT_TRUE(road.rig.logContains("Request encode = "));
    // An unescaped & would end the parameter in the URL and cut the name to "mia ". Reading the
    // full name back shows that it was encoded.
    EXPECT_EQ(decode(road.rig.http()->job(1).url).request["user_pid"].asString(), "mia & co");
}

TEST(ZyDataManagerRoad, TheCallLogKeepsOnlyTheLatestCalls) {
    Road road;
    // The log belongs to the shared manager, so it is emptied first to keep the size and front
    // checks exact.
    road.data->clearAskedCalls();
    // Five calls more than the log keeps, so steps 0 to 4 drop off the front, step 5 becomes the
    // oldest entry and reports - 1 the newest.
    const int reports = static_cast<int>(ZyDataManager::kAskedCallsKept) + 5;
    // A call enters the log when it is made, not when its request goes out: with no answers here,
    // the reports after the first are still waiting for their turn.
    for (int step = 0; step < reports; ++step) road.data->reportTutorialStep(step);
    const std::vector<std::string>& calls = road.data->askedCalls();
    ASSERT_EQ(calls.size(), ZyDataManager::kAskedCallsKept);
    EXPECT_EQ(calls.front(), "reportTutorialStep(5)");
    EXPECT_EQ(calls.back(), "reportTutorialStep(" + std::to_string(reports - 1) + ")");
    road.data->clearAskedCalls();
}

TEST(ZyDataManagerRoad, GameInitSetsTokenPricesAndServerClock) {
    Road road;
    road.wait(ZyDataManager::kEventGameInit);
    road.data->requestGameInitInfo();
    // The server's time is sent as 500 seconds ahead of this clock, and getServerTime() must then
    // report local + 500, not the local time.
    const int64_t local = engine::Clock::getInstance()->wallSeconds();
    // The prices come both as numbers and as a string: "7" must be read as 7 just like the plain
    // 25.
    road.reply(
        "{\"result\": true, \"token\": \"t\", \"server_time\": " + std::to_string(local + 500) +
        ", \"openBox_use_mstone\": 25, \"buyBack_user_mstone\": \"7\","
        " \"revertPower_use_mstone\": 8, \"buyBag_use_mstone\": 9,"
        " \"extendFriendMax_user_mstone\": 10}");
    // This callback receives an object that is not an engine::Integer, unlike many of the other
    // answers, which pass a number.
    EXPECT_EQ(road.screen->got, "object");
    EXPECT_EQ(road.data->getLoginToken(), "t");
    EXPECT_EQ(g_zyStoneNumToOpenBox, 25);
    EXPECT_EQ(g_zyStoneNumToRevive, 7);
    EXPECT_EQ(g_zyStoneNumToExtendFriend, 10);
    EXPECT_EQ(road.data->getServerTime(), local + 500);
    // The prices are globals and outlive this test, so they are set to 30 and 6 here; otherwise
    // later tests would run with the figures from the answer above.
    g_zyStoneNumToOpenBox = 30;
    g_zyStoneNumToRevive = g_zyStoneNumToRecoveryPower = g_zyStoneNumToExtendPackage =
        g_zyStoneNumToExtendFriend = 6;
}

TEST(ZyDataManagerRoad, UnreadableAnswersRetryTheFailedRequestUnderOneDialog) {
    Road road;
    // The network-error dialog needs a running layer to hold it, and the pushed layer becomes the
    // running one in the frame that follows.
    SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
    road.rig.stepFrames(1);
    road.wait(ZyDataManager::kEventPetHandBook);
    road.data->requestPetHandBookData();
    road.rig.http()->fail(0);
    road.rig.stepFrames(2);
    EXPECT_TRUE(road.data->isNetWorkErrorDialogShown());
    // An unreadable answer keeps the callback registered, because the retry will need it. A
    // refusal drops it instead, as the monster table test below shows.
    EXPECT_TRUE(road.data->hasCallback(ZyDataManager::kEventPetHandBook));
    // A poll failing meanwhile opens no second dialog and does not take the retry's place.
    road.data->getMapConfRequest();
    // Answers the poll, which is now the newest job. The hand book request that failed first must
    // remain the one to be retried.
    road.reply("<html>busy</html>");
    // Moves the clock on so that the time field can differ. The retry has to build its request
    // afresh, and sending the stored URL again would repeat the old time.
    road.rig.advance(3);
    road.data->reRequest(nullptr);
    EXPECT_FALSE(road.data->isNetWorkErrorDialogShown());
    Sent again = road.last();
    EXPECT_EQ(again.action, "pet.getpetimagelist");
    EXPECT_NE(again.request["time"].asString(),
              decode(road.rig.http()->job(0).url).request["time"].asString());
    // The callback registered before the first attempt gets the answer to the second, and by then
    // the hand book has pet 157 and version 2 in it.
    road.reply(R"({"result": true, "version": 2, "pet_conf": [{"pet_conf_id": 157}]})");
    EXPECT_EQ(road.screen->got, "1");
    EXPECT_NE(ZyPetHandBookHelper::sharedInstance()->getPetHandBook(157), nullptr);
    EXPECT_EQ(ZyPetHandBookHelper::sharedInstance()->getHandBookInfoVersion(), 2);

    // Cancel drops only the player-data callback.
    road.wait(ZyDataManager::kEventPlayerData);
    road.data->requestPlayerData();
    road.reply("");
    ASSERT_TRUE(road.data->isNetWorkErrorDialogShown());
    road.data->defaultCancalAction(nullptr);
    EXPECT_FALSE(road.data->hasCallback(ZyDataManager::kEventPlayerData));
}

// Accepted tables differ in what they hand over: the map list calls back with null, the pet
// experience with 1. Code that waits for them can't take null as a failure.
TEST(ZyDataManagerRoad, TableAnswersSaveTheirCacheAndPassOneOnlyForSome) {
    Road road;
    road.wait(ZyDataManager::kEventMapList);
    road.data->getMapInfoRequest();
    road.reply(R"({"result": true, "version": 4, "map_info": [{"map_id": 1, "chapter_id": 1}]})");
    EXPECT_EQ(road.screen->got, "none");
    EXPECT_EQ(ZyMapInfoHelper::sharedInstance()->getMapInfoVersion(), 4);
    road.wait(ZyDataManager::kEventPetExp);
    road.data->getPetExpRequest();
    road.reply(R"({"result": true, "version": 1, "pet_exp": {}})");
    EXPECT_EQ(road.screen->got, "1");
    road.wait(ZyDataManager::kEventMonsterConf);
    road.data->getMonsterConfInfoRequest();
    // A refusal of a table request takes its callback away without opening the retry dialog. No
    // layer has been pushed here, so the message shows up at the port.
    road.reply(R"({"result": false, "msg": "later"})");
    EXPECT_FALSE(road.data->hasCallback(ZyDataManager::kEventMonsterConf));
    EXPECT_EQ(road.port.alerts.back(), "later");
}

TEST(ZyDataManagerRoad, LoginThenPlayerData) {
    Road road;
    SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
    road.rig.stepFrames(1);
    road.wait(ZyDataManager::kEventLogin);
    road.data->requestUserInfoData(1, "mia", "d", 1);
    // An account login calls back with null when refused, while the channel logins further down
    // drop their callback without a call.
    road.reply(R"({"result": false, "msg": "no such account"})");
    EXPECT_EQ(road.screen->got, "none");  // a refused account login still answers
    road.wait(ZyDataManager::kEventLogin);
    road.data->requestUserInfoData(1, "mia", "d", 1);
    // Accepting the login also sends user.getPlayer without being asked, using the uid it has just
    // received. That request is what road.last() finds next.
    road.reply(R"({"result": true, "user_info": {"user_id": "u9", "user_pwd": "kept"}})");
    EXPECT_EQ(road.screen->got, "1");
    EXPECT_EQ(road.data->getUserInfoData()->getUserPwd()->getString(), "kept");
    Sent player = road.last();
    EXPECT_EQ(player.action, "user.getPlayer");
    EXPECT_EQ(player.request["uid"].asString(), "u9");

    // The player request is already out by now; registering is enough as long as it happens before
    // the answer is delivered.
    road.wait(ZyDataManager::kEventPlayerData);
    // The result is true but the record is a string and not an object. It is handled like an
    // unreadable answer, so the retry dialog opens and the callback stays for the second attempt.
    road.reply(R"({"result": true, "user_role_info": "broken"})");
    EXPECT_TRUE(road.data->isNetWorkErrorDialogShown());
    road.data->reRequest(nullptr);  // asks for the player again
    EXPECT_EQ(road.last().action, "user.getPlayer");
    road.reply(R"({"result": true, "user_role_info": {"role_id": "r1", "role_freshman_step": 9999,
        "bag_info": [{"pet_id": "1", "pet_conf_id": 5, "pet_create_time": 10},
                     {"pet_id": "2", "pet_conf_id": 6, "pet_create_time": 20}]}})");
    EXPECT_EQ(road.screen->got, "1");
    ZyPlayerData* record = road.data->getPlayerData();
    ASSERT_NE(record, nullptr);
    // The pet created at 20 comes before the one created at 10, although the answer lists them the
    // other way round.
    EXPECT_EQ(record->getPet(0)->getPetConfId(), 6);  // newest first
    // The role id now goes with the basic fields.
    road.data->requestRegister("a", "b");
    EXPECT_EQ(road.last().request["role_id"].asString(), "r1");
}

// The daily answer comes before the player's: its branch-line switch reaches the record the
// player's answer makes, and a later daily answer changes the record in place.
TEST(ZyDataManagerRoad, TheDailyBranchLineSwitchReachesThePlayerMadeAfterIt) {
    Road road;
    road.data->requestDailyActInfo();
    // No player record exists yet, so the manager has to hold on to the false until the player's
    // answer creates one.
    road.reply(R"({"result": true, "IsOpen_branchlineMap": false})");
    road.data->requestPlayerData();
    road.reply(
        R"({"result": true, "user_role_info": {"role_id": "r1", "role_freshman_step": 9999}})");
    ASSERT_NE(road.data->getPlayerData(), nullptr);
    EXPECT_FALSE(road.data->getPlayerData()->getIsOpenBranchLineMap());
    road.data->requestDailyActInfo();
    road.reply(R"({"result": true, "IsOpen_branchlineMap": true})");
    EXPECT_TRUE(road.data->getPlayerData()->getIsOpenBranchLineMap());
    // An answer without the switch leaves it.
    road.data->requestDailyActInfo();
    // A key that is absent must not be read as false, or each daily answer without it would switch
    // the map off.
    road.reply(R"({"result": true})");
    EXPECT_TRUE(road.data->getPlayerData()->getIsOpenBranchLineMap());
}

TEST(ZyDataManagerRoad, RegisterNicknameAndPowerAnswers) {
    Road road;
    struct Case {
        const char* answer;
        const char* got;
    };
    // The callback gets the reward when it comes as a number, null when it comes as a string, and
    // the negated error code on a refusal, so 19 arrives as -19. A screen tells refusal from
    // reward by the sign.
    for (const Case& c : {Case{R"({"result": true, "register_mstone_reward": 50})", "50"},
                          Case{R"({"result": true, "register_mstone_reward": "50"})", "none"},
                          Case{R"({"result": false, "error_code": 19})", "-19"}}) {
        // Cleared so that the value from the case before can't satisfy the check when the callback
        // does not run.
        road.screen->got = "";
        road.wait(ZyDataManager::kEventRegister);
        road.data->requestRegister("a", "b");
        road.reply(c.answer);
        EXPECT_EQ(road.screen->got, c.got) << c.answer;
    }

    road.wait(ZyDataManager::kEventCoreGamerVerify);
    road.data->requestCoreGamerVerify("139", "wx", "77");
    // The contact arrives as the number 77 and must be stored as the text "77".
    road.reply(R"({"result": true, "verifyCoreGamer_mstone_reward": 20, "cellphone": "139",
                   "weixin": "wx", "qq": 77})");
    EXPECT_EQ(road.screen->got, "20");
    EXPECT_TRUE(road.data->getUserInfoData()->isCoreGamer());
    EXPECT_EQ(road.data->getUserInfoData()->getQQ()->getString(), "77");
    // An answer without the contacts keeps them.
    road.wait(ZyDataManager::kEventCoreGamerVerify);
    road.data->requestCoreGamerVerify("139", "wx", "77");
    // With no reward in the answer the callback gets null. Neither the null contact nor the absent
    // ones may overwrite what the answer before stored.
    road.reply(R"({"result": true, "qq": null})");
    EXPECT_EQ(road.screen->got, "none");
    EXPECT_TRUE(road.data->getUserInfoData()->isCoreGamer());
    EXPECT_EQ(road.data->getUserInfoData()->getQQ()->getString(), "77");

    // At step 500 the rename is part of the tutorial: the request carries the step, and the
    // waiting screen is told of each outcome, 0 for an unreadable answer and -17 for a refusal
    // with code 17, so that the tutorial is not left waiting.
    ZyTutorialManager::sharedInstance()->setCurrentStep(500);
    road.wait(ZyDataManager::kEventNickname);
    road.data->requestModifyNickName("Mia");
    EXPECT_TRUE(road.last().request.isMember("step"));
    road.reply("not json");
    EXPECT_EQ(road.screen->got, "0");
    // This request reports an unreadable answer to its callback in place of the retry dialog.
    EXPECT_FALSE(road.data->isNetWorkErrorDialogShown());
    road.wait(ZyDataManager::kEventNickname);
    road.data->requestModifyNickName("Mia");
    road.reply(R"({"result": false, "error_code": 17, "msg": "taken"})");
    EXPECT_EQ(road.screen->got, "-17");
    // At step 9999 the same refusal is shown through alerts, two of them, and the callback is not
    // run. Clearing got first is what makes that silence visible.
    ZyTutorialManager::sharedInstance()->setCurrentStep(9999);
    road.screen->got = "";
    const size_t alerts = road.port.alerts.size();
    road.wait(ZyDataManager::kEventNickname);
    road.data->requestModifyNickName("Mia");
    road.reply(R"({"result": false, "error_code": 17, "msg": "taken"})");
    EXPECT_EQ(road.screen->got, "");
    EXPECT_EQ(road.port.alerts.size(), alerts + 2);

    // The record starts with 40 of 60 power and a power time of 1234. The request must send that
    // power time as its time field, not the present one, along with the power it was counted from.
    ZyPlayerData* player = ZyPlayerData::create();
    player->setRolePowerMax(60);
    player->setRolePower(40);
    player->updatePowerTime(1234);
    road.data->setPlayerData(player);
    road.data->requestRecoveryPower(true);
    Sent sent = road.last();
    EXPECT_EQ(sent.request["time"].asString(), "1234");
    EXPECT_EQ(sent.request["role_power"].asInt(), 40);
    // Power and its date belong together: new power with the old date would make the next recovery
    // count from the wrong moment. An answer with one of the two leaves the record at 40.
    road.reply(R"({"result": true, "role_power": 41})");
    EXPECT_EQ(player->getRolePower(), 40);  // both keys or nothing
    road.data->requestRecoveryPower(true);
    road.reply(R"({"result": true, "role_power": 41, "role_power_date": 2000})");
    EXPECT_EQ(player->getRolePower(), 41);
    EXPECT_EQ(player->getPowerTime(), 2000);
}

namespace {
// Looks at direct children only and keeps their order, so back() is the last dialog among them.
std::vector<ZyBattleMenuLayer*> dialogsOn(ZyLayer* screen) {
    std::vector<ZyBattleMenuLayer*> dialogs;
    for (engine::Object* o : *screen->getChildren())
        if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) dialogs.push_back(d);
    return dialogs;
}
}  // namespace

TEST(ZyDataManagerRoad, TheRunningScreenGetsOneErrorDialogAndItsOverlayBack) {
    Road road;
    ZyLayer* screen = ZyLayer::create();
    SceneManager::sharedInstance()->pushLayer(screen);
    road.rig.stepFrames(1);
    // The overlay is up before the request goes out. The failure has to hide it so that the dialog
    // can be used, and the retry has to bring it back.
    screen->showNetWorkLoading();
    road.data->getPetExpRequest();
    road.reply("");
    std::vector<ZyBattleMenuLayer*> dialogs = dialogsOn(screen);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getZOrder(), 20);
    EXPECT_FALSE(screen->haveLoadingLayer());
    // While the dialog is open, another failure neither adds a dialog nor replaces the request to
    // retry, so the retry below asks for pet.getPetExp and not for the map.
    road.data->getMapConfRequest();  // a second failure meanwhile
    road.reply("");
    EXPECT_EQ(dialogsOn(screen).size(), 1u);
    // Passing the dialog lets the retry take it off the screen as well as send the request again.
    road.data->reRequest(dialogs[0]);
    EXPECT_TRUE(dialogsOn(screen).empty());
    EXPECT_TRUE(screen->haveLoadingLayer());
    EXPECT_EQ(road.last().action, "pet.getPetExp");

    // A refusal hides the overlay and shows the message in an alert.
    road.reply(R"({"result": false, "msg": "closed for maintenance"})");
    EXPECT_FALSE(screen->haveLoadingLayer());
    // The error dialog left with the retry, so the one dialog found here is the alert with the
    // server's message.
    ASSERT_EQ(dialogsOn(screen).size(), 1u);
    EXPECT_EQ(road.rig.textOf(dialogsOn(screen)[0]), "closed for maintenance");
}

// A failure with no screen to hold the dialog shows nothing, and the next failure on a screen
// still gets its dialog and retries its own request.
TEST(ZyDataManagerRoad, AFailureWithNoScreenLeavesTheNextOneItsDialog) {
    Road road;
    road.data->getPetExpRequest();
    road.reply("");
    // If the flag were set with no dialog on show, the next failure would look as if it were
    // already covered and would get no dialog either.
    EXPECT_FALSE(road.data->isNetWorkErrorDialogShown());
    ZyLayer* screen = ZyLayer::create();
    SceneManager::sharedInstance()->pushLayer(screen);
    road.rig.stepFrames(1);
    road.data->getMapConfRequest();
    road.reply("");
    EXPECT_TRUE(road.data->isNetWorkErrorDialogShown());
    ASSERT_EQ(dialogsOn(screen).size(), 1u);
    road.data->reRequest(dialogsOn(screen)[0]);
    // The retry must be for the map request. If the earlier failure had kept its place,
    // pet.getPetExp would go out here.
    EXPECT_EQ(road.last().action, "map.getConf");
}

// The network-error dialog takes every tap: one on the bottom menu behind it switches no screen,
// and its retry still works.
TEST(ZyDataManagerRoad, TheErrorDialogTakesTheTapsMeantForTheMenuBehindIt) {
    Road road;
    // The buttons need their pictures to have an area that a tap can hit.
    testui::loadDialogButtons(road.rig);
    engine::RefPtr<testui::Presses> presses(testui::Presses::create());
    ZyLayer* screen = ZyLayer::create();
    screen->setSwallowEvent(true);
    // The menu button sits exactly where the tap lands, so without the dialog on top the press
    // would be counted.
    screen->addChild(testui::menuButton(road.rig, presses, engine::Point(57, 40)));
    SceneManager::sharedInstance()->pushLayer(screen);
    road.rig.stepFrames(1);
    road.data->getPetExpRequest();
    road.reply("");
    ASSERT_EQ(dialogsOn(screen).size(), 1u);
    // The dialog opens with an animation, and these frames let it finish so that the taps meet its
    // buttons at their final place.
    road.rig.stepFrames(15);  // popped in
    road.rig.tap(engine::Point(57, 40));
    EXPECT_EQ(presses->count, 0);
    std::vector<ZyButton*> buttons;
    // The dialog's inner layer holds rows, and the buttons are the children of those rows, hence
    // the two levels.
    for (engine::Object* row : *dialogsOn(screen)[0]->getInnerLayer()->getChildren())
        for (engine::Object* o : *static_cast<engine::Node*>(row)->getChildren())
            if (auto* b = dynamic_cast<ZyButton*>(o)) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 2u);
    // Taken just before the tap, so the check proves that one press of retry sends exactly one
    // request.
    const size_t sent = road.rig.http()->jobCount();
    road.rig.tapCenterOf(buttons[0]->getCurrentImage());  // retry
    EXPECT_EQ(road.rig.http()->jobCount(), sent + 1);
    EXPECT_EQ(road.last().action, "pet.getPetExp");
}

// The two reports wait for nothing: an unreadable or refused answer to them does nothing.
TEST(ZyDataManagerRoad, ReportAnswersDoNothing) {
    Road road;
    ZyLayer* screen = ZyLayer::create();
    SceneManager::sharedInstance()->pushLayer(screen);
    road.rig.stepFrames(1);
    const size_t alerts = road.port.alerts.size();
    // Covers an empty body, an unreadable one and a refusal with a message. Each of these gives a
    // dialog or an alert for ordinary requests.
    for (const char* answer : {"", "<html>busy</html>", R"({"result": false, "msg": "no"})"}) {
        road.data->reportTutorialStep(400);
        // The step report must be answered within the pass, because the next pass's report would
        // otherwise wait behind it and road.last() would not see it.
        road.reply(answer);
        road.data->reportOpenTutorialTip(3);
        road.reply(answer);
        EXPECT_FALSE(road.data->isNetWorkErrorDialogShown()) << answer;
        EXPECT_TRUE(dialogsOn(screen).empty()) << answer;
    }
    // Checked once after the loop, so it covers all six answers.
    EXPECT_EQ(road.port.alerts.size(), alerts);
}

// Step reports go one at a time in order, whatever each answer is: two out at once could reach
// the server the wrong way round and leave it at the earlier step.
TEST(ZyDataManagerRoad, StepReportsGoOneAtATimeInOrder) {
    Road road;
    const size_t before = road.rig.http()->jobCount();
    road.data->reportTutorialStep(1100);
    road.data->reportTutorialStep(9998);
    road.data->reportTutorialStep(9999);
    // The first report is out and the other two wait inside the manager. Each answer, good or bad,
    // releases exactly one more, so the job count rises by one per reply.
    ASSERT_EQ(road.rig.http()->jobCount(), before + 1);
    EXPECT_EQ(road.last().request["step"].asInt(), 1100);
    road.reply("<html>busy</html>");  // an unreadable answer lets the next one go too
    ASSERT_EQ(road.rig.http()->jobCount(), before + 2);
    EXPECT_EQ(road.last().request["step"].asInt(), 9998);
    road.reply(R"({"result": true})");
    ASSERT_EQ(road.rig.http()->jobCount(), before + 3);
    EXPECT_EQ(road.last().request["step"].asInt(), 9999);
    road.reply(R"({"result": true})");
    // With the last answer in, nothing is on its way, so this report must not be held back for an
    // answer that will not come.
    road.data->reportTutorialStep(400);  // nothing out: it goes at once
    ASSERT_EQ(road.rig.http()->jobCount(), before + 4);
    EXPECT_EQ(road.last().request["step"].asInt(), 400);
}

TEST(ZyDataManagerRoad, AScreenGoneBeforeItsAnswerIsNeverCalled) {
    Road road;
    {
        // The layer belongs to this pool alone, so it is destroyed when the block ends. That works
        // only because the manager does not keep its targets alive.
        engine::AutoreleasePool pool;
        ZyLayer* gone = ZyLayer::create();
        road.data->setHttpRequetEventCallBack(gone, onAnswer(), ZyDataManager::kEventMapConf);
        EXPECT_TRUE(road.data->hasCallback(ZyDataManager::kEventMapConf));
    }
    // The layer's end must take its registration along; otherwise the answer below would be
    // delivered to a pointer that is no longer valid.
    EXPECT_FALSE(road.data->hasCallback(ZyDataManager::kEventMapConf));
    road.data->getMapConfRequest();
    road.reply(R"({"result": true, "version": 1, "map_conf": {}})");  // calls nobody
}

TEST(ZyDataManagerRoad, ChannelLoginsSendTheirFieldsAndThenAskForThePlayer) {
    Road road;
    struct Case {
        std::function<void(ZyDataManager*)> send;
        int caller;
        const char* action;
        std::set<std::string> keys;
    };
    // These logins carry their channel's own fields and nothing else, not even the time or the
    // uid, so the whole key set is compared.
    const Case cases[] = {
        {[](ZyDataManager* d) { d->thirdPartyQiHuLogin("secret-code"); },
         ZyDataManager::kEventQiHuLogin,
         "user.qihuLogin",
         {"QiHuLogin_token"}},
        {[](ZyDataManager* d) { d->requestXiaoMiLogin("secret-t", "secret-u", "secret-s"); },
         ZyDataManager::kEventXiaoMiLogin,
         "user.xiaomiLogin",
         {"XiaoMiLogin_token", "XiaoMiLogin_uid", "XiaoMiLogin_signature"}},
        {[](ZyDataManager* d) { d->requestOPPOLogin("secret-t", "secret-s"); },
         ZyDataManager::kEventOPPOLogin,
         "user.oppoLogin",
         {"OPPOLogin_token", "OPPOLogin_secret"}},
        {[](ZyDataManager* d) { d->requestWDJLogin("secret-t", "secret-u", "secret-n"); },
         ZyDataManager::kEventWDJLogin,
         "user.wandoujiaLogin",
         {"WDJLogin_token", "WDJLogin_uid", "WDJLogin_nick"}},
    };
    for (const Case& c : cases) {
        road.wait(c.caller);
        c.send(road.data);
        Sent sent = road.last();
        EXPECT_EQ(sent.action, c.action);
        const std::vector<std::string> names = sent.request.getMemberNames();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.keys) << c.action;
        road.reply(R"({"result": false, "msg": "expired"})");
        EXPECT_FALSE(road.data->hasCallback(c.caller)) << c.action;  // a refusal drops it
        // The refusal used up the registration, so the accepted round needs its own.
        road.wait(c.caller);
        c.send(road.data);
        road.screen->got = "";
        // As with the account login, a granted login calls back with 1 and then asks for the
        // player by itself.
        road.reply(R"({"result": true, "user_info": {"user_id": "u1", "user_pwd": "p"}})");
        EXPECT_EQ(road.screen->got, "1") << c.action;
        EXPECT_EQ(road.last().action, "user.getPlayer") << c.action;
    }
    // Every credential passed in the loop starts with "secret-", so one search covers them all.
    for (const std::string& line : road.rig.logLines())
        EXPECT_EQ(line.find("secret-"), std::string::npos) << line;

    road.wait(ZyDataManager::kEventQiHuRefreshToken);
    road.data->thirdPartyQiHuRefToken("secret-r");
    road.reply(
        R"({"result": true, "reftoken_info": {"access_token": "a2", "refresh_token": "r2"}})");
    EXPECT_EQ(road.screen->got, "1");
    EXPECT_EQ(road.data->getUserInfoData()->getAccessToken()->getString(), "a2");
    // An answer without a token keeps it.
    road.data->thirdPartyQiHuRefToken("secret-r");
    road.reply(R"({"result": true, "reftoken_info": {"access_token": "a3"}})");
    EXPECT_EQ(road.data->getUserInfoData()->getAccessToken()->getString(), "a3");
    ASSERT_NE(road.data->getUserInfoData()->getRefreshToken(), nullptr);
    EXPECT_EQ(road.data->getUserInfoData()->getRefreshToken()->getString(), "r2");
}

namespace {
// Counts the node itself and everything below it, so labels nested inside rows or other labels are
// included.
int labelsUnder(const engine::Node* node) {
    int count = dynamic_cast<const ZyLabel*>(node) ? 1 : 0;
    for (engine::Object* child : *node->getChildren())
        count += labelsUnder(static_cast<const engine::Node*>(child));
    return count;
}
}  // namespace

// At 30 points a line holds 34 of these letters: a message of 45 bytes wraps yet stays one
// label, one of 46 is laid out one label per line.
TEST(ZyDataManagerRoad, RefusalsPast45BytesAreLaidOutLineByLine) {
    Road road;
    // The design size is fixed because the width of the dialog decides where a line breaks.
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    ZyLayer* screen = ZyLayer::create();
    SceneManager::sharedInstance()->pushLayer(screen);
    road.rig.stepFrames(1);
    struct Case {
        size_t bytes;
        bool oneLabel;
    };
    // The two sides of the limit. At 34 letters a line, 45 bytes make lines of 34 and 11 inside
    // one label, while 46 make 34 and 12 in separate labels. The limit is on bytes, not on the
    // number of lines.
    for (const Case& c : {Case{45, true}, Case{46, false}}) {
        const std::string message(c.bytes, 'a');
        road.data->getMapConfRequest();
        road.reply("{\"result\": false, \"msg\": \"" + message + "\"}");
        std::vector<ZyBattleMenuLayer*> dialogs = dialogsOn(screen);
        // Stops the test before back() is called on an empty vector.
        ASSERT_FALSE(dialogs.empty());
        ZyBattleMenuLayer* dialog = dialogs.back();
        // The alert's own button caption is one more label.
        const int textLabels = labelsUnder(dialog) - 1;
        if (c.oneLabel)
            EXPECT_EQ(textLabels, 1) << c.bytes;
        else
            EXPECT_GT(textLabels, 1) << c.bytes;
        // Takes the alert down so that the next case does not open on top of it.
        dialog->removeFromParent(true);
    }
}

TEST(ZyDataManagerRoad, TheTutorialsLoanPetsJoinThePlayerLoadedBeforeStep900) {
    Road road;
    // The hand book has to be filled before the player is asked for, because the loan pets join
    // while the player's answer is being handled.
    Json::Value handBook = testjson::parse(R"({"version": 1, "pet_conf": []})");
    for (int id : {289, 490, 170, 171, 206, 349})
        handBook["pet_conf"].append(
            testjson::parse("{\"pet_conf_id\": " + std::to_string(id) + ", \"pet_max_lev\": 10}"));
    ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetHandBook(handBook));
    road.wait(ZyDataManager::kEventPlayerData);
    road.data->requestPlayerData();
    road.reply(R"({"result": true, "user_role_info": {"role_id": "r1", "role_freshman_step": 300,
        "bag_info": [{"pet_id": "1", "pet_conf_id": 5}]}})");
    ZyPlayerData* player = road.data->getPlayerData();
    ASSERT_NE(player, nullptr);
    // One pet comes from bag_info and five are lent by the tutorial, since step 300 lies before
    // 900. A leader is set too, though the answer names none.
    EXPECT_EQ(player->getPetsBag()->count(), 1u + 5u);
    ASSERT_NE(player->getTeamLeader(), nullptr);
    EXPECT_EQ(player->getRoleLevel(), 1);  // the tutorial's own figures
}

TEST(ZyDataManagerRoad, TheServerNamesANewAddressOnlyAsAHostWithAnOptionalPort) {
    struct Case {
        const char* named;
        bool taken;
    };
    const Case cases[] = {
        {"10.0.0.7:9000", true},
        {"game.example", true},
        {"game-1.example.org:65535", true},
        {"127.0.0.1", true},
        {"a:1", true},
        {"game.example:0", false},
        {"game.example:65536", false},
        {"game.example:", false},
        {"game.example:80x", false},
        {"256.1.1.1:80", false},
        {"1.2.3:80", false},
        {"1.2.3.4.5", false},
        {"", false},
        {"evil.example/../x", false},
        {"user@evil.example", false},
        {"evil.example:80/path", false},
        {"-bad.example", false},
        {"http://evil.example", false},
        {"a..b", false},
        {"[::1]:80", false},
    };
    Road road;
    // Log lines pile up over the cases, so each case compares this count with the one from before
    // its own request.
    auto keptLines = [&road] {
        const std::vector<std::string> lines = road.rig.logLines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("old.example:8080 is kept") != std::string::npos;
        });
    };
    for (const Case& c : cases) {
        const auto kept = keptLines();
        // Put back for each case, because an accepted name stays in place and would otherwise be
        // the address that a later refusal keeps.
        road.data->setServerIP("old.example:8080");
        road.data->requestServerIP();
        Json::Value answer;
        answer["result"] = true;
        answer["request_url"] = c.named;
        Json::StreamWriterBuilder w;
        road.reply(Json::writeString(w, answer));
        EXPECT_EQ(road.data->getServerIP(), c.taken ? c.named : "old.example:8080") << c.named;
        // A rejected name must leave exactly one line in the log saying that the old address
        // stays, and an accepted one must leave none.
        EXPECT_EQ(keptLines(), kept + (c.taken ? 0 : 1)) << c.named;
    }
}

namespace {
// Walks depth first and adds a button before those below it, so the indexes follow the order of
// the children. The result is the first entry of out, which is an earlier one if out was not
// empty, or null when there is none.
ZyButton* buttonsIn(engine::Node* node, std::vector<ZyButton*>& out) {
    if (auto* b = dynamic_cast<ZyButton*>(node)) out.push_back(b);
    for (engine::Object* o : *node->getChildren()) buttonsIn(static_cast<engine::Node*>(o), out);
    return out.empty() ? nullptr : out.front();
}

// A running screen whose dialogs have their button pictures.
ZyLayer* screenWithDialogArt(engine::test::Rig& rig) {
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    testui::loadSheet(rig, "dialog",
                      {"zysortbutton_normal-179x46.png", "zysortbutton_selected-179x46.png"}, 179,
                      46);
    ZyLayer* screen = ZyLayer::create();
    SceneManager::sharedInstance()->pushLayer(screen);
    rig.stepFrames(1);
    return screen;
}

// Taps the dialog's button `index` once the dialog has opened.
void pressDialogButton(engine::test::Rig& rig, ZyBattleMenuLayer* dialog, size_t index) {
    rig.stepFrames(15);
    std::vector<ZyButton*> buttons;
    buttonsIn(dialog, buttons);
    ASSERT_GT(buttons.size(), index);
    rig.tapCenterOf(buttons[index]);
    rig.stepFrames(2);
}
}  // namespace

// With kRefusalOnAlertButton the refusal splits in two: the ordinary callback is dropped as soon
// as the answer arrives, while the refusal call is held until the alert's button is pressed.
TEST(ZyDataManagerRoad, ARefusalCallCanWaitForTheButtonOfTheRefusalsAlert) {
    Road road;
    ZyLayer* screen = screenWithDialogArt(road.rig);
    Screen refused;
    auto onRefused = engine::selector<engine::ObjectSelector>(&Screen::onAnswer);
    // The second answer has no message. It must still raise an alert, since without a button to
    // press the held call could not run.
    for (const char* answer :
         {R"({"result": false, "msg": "closed for maintenance"})", R"({"result": false})"}) {
        refused.calls = 0;
        road.wait(ZyDataManager::kEventGameInit);
        road.data->setRefusalCallBack(&refused, onRefused, ZyDataManager::kEventGameInit,
                                      ZyDataManager::kRefusalOnAlertButton);
        road.data->requestGameInitInfo();
        road.reply(answer);
        EXPECT_FALSE(road.data->hasCallback(ZyDataManager::kEventGameInit)) << answer;
        EXPECT_EQ(refused.calls, 0) << answer;
        std::vector<ZyBattleMenuLayer*> dialogs = dialogsOn(screen);
        ASSERT_EQ(dialogs.size(), 1u) << answer;  // one alert, with or without a message
        const size_t jobs = road.rig.http()->jobCount();
        // Time alone must not set the call off, so the frames pass with the alert left open.
        road.rig.stepFrames(30);
        EXPECT_EQ(refused.calls, 0) << answer;
        pressDialogButton(road.rig, dialogs[0], 0);
        EXPECT_EQ(refused.calls, 1) << answer;
        EXPECT_TRUE(dialogsOn(screen).empty()) << answer;
        // The button closes the alert and runs the call. It must not send the request again the
        // way the network-error dialog's retry does.
        EXPECT_EQ(road.rig.http()->jobCount(), jobs) << answer;
    }
    // An accepted answer drops the refusal call set beside its callback.
    road.wait(ZyDataManager::kEventGameInit);
    road.data->setRefusalCallBack(&refused, onRefused, ZyDataManager::kEventGameInit,
                                  ZyDataManager::kRefusalOnAlertButton);
    road.data->requestGameInitInfo();
    road.reply(R"({"result": true})");
    EXPECT_FALSE(road.data->hasRefusalCallback(ZyDataManager::kEventGameInit));
    // This Screen lives on the stack and is named by raw address, so the manager has to let go of
    // it before the test returns.
    road.data->forgetTarget(&refused);
}

TEST(ZyDataManagerRoad, TheNicknameIsTheOneTheServerAnsweredElseTheOneAskedFor) {
    Road road;
    // The new name is written into the player record, so one has to exist.
    road.data->setPlayerData(ZyPlayerData::create());
    struct Case {
        const char* answer;
        const char* name;
    };
    // A text nickname from the server wins. When it is absent, or is the number 7, the name asked
    // for is stored exactly as typed, with its spaces.
    for (const Case& c : {Case{R"({"result": true, "nickname": "Mia"})", "Mia"},
                          Case{R"({"result": true})", "  Mia  "},
                          Case{R"({"result": true, "nickname": 7})", "  Mia  "}}) {
        road.wait(ZyDataManager::kEventNickname);
        road.data->requestModifyNickName("  Mia  ");
        road.reply(c.answer);
        EXPECT_EQ(road.screen->got, "1") << c.answer;
        EXPECT_EQ(road.data->getPlayerData()->getNickName()->getString(), c.name) << c.answer;
    }
}

TEST(ZyDataManagerRoad, AResumeRefusedOrCancelledGoesHomeAndAFightStartRefusalTellsItsScreen) {
    Road road;
    ZyShell::install();  // the home screen
    screenWithDialogArt(road.rig);
    // Refused, then cancelled at the network-error dialog.
    for (bool refused : {true, false}) {
        // The pass before ended on the home screen, so a plain layer is put in its place;
        // otherwise finding ZyHomeMap below would prove nothing.
        SceneManager::sharedInstance()->replaceLayer(ZyLayer::create());
        road.rig.stepFrames(1);
        road.wait(ZyDataManager::kEventDungeon);
        road.data->setResuming(true);
        road.data->requestDungeonRewardData(true);
        // The refusal leads home by itself, while the unreadable answer first opens the
        // network-error dialog and goes home when its second button, cancel, is pressed.
        road.reply(refused ? R"({"result": false, "msg": "no"})" : "broken");
        if (!refused) {
            ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
            std::vector<ZyBattleMenuLayer*> dialogs = dialogsOn(screen);
            ASSERT_EQ(dialogs.size(), 1u);
            pressDialogButton(road.rig, dialogs[0], 1);  // cancel
        }
        road.rig.stepFrames(2);
        EXPECT_NE(
            dynamic_cast<ZyHomeMap*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
            nullptr)
            << refused;
        // Both ways out must clear the resuming flag. If it stayed set, the refusal of a later
        // fight start would be treated as a failed resume.
        EXPECT_FALSE(road.data->isResuming()) << refused;
        EXPECT_FALSE(road.data->hasCallback(ZyDataManager::kEventDungeon)) << refused;
        EXPECT_EQ(road.screen->calls, 0) << refused;
    }
    // Not resuming: the screen that starts the fight hears the refusal and stays.
    ZyLayer* team = ZyLayer::create();
    SceneManager::sharedInstance()->replaceLayer(team);
    road.rig.stepFrames(1);
    Screen refusal;
    road.wait(ZyDataManager::kEventDungeon);
    // Leaves out the fourth argument, so the call comes with the refusal itself, with no button
    // press in between.
    road.data->setRefusalCallBack(&refusal,
                                  engine::selector<engine::ObjectSelector>(&Screen::onAnswer),
                                  ZyDataManager::kEventDungeon);
    road.data->requestDungeonRewardData(false);
    road.reply(R"({"result": false, "msg": "no"})");
    EXPECT_EQ(refusal.calls, 1);
    EXPECT_EQ(SceneManager::sharedInstance()->getCurrentRunningLayer(), team);
}

// A rename and the server's stamina reach the head bars through the record's notices; the
// stamina answer is seen whole, so the countdown drawn in that second counts from its new date.
TEST(ZyDataManagerRoad, RenameAndStaminaAnswersRefreshTheHeadBars) {
    // The shared fixture from ActionRoad.h, not the Road above: its replies name the action that
    // they answer.
    actionroad::Road road;
    testscreen::useDesignSize();
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/Global/UI");
    Json::Value role;
    role["role_nickname"] = "Starter";
    role["role_power"] = 30;
    role["max_power_num"] = 60;
    road.login(role);
    // The layer is wrapped in a navigation controller, which becomes the running layer and owns
    // the menu with the head bars.
    SceneManager::sharedInstance()->addNavigationLayer(ZyLayer::create(), true, 0);
    road.rig.stepFrames(1);
    auto* controller = dynamic_cast<ZyNavigationController*>(
        SceneManager::sharedInstance()->getCurrentRunningLayer());
    ASSERT_NE(controller, nullptr);
    ZyGameMenu* menu = controller->getGameMenu();
    ASSERT_NE(menu, nullptr);

    road.data->requestModifyNickName("Rune");
    road.reply("user.chgNickname", R"({"result": true, "nickname": "Rune"})");
    EXPECT_EQ(menu->getHeadLabel(10)->getString(), "Rune");

    // A new second, whose countdown the answer draws first.
    const int64_t now = road.now() + 5;
    engine::Clock::getInstance()->setWallNow(now);
    road.data->requestRecoveryPower(true);
    Json::Value stamina;
    stamina["result"] = true;
    stamina["role_power"] = 35;
    // The date is 100 seconds after the old time and so 95 after the new one. The countdown adds
    // 600 to that: 695 seconds, which reads 11:35. Drawing it before the new date was stored would
    // show another figure.
    stamina["role_power_date"] = static_cast<Json::Int64>(now - 5 + 100);
    road.replyJson("user.revertPower", stamina);
    EXPECT_EQ(menu->getStaminaLabel()->getString(), "35/60");
    EXPECT_EQ(menu->getCountdownLabel()->getString(), "11:35");  // 100 + 600 - 5 seconds
}

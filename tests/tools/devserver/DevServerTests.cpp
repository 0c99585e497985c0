// The bundled server: how it reads a request target and what each route asks first, and its own
// record of a run: the requests it served with their fields, the accounts' players as the run
// changed them, the channel codes of its accounts and its settings.
#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <string>

#include "DevServer.h"

namespace {

// A server answering without a socket, logged in as the account a channel code names.
struct Session {
    devserver::DevServer server{devserver::DevServer::Options{RUNEDASH_DEVSERVER_WORLD}};
    std::string token;
    std::string uid;

    explicit Session(const std::string& code = "desktop-starter") {
        EXPECT_TRUE(server.loadWorld());
        Json::Value verify;
        verify["sign"] = devserver::DevServer::Options().sign;
        token = server.answer("verify", verify)["token"].asString();
        login(code);
    }
    Json::Value login(const std::string& code) {
        Json::Value request;
        request["QiHuLogin_token"] = code;
        Json::Value reply = server.answer("user.qihuLogin", request);
        uid = reply["user_info"]["user_id"].asString();
        return reply;
    }
    Json::Value ask(const std::string& action, Json::Value request = Json::Value()) {
        request["token"] = token;
        request["uid"] = uid;
        return server.answer(action, request);
    }
    Json::Value role() { return ask("user.getPlayer")["user_role_info"]; }
    bool bagHolds(const std::string& petId) {
        const Json::Value bag = role()["bag_info"];
        for (const Json::Value& card : bag)
            if (card["pet_id"].asString() == petId) return true;
        return false;
    }
};

}  // namespace

TEST(DevServerRun, ChannelCodesLogInTheirAccountsAndUnknownCodesTheFirst) {
    struct Case {
        const char* code;
        const char* role;
        int step;
        const char* nickname;
    };
    const Case cases[] = {
        {"desktop-starter", "20001", 9999, "Starter"},
        {"code-step-1", "20011", 1, ""},
        {"code-step-2", "20012", 2, ""},
        {"code-step-2-named", "20013", 2, "Second"},
        {"code-step-3", "20014", 3, "Third"},
        {"code-step-99", "20015", 99, "Ninety"},
        {"code-step-100", "20016", 100, "Hundred"},
        {"code-step-899", "20017", 899, "Late"},
        {"code-step-900", "20018", 900, "Nine"},
        {"no-such-code", "20001", 9999, "Starter"},
    };
    for (const Case& c : cases) {
        Session session(c.code);
        const Json::Value role = session.role();
        EXPECT_EQ(role["role_id"].asString(), c.role) << c.code;
        EXPECT_EQ(role["role_freshman_step"].asInt(), c.step) << c.code;
        EXPECT_EQ(role["role_nickname"].asString(), c.nickname) << c.code;
    }
}

TEST(DevServerRun, EachServedRequestIsKeptWithItsFields) {
    Session session;
    Json::Value name;
    name["nickname"] = "Rune";
    session.ask("user.chgNickname", name);
    session.ask("user.getPlayer");
    const std::vector<devserver::ServedRequest> served = session.server.served();
    ASSERT_EQ(served.size(), 4u);
    EXPECT_EQ(served[0].action, "verify");
    EXPECT_EQ(served[1].action, "user.qihuLogin");
    EXPECT_EQ(served[1].request["QiHuLogin_token"].asString(), "desktop-starter");
    EXPECT_EQ(served[2].action, "user.chgNickname");
    EXPECT_EQ(served[2].request["nickname"].asString(), "Rune");
    EXPECT_EQ(served[3].action, "user.getPlayer");
    EXPECT_EQ(session.server.actionsSeen(),
              (std::vector<std::string>{"verify", "user.qihuLogin", "user.chgNickname",
                                        "user.getPlayer"}));
}

TEST(DevServerRun, ASecondPlayerAnswerHoldsWhatTheRunChanged) {
    Session session("code-step-2");
    Json::Value name;
    name["nickname"] = "  Rune Walker \t";
    EXPECT_EQ(session.ask("user.chgNickname", name)["nickname"].asString(), "Rune Walker");
    Json::Value step;
    step["step"] = 100;
    session.ask("user.reportTutorialStep", step);
    // The activity box's summon is not paid for: this account has no help points or stones.
    Json::Value open;
    open["pay_type"] = 3;
    open["times"] = 2;
    const Json::Value drawn = session.ask("box.open", open)["pet_info"];
    ASSERT_EQ(drawn.size(), 2u);
    Json::Value team;
    team["current"] = 1;
    team["team"][0]["index"] = 0;
    team["team"][0]["pet_id"] = drawn[0]["pet_id"];
    session.ask("pet.chgTeam", team);

    const Json::Value role = session.role();
    EXPECT_EQ(role["role_nickname"].asString(), "Rune Walker");
    EXPECT_EQ(role["role_freshman_step"].asInt(), 100);
    EXPECT_EQ(role["pet_team_info"]["current"].asInt(), 1);
    EXPECT_EQ(role["pet_team_info"]["teams"][1][0]["pet_id"], drawn[0]["pet_id"]);
    EXPECT_TRUE(session.bagHolds(drawn[0]["pet_id"].asString()));
    EXPECT_TRUE(session.bagHolds(drawn[1]["pet_id"].asString()));

    // A drawn card can be grown, its material is used up, and the coins go with it: level 1 x
    // 100 for one material, which gives no experience.
    const int coins = role["role_coin"].asInt();
    Json::Value grow;
    grow["p_id"] = drawn[0]["pet_id"];
    grow["s_id"][0] = drawn[1]["pet_id"];
    const Json::Value grown = session.ask("pet.strengthen", grow);
    ASSERT_TRUE(grown["result"].asBool()) << grown["msg"].asString();
    EXPECT_EQ(grown["pet_info"]["pet_level"].asInt(), drawn[0]["pet_level"].asInt());
    EXPECT_FALSE(session.bagHolds(drawn[1]["pet_id"].asString()));
    EXPECT_EQ(session.role()["role_coin"].asInt(), coins - 100);
    // A sold card leaves the bag and its team.
    Json::Value sale;
    sale["pet_id"][0] = drawn[0]["pet_id"];
    session.ask("pet.sale", sale);
    EXPECT_FALSE(session.bagHolds(drawn[0]["pet_id"].asString()));
    EXPECT_EQ(session.role()["pet_team_info"]["teams"][1].size(), 0u);
    // Other accounts keep their own players.
    EXPECT_EQ(session.server.player("10001")["user_role_info"]["role_nickname"].asString(),
              "Starter");
}

// A summon is answered from the drops of the box paid for and charged unless its drop is not
// paid for; a box unknown, a count out of bounds or a balance short of the price is refused and
// takes nothing.
TEST(DevServerRun, SummonsAreChargedByTheBoxPaidFor) {
    struct Case {
        int payType;
        int times;
        bool result;
        int dropIndex;
        int helpPoints, stones;  // after the summon
    };
    const Case cases[] = {
        {1, 10, true, 0, 400, 330},     // help points: 10 x 200
        {1, 3, false, 0, 400, 330},     // 600 wanted, 400 left
        {2, 1, true, 0, 400, 300},      // stones: the price of the server's settings
        {3, 10, true, 1000, 400, 300},  // the activity box's drop is not paid for
        {4, 1, false, 0, 400, 300},     // no such box
        {2, 0, false, 0, 400, 300},    {2, 11, false, 0, 400, 300},
    };
    Session session("code-summoner");
    ASSERT_EQ(session.role()["role_help_point"].asInt(), 2400);
    for (const Case& c : cases) {
        const unsigned bag = session.role()["bag_info"].size();
        Json::Value open;
        open["pay_type"] = c.payType;
        open["times"] = c.times;
        const Json::Value reply = session.ask("box.open", open);
        const std::string what = std::to_string(c.payType) + " x" + std::to_string(c.times);
        ASSERT_EQ(reply["result"].asBool(), c.result) << what;
        const Json::Value role = session.role();
        EXPECT_EQ(role["role_help_point"].asInt(), c.helpPoints) << what;
        EXPECT_EQ(role["role_mstone"].asInt(), c.stones) << what;
        EXPECT_EQ(role["bag_info"].size(), bag + (c.result ? c.times : 0)) << what;
        if (c.result) {
            EXPECT_EQ(reply["card_drop_index"].asInt(), c.dropIndex) << what;
            EXPECT_EQ(reply["pet_info"].size(), static_cast<unsigned>(c.times)) << what;
        }
    }
}

// A fight costs its stage's stamina, or its activity dungeon's, times its map's window open now.
TEST(DevServerRun, AFightCostsWhatItsMapsWindowSays) {
    struct Case {
        int map, position;
        int cost;  // -1: refused
    };
    const Case cases[] = {
        {1, 1, 3},      // no window
        {2, 1, 3},      // 5, halved and rounded
        {5001, 2, 8},   // 16 halved by the always-open window
        {5005, 1, 12},  // its window sets the coins only
        {9, 1, -1},
    };
    for (const Case& c : cases) {
        Session session("code-summoner");
        const int power = session.role()["role_power"].asInt();
        Json::Value fight;
        fight["map_id"] = c.map;
        fight["position_id"] = c.position;
        const Json::Value reply = session.ask("dungeon.createDungeon", fight);
        const std::string what = std::to_string(c.map) + "/" + std::to_string(c.position);
        EXPECT_EQ(reply["result"].asBool(), c.cost >= 0) << what;
        EXPECT_EQ(session.role()["role_power"].asInt(), power - std::max(0, c.cost)) << what;
    }
}

TEST(DevServerRun, NamesAreTrimmedAndRefusedWhenEmptyOrTaken) {
    Session session("code-step-2");
    struct Case {
        const char* name;
        bool ok;
    };
    for (const Case& c : {Case{"   ", false}, Case{"Starter", false}, Case{" Rune ", true}}) {
        Json::Value name;
        name["nickname"] = c.name;
        const Json::Value reply = session.ask("user.chgNickname", name);
        EXPECT_EQ(reply["result"].asBool(), c.ok) << c.name;
        EXPECT_EQ(reply["error_code"].asInt(), c.ok ? 0 : 17) << c.name;
    }
}

TEST(DevServerRun, AFightsDropsJoinTheBagAtTheVictory) {
    Session session;
    Json::Value create;
    create["map_id"] = 1;
    create["position_id"] = 1;
    const Json::Value fight = session.ask("dungeon.createDungeon", create);
    Json::Value rewards;
    rewards["fight_id"] = fight["dungeon_info"]["fight_id"];
    rewards["selected_monsters"][0] = 303;  // drops one card
    rewards["selected_monsters"][1] = 301;
    session.ask("dungeon.createDungeonReward", rewards);
    const int coins = session.role()["role_coin"].asInt();
    const Json::Value won = session.ask("dungeon.dungeonSuccess", rewards);
    ASSERT_EQ(won["new_pet_list"].size(), 1u);
    EXPECT_EQ(won["new_pet_list"][0]["pet_conf_id"].asInt(), 21);
    EXPECT_TRUE(session.bagHolds(won["new_pet_list"][0]["pet_id"].asString()));
    EXPECT_GT(session.role()["role_coin"].asInt(), coins);
    EXPECT_EQ(won["user_role_info"]["role_coin"], session.role()["role_coin"]);
}

TEST(DevServerRun, ARegistrationNeedsADigestAndComesBackWithTheNextLogin) {
    Session session;
    Json::Value plain;
    plain["user_pid"] = "walker";
    plain["pwd"] = "walker-pass";
    EXPECT_FALSE(session.ask("user.register", plain)["result"].asBool());
    EXPECT_FALSE(session.login("desktop-starter")["user_info"].isMember("user_pwd"));

    // The form of the client's digest; the server cannot tell it from the password.
    const std::string digest = std::string(64, 'a') + std::string(64, '7');
    Json::Value request;
    request["user_pid"] = "walker";
    request["pwd"] = digest;
    EXPECT_EQ(session.ask("user.register", request)["register_mstone_reward"].asInt(), 50);
    EXPECT_EQ(session.ask("user.register", request)["error_code"].asInt(), 19);
    EXPECT_EQ(session.login("desktop-starter")["user_info"]["user_pwd"].asString(), digest);
}

TEST(DevServerRun, TheServerAddressSettingIsWhatTheAddressActionAnswers) {
    Session session;
    Json::Value request;
    request["sign"] = devserver::DevServer::Options().sign;
    EXPECT_EQ(session.server.answer("verify.getRequestUrl", request)["request_url"].asString(),
              "127.0.0.1:0");  // no socket: its own port is 0
    session.server.setSetting("request_url", "game.example:8081");
    EXPECT_EQ(session.server.answer("verify.getRequestUrl", request)["request_url"].asString(),
              "game.example:8081");
}

TEST(DevServer, RoutesByDoAndDecodesData) {
    struct Case {
        const char* target;
        bool ok;
        const char* action;
        const char* data;
    };
    const Case cases[] = {
        {"/?do=user.login&data=%7B%22a%22%3A%22x+y%26z%22%7D%0A", true, "user.login",
         "{\"a\":\"x y&z\"}\n"},
        {"?do=user.getNotification&data=%7B%7D", true, "user.getNotification", "{}"},
        {"/?data=%7B%7D&do=verify", true, "verify", "{}"},
        {"/?do=verify", false, "verify", ""},
        {"/?do=&data=1", false, "", "1"},
        {"/index.html", false, "", ""},
        {"/?do=x&data=%zz%4", true, "x", "%zz%4"},  // a bad escape stays as it is
    };
    for (const Case& c : cases) {
        std::string action, data;
        EXPECT_EQ(devserver::decodeTarget(c.target, action, data), c.ok) << c.target;
        EXPECT_EQ(action, c.action) << c.target;
        EXPECT_EQ(data, c.data) << c.target;
    }
}

// Each route asks what its area needs before it answers: the access code for the bootstrap, a
// token bound by a login for an account's actions, nothing for the open ones.
TEST(DevServer, RoutesAskForTheirSignOrLoginFirst) {
    Session session;
    auto request = [](std::initializer_list<std::pair<const char*, Json::Value>> fields) {
        Json::Value value(Json::objectValue);
        for (const auto& field : fields) value[field.first] = field.second;
        return value;
    };
    struct Case {
        const char* action;
        Json::Value request;
        int code;  // 0: answered
    };
    const Case cases[] = {
        {"verify", request({{"sign", "0123"}}), 1},
        {"activity.getNotice", request({}), 0},
        {"daily.verify", request({}), 0},
        {"friend.getList", request({{"uid", session.uid}}), 2},
        {"friend.getList", request({{"uid", session.uid}, {"token", "tk-made-up"}}), 2},
        // The first use binds the token to the account that logged in; another uid is refused.
        {"user.getPlayer", request({{"uid", session.uid}, {"token", session.token}}), 0},
        {"user.getPlayer", request({{"uid", "10002"}, {"token", session.token}}), 2},
        {"friend.getList", request({{"uid", std::stoi(session.uid)}, {"token", session.token}}), 0},
        {"no.such", request({{"uid", session.uid}, {"token", session.token}}), 404},
    };
    for (const Case& c : cases) {
        const Json::Value reply = session.server.answer(c.action, c.request);
        EXPECT_EQ(reply["result"].asBool(), c.code == 0) << c.action << " " << c.request;
        EXPECT_EQ(reply["error_code"].asInt(), c.code) << c.action << " " << c.request;
    }

    // A refusal on purpose is an answer too, and the server keeps it among those it served.
    session.server.setFault("daily.verify", devserver::Fault::kRefuse);
    EXPECT_EQ(session.server.answer("daily.verify", request({}))["msg"], "refused on purpose");
    EXPECT_EQ(session.server.actionsSeen().back(), "daily.verify");
}

namespace {
Json::Value idList(std::initializer_list<const char*> ids) {
    Json::Value list(Json::arrayValue);
    for (const char* id : ids) list.append(id);
    return list;
}

// The grower's bag card of that id; null when it has gone.
Json::Value cardOf(Session& session, const std::string& petId) {
    const Json::Value role = session.role();
    for (const Json::Value& card : role["bag_info"])
        if (card["pet_id"].asString() == petId) return card;
    return Json::Value();
}
}  // namespace

TEST(DevServerRun, ReinforcementGrowsByTheCurveAndChargesTheClientsPrice) {
    struct Case {
        const char* name;
        Json::Value materials;
        bool ok;
        int level, has, cost, successType, skillUp;
    };
    // 501 is a wood pet at level 10 of 30, 100 short of level 11 on curve 2 (10 x level); the
    // fire pets 511 to 513 give 7 x 3, 514 the same with a plus point, 516 is a wood 157 of
    // level 1 worth 10, x1.5 for the element; 517 a fire pet worth 30 a level at level 10.
    const Case cases[] = {
        {"three materials", idList({"511", "512", "513"}), true, 10, 63, 3000, 1, 0},
        {"a plus point", idList({"514"}), true, 10, 21, 2000, 0, 0},
        {"its own kind", idList({"516"}), true, 10, 15, 1000, 0, 2},
        {"five", idList({"511", "512", "513", "514", "516"}), true, 10, 99, 6000, 2, 2},
        // 517 gives 300: past 100 for level 11, past 110 for 12, 90 left of 120.
        {"levels up", idList({"517"}), true, 12, 90, 1000, 0, 0},
        {"the target itself", idList({"501"}), false, 0, 0, 0, 0, 0},
        {"one material twice", idList({"517", "517"}), false, 0, 0, 0, 0, 0},
        {"a card not held", idList({"999"}), false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Session session("desktop-grower");
        const int coins = session.role()["role_coin"].asInt();
        Json::Value grow;
        grow["p_id"] = "501";
        grow["s_id"] = c.materials;
        const Json::Value grown = session.ask("pet.strengthen", grow);
        ASSERT_EQ(grown["result"].asBool(), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(session.role()["role_coin"].asInt(), coins) << c.name;
            continue;
        }
        EXPECT_EQ(grown["pet_info"]["pet_level"].asInt(), c.level) << c.name;
        EXPECT_EQ(grown["pet_info"]["pet_level_has_experience"].asInt(), c.has) << c.name;
        EXPECT_EQ(grown["successfulType"].asInt(), c.successType) << c.name;
        EXPECT_EQ(grown["skill_level_up"].asInt(), c.skillUp) << c.name;
        EXPECT_EQ(grown["pet_info"]["skill"]["skill_level"].asInt(), c.skillUp ? c.skillUp : 1)
            << c.name;
        EXPECT_EQ(grown["role_coin"].asInt(), coins - c.cost) << c.name;
        EXPECT_EQ(session.role()["role_coin"].asInt(), coins - c.cost) << c.name;
        for (const Json::Value& id : c.materials)
            EXPECT_TRUE(cardOf(session, id.asString()).isNull()) << c.name << " " << id.asString();
        EXPECT_EQ(cardOf(session, "501")["pet_level_has_experience"].asInt(), c.has) << c.name;
    }
}

TEST(DevServerRun, EvolutionFollowsTheTablesAndUsesUpTheMaterials) {
    struct Case {
        const char* name;
        const char* pet;
        int extra;
        bool ok;
        int into;
    };
    const Case cases[] = {
        {"the evolution table", "521", 0, true, 159},
        {"an evolved form without a head", "541", 0, true, 188},
        {"an extra target", "531", 182, true, 182},
        {"another card's target", "521", 182, false, 0},
        {"an extra result back to its origin", "532", 9999, true, 180},
        {"no way back for a card that came from nothing", "531", 9999, false, 0},
        {"nothing to become", "511", 0, false, 0},
    };
    for (const Case& c : cases) {
        Session session("desktop-grower");
        const int coins = session.role()["role_coin"].asInt();
        const Json::Value before = cardOf(session, c.pet);
        Json::Value evolve;
        evolve["p_id"] = c.pet;
        evolve["s_id"] = idList({"512", "513"});
        evolve["isExtraEvolve"] = c.extra;
        const Json::Value evolved = session.ask("pet.evolve", evolve);
        ASSERT_EQ(evolved["result"].asBool(), c.ok) << c.name << ": " << evolved["msg"].asString();
        EXPECT_EQ(session.role()["role_coin"].asInt(), coins) << c.name << ": coins untouched";
        if (!c.ok) {
            EXPECT_FALSE(cardOf(session, "512").isNull()) << c.name;
            continue;
        }
        const Json::Value& card = evolved["pet_info"];
        EXPECT_EQ(card["pet_conf_id"].asInt(), c.into) << c.name;
        EXPECT_EQ(card["pet_id"].asString(), c.pet) << c.name;
        EXPECT_EQ(card["pet_level"].asInt(), 1) << c.name;
        EXPECT_EQ(card["equip_info"], before["equip_info"]) << c.name;
        EXPECT_EQ(card["pet_profer"].asInt() / 100, before["pet_profer"].asInt() / 100)
            << c.name << ": the sub-element's slot stays";
        EXPECT_EQ(cardOf(session, c.pet)["pet_conf_id"].asInt(), c.into) << c.name;
        EXPECT_TRUE(cardOf(session, "512").isNull()) << c.name;
        EXPECT_TRUE(cardOf(session, "513").isNull()) << c.name;
    }
}

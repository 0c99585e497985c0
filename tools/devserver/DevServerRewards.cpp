// The bundled server's reward, sign-in and activity actions: gifts, codes, the online rewards
// and the daily free stamina, each taken once per account in the run.
#include <json/json.h>

#include <string>

#include "DevServer.h"

namespace devserver {

namespace {
const int kActivityHelpPoint = 20140324;
const int kActivityMStone = 20140325;
const int kActivityEquip = 20140326;
const int kActivityMonthCard = 20140601;
// What the help-point and stone gifts give.
const int kGiftHelpPoints = 20;
const int kGiftMStones = 5;
}  // namespace

std::vector<DevServer::Route> DevServer::rewardRoutes() {
    const Access account = Access::kAccount;
    return {
        {"map.getActivityData", account, &DevServer::activities},
        {"activity.getActivityGift", account, &DevServer::activityGift},
        {"cdkey.checkWithSendGift", account, &DevServer::cdkey},
        {"signin.getSignInData", account, &DevServer::signInData},
        {"signin.getSignInReward", account, &DevServer::signIn},
        {"reward.getOnlineReward", account, &DevServer::onlineReward},
        {"daily.getRevertPowerData", account, &DevServer::dailyPowerData},
        {"daily.revertPower", account, &DevServer::dailyPower},
    };
}

Json::Value DevServer::activities(const Call&) {
    Json::Value body;
    body["map_info"] = world()["social"]["activities"];
    return ok(body);
}

Json::Value DevServer::activityGift(const Call& call) {
    const int id = fieldInt(call.request, "activity_id");
    AccountState& state = *call.state;
    const bool again = !state.gifts.insert(id).second;
    Json::Value body;
    if (id == kActivityEquip) {
        if (again) return refuse("already taken today", 23);
        body["activity_id"] = id;
        body["activity_equip"] = world()["social"]["activity_equip"];
        return ok(body);
    }
    if (id == kActivityMonthCard &&
        (*call.player)["role_purchase_act"]["monthCard_deadline"].asInt64() <= now()) {
        // No month card: the answer offers the store.
        state.gifts.erase(id);
        Json::Value reply = ok(body);
        reply["activity_id"] = id;
        reply["error_code"] = kActivityMonthCard;
        return reply;
    }
    if (id == kActivityHelpPoint || id == kActivityMStone || id == kActivityMonthCard) {
        // Taken or not, the answer is a refusal carrying the new figures, as the game expects
        // these gifts.
        Json::Value reply = refuse(again ? "already taken today" : "received", id);
        reply["activity_id"] = id;
        if (id == kActivityHelpPoint) {
            state.helpPoints =
                call.role()["role_help_point"].asInt() + (again ? 0 : kGiftHelpPoints);
            reply["role_help_point"] = state.helpPoints;
        } else {
            if (!again) call.setStones(call.stones() + kGiftMStones);
            reply["role_mstone"] = call.stones();
        }
        return reply;
    }
    body["gift_info"] = world()["social"]["gift_info"];
    return ok(body);
}

Json::Value DevServer::cdkey(const Call& call) {
    const Json::Value& codes = world()["social"]["cdkeys"];
    const std::string code = fieldText(call.request, "cdkey");
    if (!codes.isMember(code) || !call.state->codes.insert(code).second)
        return refuse("this code cannot be used", 24);
    Json::Value body;
    body["rewards"] = codes[code];
    return ok(body);
}

Json::Value DevServer::signInData(const Call& call) {
    const Json::Value& signin = world()["social"]["signin"];
    Json::Value body = signin;
    body["count"] = signin["count"].asInt() + call.state->signedIn;
    return ok(body);
}

Json::Value DevServer::signIn(const Call& call) {
    if (call.state->signedIn > 0) return refuse("already signed in today", 53);
    ++call.state->signedIn;
    return ok(world()["social"]["signin_reward"]);
}

// The rewards come in order, each once.
Json::Value DevServer::onlineReward(const Call& call) {
    AccountState& state = *call.state;
    if (fieldInt(call.request, "reward_idx") != state.onlineRewards + 1)
        return refuse("this reward is not due", 71);
    ++state.onlineRewards;
    Json::Value& role = call.role();
    const Json::Value& reward = world()["social"]["online_reward"];
    call.setStones(call.stones() + reward["mstone"].asInt());
    role["role_coin"] = role["role_coin"].asInt() + reward["coin"].asInt();
    Json::Value body;
    body["role_coin"] = role["role_coin"];
    body["role_mstone"] = call.stones();
    body["role_help_point"] = role["role_help_point"].asInt() + reward["help_point"].asInt();
    body["RewardPet"] = reward["pets"];
    return ok(body);
}

Json::Value DevServer::dailyPowerData(const Call& call) {
    Json::Value body;
    body["get_daily_powerRecovery_number"] =
        call.state->dailyPowerTaken ? Json::Value(0) : world()["social"]["daily_power_recovery"];
    return ok(body);
}

Json::Value DevServer::dailyPower(const Call& call) {
    if (call.state->dailyPowerTaken || fieldInt(call.request, "dailyPowerRecovery") <= 0)
        return refuse("the free stamina is taken", 51);
    call.state->dailyPowerTaken = true;
    Json::Value body;
    body["role_power"] = world()["social"]["daily_power"];
    return ok(body);
}

}  // namespace devserver

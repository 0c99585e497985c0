// The bundled server's reward, sign-in and activity actions: gifts, codes, the online rewards
// and the daily free stamina, each taken once per account in the run.
#include <json/json.h>

#include <algorithm>
#include <cstdlib>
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
// The prize that gives the first purchase its bonus again, only to one who has not bought yet.
const int kFirstPurchaseReset = 100021;
}  // namespace

// The coins, magic stones and help points of a reward go to the account; its cards join the bag,
// each under a pet id of its own, which the answer's card then carries.
void DevServer::credit(const Call& call, int coins, int stones, int helpPoints) {
    Json::Value& role = call.role();
    role["role_coin"] = role["role_coin"].asInt() + std::max(0, coins);
    call.setStones(call.stones() + std::max(0, stones));
    role["role_help_point"] = role["role_help_point"].asInt() + std::max(0, helpPoints);
}

Json::Value DevServer::addCard(const Call& call, Json::Value card) {
    card["pet_id"] = m_states.addCard(*call.account, card);
    return card;
}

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
    return prize(call, id, again);
}

// A prize of a gift list, each once; any other id gets the world's gift. What it gives is the
// account's from then on.
Json::Value DevServer::prize(const Call& call, int id, bool again) {
    const Json::Value& prizes = world()["social"]["prizes"];
    const std::string key = std::to_string(id);
    if (prizes.isMember(key) && again) return refuse("this prize is claimed", 23);
    if (id == kFirstPurchaseReset) {
        Json::Value& flag = (*call.player)["role_purchase_act"]["isFirstBuyMstone"];
        if (flag.asInt() >= 1) {
            call.state->gifts.erase(id);
            return refuse("only before a first purchase", 27);
        }
        flag = flag.asInt() + 1;
    }
    Json::Value gift = prizes.isMember(key) ? prizes[key] : world()["social"]["gift_info"];
    credit(call, fieldInt(gift, "coin"), fieldInt(gift, "mstone"), fieldInt(gift, "help_point"));
    if (gift["pet_info"].isObject()) gift["pet_info"] = addCard(call, gift["pet_info"]);
    Json::Value body;
    body["gift_info"] = gift;
    return ok(body);
}

// A code of the world, once per account; its reward is the account's from then on, and its
// cards carry the pet ids they got.
Json::Value DevServer::cdkey(const Call& call) {
    const Json::Value& codes = world()["social"]["cdkeys"];
    const std::string code = fieldText(call.request, "cdkey");
    if (!codes.isMember(code) || !call.state->codes.insert(code).second)
        return refuse("this code cannot be used", 24);
    Json::Value rewards = codes[code];
    credit(call, fieldInt(rewards, "coin"), fieldInt(rewards, "mstone"),
           fieldInt(rewards, "helppoint"));
    const Json::Value& pets = codes[code]["pet"];
    const Json::Value& levels = codes[code]["petlevel"];
    for (unsigned i = 0; pets.isArray() && i < pets.size(); ++i) {
        Json::Value& card = rewards["pet_info"][valueText(pets[i])];
        if (!card.isObject()) continue;
        const int level =
            levels.isArray() && i < levels.size() ? std::atoi(valueText(levels[i]).c_str()) : 0;
        card["pet_level"] = level > 0 ? level : 1;
        card = addCard(call, card);
    }
    if (rewards["card_petInfo"].isObject())
        rewards["card_petInfo"] = addCard(call, rewards["card_petInfo"]);
    Json::Value body;
    body["rewards"] = rewards;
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

// The bundled server's social, mail, notice, store, payment, reward and sign-in actions,
// answered from the world's "social" part and kept per account for the run.
#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "DevServer.h"

namespace devserver {

namespace {
const int kMonthCardProduct = 20001;
const int kNotPaidYet = 20001;
const int kActivityHelpPoint = 20140324;
const int kActivityMStone = 20140325;
const int kActivityEquip = 20140326;
const int kActivityMonthCard = 20140601;

// The product an order text names: the number after its last "-".
int productOfOrder(const std::string& order) {
    const size_t dash = order.rfind('-');
    if (dash == std::string::npos) return 0;
    return static_cast<int>(std::strtol(order.c_str() + dash + 1, nullptr, 10));
}
}  // namespace

bool DevServer::answerSocialWithoutLogin(const std::string& action, const Json::Value&,
                                         Json::Value& reply) {
    const Json::Value& social = m_world["social"];
    if (action == "activity.getNotice") {
        Json::Value body;
        body["notices"] = social["notices"];
        reply = ok(body);
        return true;
    }
    if (action == "user.getStoneListType") {
        Json::Value body;
        body["platform"] = social["stone_list"];
        reply = ok(body);
        return true;
    }
    return false;
}

DevServer::SocialState& DevServer::socialState(const std::string& uid, const Json::Value& account) {
    SocialState& state = m_social[uid];
    if (!state.loaded) {
        const Json::Value& social = m_world["social"];
        const Json::Value& role = m_states.role(account);
        state.loaded = true;
        state.friends = social["friends"];
        state.applicants = social["applicants"];
        state.mails = social["mails"];
        state.friendMax = role["max_friends_num"].asInt();
        state.bagMax = role["role_bag_max"].asInt();
    }
    return state;
}

bool DevServer::deliverMail(const std::string& uid, const Json::Value& mail) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Json::Value* account = accountOf(uid);
    if (!account) return false;
    socialState(uid, *account).mails[fieldText(mail, "mail_id")] = mail;
    return true;
}

bool DevServer::withdrawMail(const std::string& uid, const std::string& mailId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Json::Value* account = accountOf(uid);
    if (!account) return false;
    socialState(uid, *account).mails.removeMember(mailId);
    return true;
}

namespace {
// The person of the list with that role id; null when none.
const Json::Value* personIn(const Json::Value& list, const std::string& roleId) {
    for (const Json::Value& person : list)
        if (fieldText(person, "role_id") == roleId) return &person;
    return nullptr;
}

// The list without the person of that role id.
Json::Value without(const Json::Value& list, const std::string& roleId) {
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& person : list)
        if (fieldText(person, "role_id") != roleId) kept.append(person);
    return kept;
}
}  // namespace

bool DevServer::answerFriends(const std::string& action, const Json::Value& request,
                              SocialState& state, Json::Value& role, Json::Value& body,
                              Json::Value& reply) {
    const Json::Value& social = m_world["social"];
    if (action == "friend.getList") {
        body["friend_list"] = state.friends;
    } else if (action == "friend.getApply") {
        body["role_info"] = state.applicants;
    } else if (action == "friend.recommend") {
        body["recommend_list"] = social["recommend"];
    } else if (action == "friend.del") {
        const std::string id = fieldText(request, "friend_id");
        if (!personIn(state.friends, id)) {
            reply = refuse("no such friend", 31);
            return true;
        }
        state.friends = without(state.friends, id);
        role["has_friends_num"] = static_cast<int>(state.friends.size());
    } else if (action == "friend.sendRequest") {
        const std::string id = fieldText(request, "friend_id");
        bool known = personIn(state.friends, id) != nullptr;
        for (const char* list : {"applicants", "recommend", "strangers"})
            known = known || personIn(social[list], id);
        if (id.empty() || !known) {
            reply = refuse("no such player", 31);
            return true;
        }
        if (personIn(state.friends, id) || !state.requested.insert(id).second) {
            reply = refuse("a request was sent already", 32);
            return true;
        }
    } else if (action == "friend.processRequest") {
        const std::string id = fieldText(request, "request_id");
        const Json::Value* applicant = personIn(state.applicants, id);
        if (!applicant) {
            reply = refuse("no such application", 34);
            return true;
        }
        const int result = fieldInt(request, "request_result");
        if (result == 1) {
            if (static_cast<int>(state.friends.size()) >= state.friendMax) {
                reply = refuse("the friend list is full", 35);
                return true;
            }
            Json::Value friendEntry = *applicant;
            friendEntry["help_type"] = 1;
            state.friends.append(friendEntry);
            role["has_friends_num"] = static_cast<int>(state.friends.size());
        }
        state.applicants = without(state.applicants, id);
        body["request_id"] = id;
        body["request_result"] = result;
    } else if (action == "friend.searchID" || action == "user.search") {
        const std::string wanted = action == "friend.searchID" ? fieldText(request, "search_id")
                                                               : fieldText(request, "keyword");
        Json::Value found(Json::arrayValue);
        const Json::Value* lists[] = {&state.friends, &state.applicants, &social["recommend"],
                                      &social["strangers"]};
        for (const Json::Value* list : lists)
            for (const Json::Value& person : *list)
                if (fieldText(person, "role_id") == wanted ||
                    fieldText(person, "role_nickname") == wanted)
                    found.append(person);
        body[action == "friend.searchID" ? "role_info" : "search_list"] = found;
    } else {
        return false;
    }
    return true;
}

bool DevServer::answerSocial(const std::string& action, const Json::Value& request,
                             const Json::Value& account, Json::Value& reply) {
    const Json::Value& social = m_world["social"];
    Json::Value& player = m_states.player(account);
    Json::Value& role = player["user_role_info"];
    const std::string uid = fieldText(request, "uid");
    SocialState& state = socialState(uid, account);
    // The stones are the live role's, written back once the answer is made.
    int mstones = role["role_mstone"].asInt();
    struct StoreStones {
        Json::Value& role;
        const int& stones;
        ~StoreStones() { role["role_mstone"] = stones; }
    } storeStones{role, mstones};
    Json::Value body(Json::objectValue);

    // Friends and applicants.
    if (answerFriends(action, request, state, role, body, reply)) {
        if (!reply.isNull()) return true;
    } else if (action == "user.getNotification") {
        body["apply_count"] = static_cast<int>(state.applicants.size());

        // Mail.
    } else if (action == "email.getList") {
        // A world may leave an empty box out of the answer.
        if (!state.mails.empty() || !social["omit_empty_mail_list"].asBool())
            body["email_list"] = state.mails;
    } else if (action == "email.getListReturn") {
        const std::string id = fieldText(request, "email_id");
        if (!state.mails.isMember(id)) {
            reply = refuse("no such mail", 40);
            return true;
        }
        // Whether the mail was unread until now: its attachment is due exactly then.
        body["is_read"] = fieldInt(state.mails[id], "is_read");
        state.mails[id]["is_read"] = 1;
        body["email_list"][id] = state.mails[id];
    } else if (action == "email.email_Delete") {
        const std::string id = fieldText(request, "email_id");
        if (fieldInt(request, "isAllDelete") == 1)
            state.mails = Json::Value(Json::objectValue);
        else if (state.mails.isMember(id))
            state.mails.removeMember(id);
        if (!state.mails.empty() || !social["omit_empty_mail_list"].asBool())
            body["email_list"] = state.mails;

        // Stores and payments.
    } else if (action == "user.buyBag" || action == "user.extendFriendMax") {
        const int price =
            m_world["server"]["prices"]
                   [action == "user.buyBag" ? "buyBag_use_mstone" : "extendFriendMax_user_mstone"]
                       .asInt();
        if (mstones < price) {
            reply = refuse("not enough magic stones", 12);
            return true;
        }
        mstones -= price;
        if (action == "user.buyBag")
            state.bagMax += 5;
        else
            state.friendMax = std::min(300, state.friendMax + 5);
    } else if (action == "user.getStoreMaterial") {
        body["product_list"] = social["material_store"];
    } else if (action == "user.getStoreCommon") {
        body["product_list"] = social["common_store"];
    } else if (action == "user.buyMaterial") {
        const std::string product = fieldText(request, "product_id");
        const Json::Value* bought = nullptr;
        for (const char* store : {"material_store", "common_store"})
            for (const Json::Value& item : social[store])
                if (fieldText(item, "product_id") == product) bought = &item;
        if (!bought || mstones < fieldInt(*bought, "product_mstone")) {
            reply = refuse(bought ? "not enough magic stones" : "no such product", 57);
            return true;
        }
        mstones -= fieldInt(*bought, "product_mstone");
        body["allpets"] = Json::Value();
        body["pet_info"] = Json::Value(Json::arrayValue);
        if ((*bought)["pet_info"].isObject()) body["pet_info"].append((*bought)["pet_info"]);
        body["role_mstone"] = mstones;
    } else if (action == "daily.buyBigPower") {
        const int price = m_world["daily"]["big_power"]["use_mstone"].asInt();
        if (mstones < price) {
            reply = refuse("not enough magic stones", 12);
            return true;
        }
        mstones -= price;
        body["role_mstone"] = mstones;
        body["bigPowerBuffer"]["buffer"] = 1;
        body["bigPowerBuffer"]["deadline"] =
            static_cast<Json::Int64>(now() + social["big_power_seconds"].asInt());
    } else if (action == "booking.getOrderResult") {
        const std::string order = fieldText(request, "order");
        const int product = productOfOrder(order);
        int& refused = state.orderPolls[order];
        if (order.empty() || refused < social["order_refusals"].asInt()) {
            ++refused;
            reply = refuse("the payment is not confirmed yet", 61);
            if (!order.empty()) reply["order"] = order;
            return true;
        }
        const Json::Value* item = nullptr;
        for (const std::string& name : social["stone_list"].getMemberNames())
            if (std::strtol(name.c_str(), nullptr, 10) == product)
                item = &social["stone_list"][name];
        const int bought = item ? (*item)["num"].asInt() : 0;
        // Credited once: the answer gives the stones before this order, and its own.
        const bool first = state.credited.insert(order).second;
        body["order_mstone"] = first ? bought : 0;
        if (first) mstones += bought;
        body["role_mstone"] = mstones - body["order_mstone"].asInt();
        body["order"] = order;
        Json::Value& purchase = player["role_purchase_act"];
        if (product == kMonthCardProduct) {
            const Json::Int64 deadline = now() + 30 * 86400;
            body["monthcard_deadline"] = deadline;
            purchase["monthCard_deadline"] = deadline;
        } else {
            body["firstbuy"] = state.bought ? 0 : 1;
            purchase["isFirstBuyMstone"] = 1;
            // The promotion cards the world gives a product, with the first credit only.
            const Json::Value& promotion = social["order_rewards"][std::to_string(product)];
            body["RewardEquip_pets"] = first && promotion.isObject()
                                           ? promotion["RewardEquip_pets"]
                                           : Json::Value(Json::arrayValue);
            body["spanBuyMstone_sum"] =
                first && promotion.isObject() ? promotion["spanBuyMstone_sum"] : Json::Value(0);
        }
        state.bought = true;
    } else if (action == "booking.getChargeStatus") {
        if (state.chargePolls < social["charge_refusals"].asInt()) {
            ++state.chargePolls;
            reply = refuse("the payment is not confirmed yet", kNotPaidYet);
            return true;
        }
        state.chargePolls = 0;
        const int bought = social["stone_list"]["1"]["num"].asInt();
        body["role_mstone"] = mstones;
        mstones += bought;
        body["order_mstone"] = bought;
        body["orderIndx"] = 1;
        body["firstbuy"] = state.bought ? 0 : 1;
        body["RewardEquip_pets"] = Json::Value(Json::arrayValue);
        body["spanBuyMstone_sum"] = 0;
        state.bought = true;

        // Rewards, sign-in and activities.
    } else if (action == "map.getActivityData") {
        body["map_info"] = social["activities"];
    } else if (action == "activity.getActivityGift") {
        const int id = fieldInt(request, "activity_id");
        const bool again = !state.gifts.insert(id).second;
        if (id == kActivityEquip) {
            if (again) {
                reply = refuse("already taken today", 23);
                return true;
            }
            body["activity_id"] = id;
            body["activity_equip"] = social["activity_equip"];
        } else if (id == kActivityMonthCard &&
                   player["role_purchase_act"]["monthCard_deadline"].asInt64() <= now()) {
            // No month card: the answer offers the store.
            state.gifts.erase(id);
            reply = ok(body);
            reply["activity_id"] = id;
            reply["error_code"] = kActivityMonthCard;
            return true;
        } else if (id == kActivityHelpPoint || id == kActivityMStone || id == kActivityMonthCard) {
            // Taken or not, the answer is a refusal carrying the new figures, as the game
            // expects these gifts.
            reply = refuse(again ? "already taken today" : "received", id);
            reply["activity_id"] = id;
            if (id == kActivityHelpPoint) {
                state.helpPoints = role["role_help_point"].asInt() + (again ? 0 : 20);
                reply["role_help_point"] = state.helpPoints;
            } else {
                if (!again) mstones += 5;
                reply["role_mstone"] = mstones;
            }
            return true;
        } else {
            body["gift_info"] = social["gift_info"];
        }
    } else if (action == "cdkey.checkWithSendGift") {
        const std::string code = fieldText(request, "cdkey");
        if (!social["cdkeys"].isMember(code) || !state.codes.insert(code).second) {
            reply = refuse("this code cannot be used", 24);
            return true;
        }
        body["rewards"] = social["cdkeys"][code];
    } else if (action == "signin.getSignInData") {
        body = social["signin"];
        body["count"] = social["signin"]["count"].asInt() + state.signedIn;
    } else if (action == "signin.getSignInReward") {
        if (state.signedIn > 0) {
            reply = refuse("already signed in today", 53);
            return true;
        }
        ++state.signedIn;
        body = social["signin_reward"];
    } else if (action == "reward.getOnlineReward") {
        const int index = fieldInt(request, "reward_idx");
        if (index != state.onlineRewards + 1) {
            reply = refuse("this reward is not due", 71);
            return true;
        }
        ++state.onlineRewards;
        const Json::Value& reward = social["online_reward"];
        mstones += reward["mstone"].asInt();
        role["role_coin"] = role["role_coin"].asInt() + reward["coin"].asInt();
        body["role_coin"] = role["role_coin"];
        body["role_mstone"] = mstones;
        body["role_help_point"] = role["role_help_point"].asInt() + reward["help_point"].asInt();
        body["RewardPet"] = reward["pets"];
    } else if (action == "daily.getRevertPowerData") {
        body["get_daily_powerRecovery_number"] =
            state.dailyPowerTaken ? 0 : social["daily_power_recovery"];
    } else if (action == "daily.revertPower") {
        if (state.dailyPowerTaken || fieldInt(request, "dailyPowerRecovery") <= 0) {
            reply = refuse("the free stamina is taken", 51);
            return true;
        }
        state.dailyPowerTaken = true;
        body["role_power"] = social["daily_power"];
    } else {
        return false;
    }
    reply = ok(body);
    return true;
}

}  // namespace devserver

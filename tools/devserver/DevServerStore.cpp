// The bundled server's store and payment actions: stone products, bag and friend-list room,
// materials, the big power and the order polls, paid from the account's magic stones.
#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "DevServer.h"

namespace devserver {

namespace {
const int kMonthCardProduct = 20001;
// The same number as the month card's product but a separate use: chargeStatus passes it to
// refuse.
const int kNotPaidYet = 20001;
// Each purchase of room adds this many places; the friend list holds at most kMostFriends.
const int kRoomStep = 5;
const int kMostFriends = 300;
const int kMonthCardDays = 30;

// The product an order text names: the number after its last "-".
int productOfOrder(const std::string& order) {
    // An order "a-7-20001" names product 20001. Without a dash, or without digits right after the
    // last one, the result is 0.
    const size_t dash = order.rfind('-');
    if (dash == std::string::npos) return 0;
    return static_cast<int>(std::strtol(order.c_str() + dash + 1, nullptr, 10));
}
}  // namespace

std::vector<DevServer::Route> DevServer::storeRoutes() {
    const Access account = Access::kAccount;
    return {
        {"user.getStoneListType", Access::kOpen, &DevServer::stoneProducts},
        {"user.buyBag", account, &DevServer::extend},
        {"user.extendFriendMax", account, &DevServer::extend},
        {"user.getStoreMaterial", account, &DevServer::materialStore},
        {"user.getStoreCommon", account, &DevServer::commonStore},
        {"user.buyMaterial", account, &DevServer::buyMaterial},
        {"daily.buyBigPower", account, &DevServer::buyBigPower},
        {"booking.getOrderResult", account, &DevServer::orderResult},
        {"booking.getChargeStatus", account, &DevServer::chargeStatus},
    };
}

Json::Value DevServer::stoneProducts(const Call&) {
    Json::Value body;
    body["platform"] = world()["social"]["stone_list"];
    return ok(body);
}

// More room in the bag ("user.buyBag") or the friend list ("user.extendFriendMax").
Json::Value DevServer::extend(const Call& call) {
    const bool bag = call.action == "user.buyBag";
    const int price =
        world()["server"]["prices"][bag ? "buyBag_use_mstone" : "extendFriendMax_user_mstone"]
            .asInt();
    AccountState& state = *call.state;
    // The balance is tested before anything changes, so a refusal costs nothing; having exactly
    // the price is enough.
    if (call.stones() < price) return refuse("not enough magic stones", 12);
    call.setStones(call.stones() - price);
    // The bag has no upper limit here, while the friend list stops at its cap: 298 becomes 300,
    // not 303. processRequest checks friendMax before it accepts an applicant.
    if (bag)
        state.bagMax += kRoomStep;
    else
        state.friendMax = std::min(kMostFriends, state.friendMax + kRoomStep);
    return ok(Json::Value());
}

Json::Value DevServer::materialStore(const Call&) {
    Json::Value body;
    body["product_list"] = world()["social"]["material_store"];
    return ok(body);
}

Json::Value DevServer::commonStore(const Call&) {
    Json::Value body;
    body["product_list"] = world()["social"]["common_store"];
    return ok(body);
}

Json::Value DevServer::buyMaterial(const Call& call) {
    const std::string product = fieldText(call.request, "product_id");
    const Json::Value* bought = nullptr;
    // The search does not stop at a match, so if both stores hold the product id, the item from
    // "common_store" is the one sold.
    for (const char* store : {"material_store", "common_store"})
        for (const Json::Value& item : world()["social"][store])
            if (fieldText(item, "product_id") == product) bought = &item;
    // The null test has to come first, as the price is read through the pointer. Both refusals
    // carry 57 and differ only in their text.
    if (!bought || call.stones() < fieldInt(*bought, "product_mstone"))
        return refuse(bought ? "not enough magic stones" : "no such product", 57);
    call.setStones(call.stones() - fieldInt(*bought, "product_mstone"));
    Json::Value body;
    body["allpets"] = Json::Value();
    body["pet_info"] = Json::Value(Json::arrayValue);
    // A product without a card leaves the list empty, but still an array.
    if ((*bought)["pet_info"].isObject()) body["pet_info"].append((*bought)["pet_info"]);
    body["role_mstone"] = call.stones();
    return ok(body);
}

Json::Value DevServer::buyBigPower(const Call& call) {
    const int price = world()["daily"]["big_power"]["use_mstone"].asInt();
    if (call.stones() < price) return refuse("not enough magic stones", 12);
    call.setStones(call.stones() - price);
    Json::Value body;
    body["role_mstone"] = call.stones();
    body["bigPowerBuffer"]["buffer"] = 1;
    // The deadline is an absolute time, the current one plus the world's duration in seconds.
    body["bigPowerBuffer"]["deadline"] =
        static_cast<Json::Int64>(now() + world()["social"]["big_power_seconds"].asInt());
    return ok(body);
}

// An order is refused as not yet paid for the world's count of polls, then credited once: the
// answer gives the stones before this order, and its own.
Json::Value DevServer::orderResult(const Call& call) {
    const Json::Value& social = world()["social"];
    AccountState& state = *call.state;
    const std::string order = fieldText(call.request, "order");
    // A new order starts at 0, because indexing the map adds it. The reference lets the refusal
    // below count up in place.
    int& refused = state.orderPolls[order];
    // With "order_refusals" at 2, the first and second polls are refused and the third goes on to
    // the credit. An empty order is refused however often it is polled.
    if (order.empty() || refused < social["order_refusals"].asInt()) {
        ++refused;
        Json::Value reply = refuse("the payment is not confirmed yet", 61);
        if (!order.empty()) reply["order"] = order;
        return reply;
    }
    const int product = productOfOrder(order);
    const Json::Value* item = nullptr;
    // Products are keyed by text, so the names are compared as numbers. The item points into the
    // world's list, not into the temporary names, and stays usable after the loop.
    for (const std::string& name : social["stone_list"].getMemberNames())
        if (std::strtol(name.c_str(), nullptr, 10) == product) item = &social["stone_list"][name];
    const int stones = item ? (*item)["num"].asInt() : 0;
    // The insert is what keeps an order from being credited twice: a later poll is still answered,
    // but with 0 stones. An unknown product also gives 0, and its order is marked all the same.
    const bool first = state.credited.insert(order).second;
    Json::Value body;
    body["order_mstone"] = first ? stones : 0;
    call.setStones(call.stones() + body["order_mstone"].asInt());
    // The credit is taken off again to show the balance before it. With 100 stones and an order of
    // 30, the account holds 130 and the answer says 100 and 30; polling again gives 130 and 0.
    body["role_mstone"] = call.stones() - body["order_mstone"].asInt();
    body["order"] = order;
    Json::Value& purchase = (*call.player)["role_purchase_act"];
    if (product == kMonthCardProduct) {
        const Json::Int64 deadline = now() + kMonthCardDays * 86400;
        body["monthcard_deadline"] = deadline;
        // activityGift reads this deadline to decide on the month card's gift. The key here has a
        // capital C, unlike the answer's key above, so the two must not be swapped.
        purchase["monthCard_deadline"] = deadline;
    } else {
        // Has to be read before bought is set below. A month card sets bought too, so a stone
        // order after it answers 0.
        body["firstbuy"] = state.bought ? 0 : 1;
        // prize reads this flag and refuses the first-purchase reset once it is 1 or more.
        purchase["isFirstBuyMstone"] = 1;
        // The promotion cards the world gives a product, with the first credit only.
        const Json::Value& promotion = social["order_rewards"][std::to_string(product)];
        // A product without a promotion reads as null, which is not an object, so it gets the
        // empty list and 0, as a repeated poll does.
        const bool promoted = first && promotion.isObject();
        body["RewardEquip_pets"] =
            promoted ? promotion["RewardEquip_pets"] : Json::Value(Json::arrayValue);
        body["spanBuyMstone_sum"] = promoted ? promotion["spanBuyMstone_sum"] : Json::Value(0);
    }
    state.bought = true;
    return ok(body);
}

Json::Value DevServer::chargeStatus(const Call& call) {
    const Json::Value& social = world()["social"];
    AccountState& state = *call.state;
    // This count belongs to the account, not to an order, and starts again after a credit. With
    // "charge_refusals" at 1, polls are refused and credited in turn.
    if (state.chargePolls < social["charge_refusals"].asInt()) {
        ++state.chargePolls;
        return refuse("the payment is not confirmed yet", kNotPaidYet);
    }
    state.chargePolls = 0;
    // The request names no product here, so the credit is that of the list's entry "1".
    const int stones = social["stone_list"]["1"]["num"].asInt();
    Json::Value body;
    // Read before the credit, so that the answer gives the old balance and the new stones apart,
    // as orderResult does.
    body["role_mstone"] = call.stones();
    call.setStones(call.stones() + stones);
    body["order_mstone"] = stones;
    body["orderIndx"] = 1;
    body["firstbuy"] = state.bought ? 0 : 1;
    body["RewardEquip_pets"] = Json::Value(Json::arrayValue);
    body["spanBuyMstone_sum"] = 0;
    state.bought = true;
    return ok(body);
}

}  // namespace devserver

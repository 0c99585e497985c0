// The store and payment actions against the scripted transport: paid offers, stores, big power,
// stone products and the bounded payment polls.
#include <gtest/gtest.h>

#include <functional>

#include "../../ScreenFixture.h"
#include "../../Store/StoreFixture.h"
#include "ActionRoad.h"
#include "Battle/ZyBattleScene.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Pets/ZySummonPetEffect.h"
#include "Store/ZyMStoneListData.h"

using actionroad::Road;

namespace {
// A road with a running screen, whose overlays the actions show and hide.
struct StoreRoad : Road {
    // Borrowed pointer to the running screen, taken once in the constructor. The loading layer,
    // the dialogs and the information block are looked for on it, and it is not updated when a
    // test replaces the running screen.
    ZyLayer* view = nullptr;
    // Pushes the screen and steps one frame before asking for the running layer, so that the push
    // has taken effect. Only then does it log in. The role values are the starting points of later
    // expectations: a bag of 40 grows to 45, and 298 friends leave room for 2 of the 5 an
    // extension adds.
    explicit StoreRoad(int stones = 100) {
        testscreen::useDesignSize();
        SceneManager::sharedInstance()->pushLayer(testscreen::HookScreen::create());
        rig.stepFrames(1);
        view = SceneManager::sharedInstance()->getCurrentRunningLayer();
        Json::Value role;
        role["role_mstone"] = stones;
        role["role_power"] = 3;
        role["max_friends_num"] = 298;
        role["role_bag_max"] = 40;
        login(role);
        teststore::loadNamingDisplayStrings();
    }
    ZyPlayerData* player() const { return data->getPlayerData(); }
    // Counts direct children of the screen only. A matching cast adds 1 and a failed one adds 0,
    // so a dialog nested deeper would not be counted.
    size_t dialogs() const {
        size_t n = 0;
        for (engine::Object* child : *view->getChildren())
            n += dynamic_cast<ZyBattleMenuLayer*>(child) != nullptr;
        return n;
    }
};

// A battle screen whose revive counts.
class RevivingBattle : public ZyBattleScene {
public:
    static RevivingBattle* create() {
        auto* battle = new RevivingBattle();
        return engine::finishCreate(battle, battle->init());
    }
    // Takes an object it ignores because the pending action is stored as an ObjectSelector, which
    // needs this signature.
    void revive(engine::Object*) { ++revived; }
    int revived = 0;
};

// Looks the text up in the string table, so that alerts are compared by their id and a reworded
// string does not break a test.
std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }
}  // namespace

// Runs each offer twice, on a fresh road each time: one stone short of the price, then with ten
// stones more than the price.
TEST(ZyDataManagerStore, PaidOffersWaitForStonesOrBuy) {
    struct Case {
        void (ZyDataManager::*offer)(engine::Object*);
        const char* action;
        // Points at the global price instead of copying it, so the stones given to each road
        // follow the value in force when the case runs.
        int* price;
        std::function<int(ZyPlayerData*)> value;
        // The value expected after the accepted answer; the answer itself carries no new value, so
        // the client has to work it out.
        int after;
        int alert;
    };
    const Case cases[] = {
        {&ZyDataManager::goRecoveryPowerCallback, "user.revertPower", &g_zyStoneNumToRecoveryPower,
         [](ZyPlayerData* p) { return p->getRolePower(); }, 50, 276},
        {&ZyDataManager::goExtendPackageCallback, "user.buyBag", &g_zyStoneNumToExtendPackage,
         [](ZyPlayerData* p) { return p->getRoleBagMax(); }, 45, 277},
        // 298 + 5 stops at 300.
        {&ZyDataManager::goExtendFriendCallback, "user.extendFriendMax",
         &g_zyStoneNumToExtendFriend, [](ZyPlayerData* p) { return p->getMaxFriendsNum(); }, 300,
         429},
    };
    for (const Case& c : cases) {
        {
            // One stone short: the offer must open the dialog and be kept as the pending action,
            // without queueing a request the player cannot pay for.
            StoreRoad road(*c.price - 1);
            // Taken after the login, so that jobs the road itself queued do not count against the
            // offer.
            const size_t before = road.jobs();
            (road.data->*c.offer)(nullptr);
            EXPECT_NE(teststore::dialogShowing("Ds53"), nullptr) << c.action;
            EXPECT_TRUE(road.data->hasPreOrderAction());
            EXPECT_EQ(road.jobs(), before) << c.action;
        }
        StoreRoad road(*c.price + 10);
        // The pop-up that was passed in goes.
        engine::RefPtr<ZyLayer> popup = ZyLayer::create();
        // The RefPtr holds its own reference, so the pop-up can still be asked for its parent
        // after the action has removed it from the screen.
        road.view->addChild(popup);
        (road.data->*c.offer)(popup);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(road.last().action, c.action);
        EXPECT_TRUE(road.view->haveLoadingLayer());
        if (std::string(c.action) == "user.revertPower") {
            EXPECT_EQ(road.last().request["recover_by_time"].asInt(), 0);
        }
        // The answer says only that the purchase worked. The stones are therefore deducted
        // locally: price + 10 minus the price leaves 10 in each case.
        road.reply(c.action, R"({"result": true})");
        EXPECT_FALSE(road.view->haveLoadingLayer());
        EXPECT_EQ(c.value(road.player()), c.after) << c.action;
        EXPECT_EQ(road.player()->getRoleMStone(), 10) << c.action;
        ASSERT_FALSE(road.port.alerts.empty());
        EXPECT_EQ(road.port.alerts.back(), disStr(c.alert));
    }
}

// Pushes both results of a purchase over the int range: the stones through a negative price, the
// bag size through a start just below the limit.
TEST(ZyDataManagerStore, PaidOffersStopAtTheIntRange) {
    StoreRoad road(100);
    const int price = g_zyStoneNumToExtendPackage;
    const int most = ZyPlayerData::sm_role_bag_max_conf;
    // The lowest int, written as a subtraction because 2147483648 does not fit an int before the
    // minus is applied. Paying it from 100 stones would give 100 + 2147483648, so the balance has
    // to stop at 2147483647.
    g_zyStoneNumToExtendPackage = -2147483647 - 1;
    ZyPlayerData::sm_role_bag_max_conf = 2147483647;
    // One below the int maximum: adding the usual 5 would overflow, and the raised configuration
    // limit no longer stops it earlier.
    road.player()->setRoleBagMax(2147483646);
    road.data->goExtendPackageCallback(nullptr);
    road.reply("user.buyBag", R"({"result": true})");
    // Price and limit are globals that outlive this test, so both go back before the checks; later
    // tests read them again.
    g_zyStoneNumToExtendPackage = price;
    ZyPlayerData::sm_role_bag_max_conf = most;
    EXPECT_EQ(road.player()->getRoleMStone(), 2147483647);
    EXPECT_EQ(road.player()->getRoleBagMax(), 2147483647);
    // A value already above the cap does not grow and does not wrap; the extension brings it down
    // to 300. The stones gained above pay for this offer.
    road.player()->setMaxFriendsNum(2147483647);
    road.data->goExtendFriendCallback(nullptr);
    road.reply("user.extendFriendMax", R"({"result": true})");
    EXPECT_EQ(road.player()->getMaxFriendsNum(), 300);
}

TEST(ZyDataManagerStore, OrderTextsAndProductIndexes) {
    struct Case {
        const char* text;
        int index;
    };
    // The index is the leading number of the text after the last dash. "A-B-30007x" gives 30007
    // because reading stops at the x, while "A-20001-B" gives 0 because its last part starts with
    // no digit. A missing dash or an empty last part also gives 0.
    for (const Case& c : {Case{"A-B-20001", 20001}, Case{"A-20001", 20001}, Case{"A-20001-B", 0},
                          Case{"A-B-30007x", 30007}, Case{"none", 0}, Case{"A-", 0}})
        EXPECT_EQ(ZyDataManager::productIndexOfOrder(c.text), c.index) << c.text;
    // Without a colon the text comes back whole. With "pay:" in front the last dash part, "-ok",
    // is cut off and the prefix stays.
    EXPECT_EQ(ZyDataManager::extractOrder("q1-20-ok"), "q1-20-ok");
    EXPECT_EQ(ZyDataManager::extractOrder("pay:q1-20-ok"), "pay:q1-20");
}

// Follows one order through two refusals to the credit, and then sends the same confirmation
// again.
TEST(ZyDataManagerStore, ARefusedPollAsksAgainAndCreditsOnce) {
    StoreRoad road(7);
    road.data->thirdPartyPayCallback("u1-r1-30002", false);
    EXPECT_TRUE(road.view->haveLoadingLayer());
    // The callback does not send the poll itself; it goes out from the scheduler, so time has to
    // pass before a request can be seen.
    road.rig.advance(0.1);
    ASSERT_EQ(road.last().action, "booking.getOrderResult");
    EXPECT_EQ(road.last().request["order"], "u1-r1-30002");
    // Each refusal raises the poll count, leaves the 7 stones alone and starts a new wait. Nothing
    // is sent after 1.4 seconds and exactly one request after 1.6, which puts the retry gap
    // between the two.
    for (int refusal = 1; refusal <= 2; ++refusal) {
        road.reply("booking.getOrderResult",
                   R"({"result": false, "order": "u1-r1-30002", "msg": "not yet"})");
        EXPECT_EQ(road.data->getOrderPollCount(), refusal);
        EXPECT_EQ(road.player()->getRoleMStone(), 7);
        const size_t before = road.jobs();
        road.rig.advance(1.4);
        EXPECT_EQ(road.jobs(), before);
        road.rig.advance(0.2);
        ASSERT_EQ(road.jobs(), before + 1);
        EXPECT_EQ(road.last().action, "booking.getOrderResult");
    }
    // "role_mstone" is the balance before the order and "order_mstone" what the order adds, so the
    // player ends at 7 + 60 = 67.
    const std::string accepted = R"({"result": true, "order": "u1-r1-30002", "role_mstone": 7,
        "order_mstone": 60, "firstbuy": 1, "RewardEquip_pets": [], "spanBuyMstone_sum": 0})";
    road.reply("booking.getOrderResult", accepted);
    EXPECT_EQ(road.player()->getRoleMStone(), 67);
    EXPECT_EQ(road.player()->getIsFirstBuyMstone(), 1);
    EXPECT_FALSE(road.view->haveLoadingLayer());
    ZyBattleMenuLayer* reward = teststore::dialogShowing("Ds502");
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(teststore::shows(reward, "Ds55 60"));
    // A second confirmation of the same order (a retry that crossed the answer) credits nothing.
    road.data->requestOrderResult("u1-r1-30002");
    // The repeated answer again names 7 as the balance before, so simply adding it up would also
    // give 67. The count of reward dialogs below is what shows that the repeat was dropped.
    road.reply("booking.getOrderResult", accepted);
    EXPECT_EQ(road.player()->getRoleMStone(), 67);
    size_t rewards = 0;
    for (ZyBattleMenuLayer* dialog : teststore::dialogsOnScreen())
        rewards += teststore::shows(dialog, "Ds502");
    EXPECT_EQ(rewards, 1u);
    // Five seconds is well past the retry gap, so a poll timer left running would have sent a
    // request by now; pending gives -1 when there is none.
    road.rig.advance(5);
    EXPECT_EQ(road.pending("booking.getOrderResult"), -1);
}

// Refuses every poll until the manager gives up, then checks that it tells the player and credits
// nothing.
TEST(ZyDataManagerStore, OrderPollsStopAtTheirBound) {
    StoreRoad road(7);
    road.data->thirdPartyPayCallback("u1-30002", false);
    int polls = 0;
    // The loop has its own end, 400 steps of half a second or 200 seconds in all, so polls without
    // a bound would fail the count below instead of hanging the test.
    for (int step = 0; step < 400; ++step) {
        road.rig.advance(0.5);
        // The wait between polls spans several steps, and in those there is no request to answer.
        if (road.pending("booking.getOrderResult") < 0) continue;
        ++polls;
        road.reply("booking.getOrderResult", R"({"result": false, "order": "u1-30002"})");
    }
    // The first poll is not a retry, so the total is one more than the constant.
    EXPECT_EQ(polls, ZyDataManager::kMaxOrderPolls + 1);
    road.rig.advance(10);
    EXPECT_EQ(road.pending("booking.getOrderResult"), -1);
    EXPECT_EQ(road.port.alerts.back(), disStr(ZyDataManager::kPaymentUnconfirmedString));
    EXPECT_EQ(road.player()->getRoleMStone(), 7);
}

TEST(ZyDataManagerStore, MonthCardAndPromotionCards) {
    StoreRoad road(0);
    // Asks for the result directly, without the wait that the payment callback puts before its
    // first poll. The last part, 20001, makes this a month card order.
    road.data->requestOrderResult("u-m-20001");
    road.reply("booking.getOrderResult", R"({"result": true, "order": "u-m-20001",
        "role_mstone": 5, "order_mstone": 300, "monthcard_deadline": 1800000000})");
    EXPECT_EQ(road.player()->getMonthCardRemainTime(), 1800000000);
    // 5 + 300: the balance comes from the answer and not from the 0 stones the road started with.
    EXPECT_EQ(road.player()->getRoleMStone(), 305);
    EXPECT_EQ(road.port.alerts.back(),
              ZyFormatDisStr(611, 300, road.data->getMonthCardFreeBigPowerTimes()));
    // A month card is reported by the alert alone; neither the promotion dialog nor the reward
    // dialog may open.
    EXPECT_EQ(teststore::dialogShowing("Ds17"), nullptr);
    EXPECT_EQ(teststore::dialogShowing("Ds502"), nullptr);

    // One promotion card keeps the sum at 0; two set it and the dialog follows the pop-up.
    struct Case {
        const char* pets;
        int sum;
    };
    for (const Case& c : {Case{R"([{"pet_conf_id": 3}])", 0},
                          Case{R"([{"pet_conf_id": 3}, {"pet_conf_id": 10002}])", 900}}) {
        // The sum makes the two order texts differ, "u-0-30001" and "u-900-30001". With one text
        // for both, the second answer would count as an order already credited.
        const std::string order = std::string("u-") + std::to_string(c.sum) + "-30001";
        road.data->requestOrderResult(order);
        road.reply("booking.getOrderResult",
                   std::string(R"({"result": true, "firstbuy": 0, "role_mstone": 1,
            "order_mstone": 2, "spanBuyMstone_sum": 900, "order": ")") +
                       order + R"(", "RewardEquip_pets": )" + c.pets + "}");
        ASSERT_NE(road.data->getPendingRewardBundle(), nullptr);
        EXPECT_EQ(road.data->getPendingRewardBundle()->getPromotionSum(), c.sum);
        EXPECT_NE(teststore::dialogShowing("Ds17"), nullptr);
    }
    // Both orders have left dialogs and perhaps cards behind, so the next checks measure growth
    // from here and not totals.
    const size_t dialogs = road.dialogs();
    const unsigned bag = road.player()->getPetsBag()->count();
    // No offer is pending at this point, so closing the pop-up goes on to the promotion dialog,
    // which adds exactly one.
    road.data->callback_repeatPreOrderEvent(nullptr);
    EXPECT_EQ(road.dialogs(), dialogs + 1);
    // Confirming moves the cards of the pending bundle to the bag and starts the summoning effect.
    // The bag grows by two, the cards of the second order, and the sum returns to 0 so that the
    // promotion is not offered again.
    road.data->confirmReceivecallback(nullptr);
    bool summoning = false;
    for (engine::Object* child : *road.view->getChildren())
        summoning = summoning || dynamic_cast<ZySummonPetEffect*>(child);
    EXPECT_TRUE(summoning);
    EXPECT_EQ(road.player()->getPetsBag()->count(), bag + 2);
    EXPECT_EQ(road.data->getPendingRewardBundle()->getPromotionSum(), 0);
}

TEST(ZyDataManagerStore, PendingOfferRunsAfterThePurchaseAndARevivesOnlyOverItsBattle) {
    StoreRoad road(0);
    // With 0 stones the offer cannot be paid, so it becomes the pending action that the next lines
    // replay.
    road.data->goExtendPackageCallback(nullptr);
    ASSERT_TRUE(road.data->hasPreOrderAction());
    // Stands in for a finished purchase: the replayed offer checks the balance again and now goes
    // on to its request.
    road.player()->setRoleMStone(50);
    road.data->callback_repeatPreOrderEvent(nullptr);
    EXPECT_FALSE(road.data->hasPreOrderAction());
    EXPECT_EQ(road.last().action, "user.buyBag");

    // A battle screen's action waits for that battle to be the running screen.
    engine::RefPtr<RevivingBattle> battle = RevivingBattle::create();
    const auto revive = engine::selector<engine::ObjectSelector>(&RevivingBattle::revive);
    // The battle exists but is not on screen. Repeating must still clear the action without
    // calling it, or it would fire later over some other screen.
    road.data->setPreOrderAction(battle, revive, nullptr);
    road.data->callback_repeatPreOrderEvent(nullptr);
    EXPECT_FALSE(road.data->hasPreOrderAction());
    EXPECT_EQ(battle->revived, 0);
    SceneManager::sharedInstance()->replaceLayer(battle);
    // The replacement needs a frame before the battle is the running screen that the repeat
    // compares with.
    road.rig.stepFrames(1);
    road.data->setPreOrderAction(battle, revive, nullptr);
    road.data->callback_repeatPreOrderEvent(nullptr);
    EXPECT_EQ(battle->revived, 1);
    // A screen that goes forgets its pending action.
    road.data->setPreOrderAction(battle, revive, nullptr);
    road.data->forgetTarget(battle);
    EXPECT_FALSE(road.data->hasPreOrderAction());
}

TEST(ZyDataManagerStore, ChargeStatusWaitsBehindTheBlockAndAnswersWithTheStones) {
    StoreRoad road(10);
    // The request sends this stored id, so it has to be set before the status is asked for.
    road.data->setOrderID(engine::String::create("ord-5"));
    road.wait(ZyDataManager::kEventChargeStatus);
    road.data->requestChargeStatus();
    EXPECT_EQ(road.last().request["order_id"], "ord-5");
    EXPECT_TRUE(road.view->haveLoadingLayer());
    // This error code swaps the loading layer for the information block and schedules another
    // request; the order is not given up.
    road.reply("booking.getChargeStatus", R"({"result": false, "error_code": 20001})");
    EXPECT_TRUE(road.view->haveInformationBlock());
    EXPECT_FALSE(road.view->haveLoadingLayer());
    const size_t before = road.jobs();
    // Nothing is sent after 9.5 seconds, but after 10.5 the request has gone out, so the retry gap
    // lies between the two.
    road.rig.advance(9.5);
    EXPECT_EQ(road.jobs(), before);
    road.rig.advance(1);
    EXPECT_EQ(road.last().action, "booking.getChargeStatus");
    EXPECT_FALSE(road.view->haveLoadingLayer());  // the block already tells the player
    road.reply("booking.getChargeStatus", R"({"result": true, "role_mstone": 10,
        "order_mstone": 120, "orderIndx": 30003, "firstbuy": 0, "RewardEquip_pets": [],
        "spanBuyMstone_sum": 0})");
    EXPECT_FALSE(road.view->haveInformationBlock());
    EXPECT_EQ(road.player()->getRoleMStone(), 130);
    // The waiting screen gets the 120 stones of the order, not the new balance of 10 + 120 = 130.
    EXPECT_EQ(road.screen->got, "120");
}

TEST(ZyDataManagerStore, StoresBigPowerAndStoneProducts) {
    StoreRoad road(100);
    road.wait(ZyDataManager::kEventMaterialStore);
    road.data->requestGetMaterialStore();
    // Both stores share the same request field and differ by its number, sent as text: "1" for
    // materials and "2" for the common store.
    EXPECT_EQ(road.last().request["product_number"], "1");
    // The second product has nothing but its id and still has to be listed, so absent fields must
    // not drop an entry.
    road.reply("user.getStoreMaterial", R"({"result": true, "product_list": [
        {"product_id": 4, "product_mstone": 9, "pet_info": {"pet_conf_id": 3}, "product_num": 2},
        {"product_id": 5}]})");
    ASSERT_EQ(road.data->getMaterialStoreList()->count(), 2u);
    EXPECT_EQ(road.screen->got, "1");
    road.data->requestGetCommonStore();
    EXPECT_EQ(road.last().request["product_number"], "2");
    road.reply("user.getStoreCommon",
               R"({"result": true, "product_list": [{"product_id": 20001}]})");
    EXPECT_EQ(road.data->getCommonStoreList()->count(), 1u);

    // "allpets" null: the cards of "pet_info" go to the callback; ids from 20000 are skipped.
    road.wait(ZyDataManager::kEventBuyMaterial);
    // The product comes first and the store second; swapped arguments would still compile, which
    // is why both request fields are checked.
    road.data->requestBuyMaterialStore(4, 2);
    EXPECT_EQ(road.last().request["store_id"], "2");
    EXPECT_EQ(road.last().request["product_id"], "4");
    road.reply("user.buyMaterial", R"({"result": true, "allpets": null,
        "pet_info": {"a": {"pet_conf_id": 3}, "b": {"pet_conf_id": 20001}}})");
    auto* bought = dynamic_cast<engine::Array*>(road.screen->last.get());
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->count(), 1u);
    // "allpets" an array: the first pet leads all six teams; the others join the bag.
    const unsigned bag = road.player()->getPetsBag()->count();
    road.wait(ZyDataManager::kEventBuyMaterial);
    road.data->requestBuyMaterialStore(4, 2);
    road.reply("user.buyMaterial", R"({"result": true, "allpets": [
        {"pet_conf_id": 1, "pet_id": "91"}, {"pet_conf_id": 7, "pet_id": "92"},
        {"pet_conf_id": 20002, "pet_id": "93"}]})");
    EXPECT_EQ(road.screen->got, "none");
    // Of the three pets in the answer the one with 20002 is left out, so the bag grows by two.
    EXPECT_EQ(road.player()->getPetsBag()->count(), bag + 2);
    EXPECT_EQ(road.player()->getCurrentTeamIndex(), 0);
    for (int team = 0; team < ZyPlayerData::kTeams; ++team) {
        ZyPetData* leader = road.player()->getTeamPetByTeamNo(team, 0);
        ASSERT_NE(leader, nullptr) << team;
        EXPECT_EQ(leader->getPetConfId(), 1);
    }

    // Big power: the cost limit rises by the increase; the month card's free counter counts.
    road.data->requestDailyActInfo();
    road.reply("daily.verify", R"({"result": true, "big_power": {"increase": 15},
        "monthcard_conf": {"free_big_power_times": 2}})");
    // Puts the month card's end 1000 seconds after the current time, so the card is active and its
    // free use can be counted.
    road.player()->setMonthCardRemainTime(static_cast<int>(road.now() + 1000));
    road.player()->setMaxDeclineNum(50);
    road.wait(ZyDataManager::kEventBuyBigPower);
    road.data->requestBuyBigPower();
    road.reply("daily.buyBigPower", R"({"result": true, "role_mstone": 70,
        "bigPowerBuffer": {"deadline": 1767700000}})");
    EXPECT_EQ(road.player()->getMaxDeclineNum(), 65);
    EXPECT_TRUE(road.player()->getBigPowerState());
    EXPECT_EQ(road.player()->getBigPowerRemainTime(), 1767700000);
    EXPECT_EQ(road.player()->getRoleMStone(), 70);
    EXPECT_EQ(road.player()->getMonthCardBigPowerFree(), 1);
    EXPECT_EQ(road.screen->got, "1");
    road.data->requestBuyBigPower();
    // A refused purchase must not raise the limit a second time, which would make it 80.
    road.reply("daily.buyBigPower", R"({"result": false})");
    EXPECT_EQ(road.player()->getMaxDeclineNum(), 65);
    // An answer without the stones keeps the player's; an absurd increase stops at the int range.
    road.data->requestDailyActInfo();
    road.reply("daily.verify", R"({"result": true, "big_power": {"increase": 2147483647}})");
    road.data->requestBuyBigPower();
    // 65 + 2147483647 does not fit an int, so the limit stops at 2147483647. "role_mstone" is
    // absent, and the 70 stones stay.
    road.reply("daily.buyBigPower", R"({"result": true, "bigPowerBuffer": {"deadline": 5}})");
    EXPECT_EQ(road.player()->getRoleMStone(), 70);
    EXPECT_EQ(road.player()->getMaxDeclineNum(), 2147483647);

    // Stone products by index, equal indexes in answer order; only "time" and "platform" sent.
    road.data->requestGetStoneListType();
    // JsonCpp returns member names sorted, so the expected list is alphabetical whatever order the
    // fields were set in.
    const std::vector<std::string> names = road.last().request.getMemberNames();
    EXPECT_EQ(names, (std::vector<std::string>{"platform", "time"}));
    EXPECT_EQ(road.last().request["platform"], "QiHu");
    // "01" and "1" both read as index 1. JsonCpp walks the keys as text, where "01" comes before
    // "1", so price 11 precedes 10 in the sorted list. The null under "4" makes no product.
    road.reply("user.getStoneListType", R"({"result": true, "platform": {
        "3": {"price": 30, "num": 300, "desp": "c"}, "1": {"price": 10, "num": 100, "desp": "a"},
        "2": {"price": 20, "num": 200, "desp": "b"}, "01": {"price": 11, "num": 1}, "4": null}})");
    std::vector<double> prices;
    for (engine::Object* o : *road.data->getStoneList())
        prices.push_back(static_cast<ZyMStoneListData*>(o)->getPrice());
    EXPECT_EQ(prices, (std::vector<double>{11, 10, 20, 30}));
    // Position 2 counts from zero and comes after the two products of index 1, so it is the
    // product "2" with 200 stones.
    road.data->setQiHuStoneListData(
        static_cast<ZyMStoneListData*>(road.data->getStoneList()->objectAtIndex(2)));
    EXPECT_EQ(road.data->getQiHuStoneListData()->getNum(), 200);
}

TEST(ZyDataManagerStore, ACreditWithoutTheStonesBeforeAddsToThePlayers) {
    struct Case {
        const char* answer;
        int stones;
        int firstBuy;
    };
    // Without "role_mstone" the 60 stones are added to the player's own 7. In the second case
    // 2147483600 + 600 passes the int range and stops at 2147483647. A missing "firstbuy" leaves
    // the flag at 0.
    const Case cases[] = {
        {R"({"result": true, "order_mstone": 60})", 67, 0},
        {R"({"result": true, "role_mstone": 2147483600, "order_mstone": 600, "firstbuy": 1})",
         2147483647, 1},
    };
    for (const Case& c : cases) {
        // A new road for each case restores the 7 stones and lets the same order text be credited
        // again.
        StoreRoad road(7);
        road.data->thirdPartyPayCallback("u1-r1-30002", false);
        road.rig.advance(0.1);
        road.reply("booking.getOrderResult", c.answer);
        EXPECT_EQ(road.player()->getRoleMStone(), c.stones) << c.answer;
        EXPECT_EQ(road.player()->getIsFirstBuyMstone(), c.firstBuy) << c.answer;
    }
    // The month card's deadline stays when the answer leaves it out.
    StoreRoad road(7);
    road.player()->setMonthCardRemainTime(1767700000);
    // A month card order again, as 20001 at its end tells, so the handler does reach the code that
    // deals with the deadline. The stones are still credited: 7 + 300 = 307.
    road.data->thirdPartyPayCallback("u1-r1-20001", false);
    road.rig.advance(0.1);
    road.reply("booking.getOrderResult",
               R"({"result": true, "role_mstone": 7, "order_mstone": 300})");
    EXPECT_EQ(road.player()->getRoleMStone(), 307);
    EXPECT_EQ(road.player()->getMonthCardRemainTime(), 1767700000);
}

// The reward, sign-in and activity actions against the scripted transport.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "../../ScreenFixture.h"
#include "ActionRoad.h"
#include "Activity/ZyActivitySignInData.h"
#include "Global/Data/ZyActivityData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZySummonPetEffect.h"
#include "engine/platform/FileUtils.h"

using actionroad::Road;

namespace {
// Fixture for actions that put layers on the screen. The constructor makes a screen run before
// login(), so the summon effect, the card detail and the store dialog have a running layer to land
// on, and the tests look for them there through view.
struct RewardRoad : Road {
    ZyLayer* view = nullptr;
    RewardRoad() {
        testscreen::useDesignSize();
        SceneManager::sharedInstance()->pushLayer(testscreen::HookScreen::create());
        // One frame passes between the push and the lookup, so view is read from the scene manager
        // after the pushed screen has had its frame. Asking earlier could yield a layer other than
        // the one under test.
        rig.stepFrames(1);
        view = SceneManager::sharedInstance()->getCurrentRunningLayer();
        login();
    }
    ZyPlayerData* player() const { return data->getPlayerData(); }
    // Returns the first direct child of view whose dynamic type is T or derives from it, and null
    // when there is none. It doesn't search deeper, so a layer nested inside another child counts
    // as absent. The tests use the null result to prove that a layer has not appeared yet or has
    // gone.
    template <class T>
    T* childOf() const {
        for (engine::Object* child : *view->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
};
}  // namespace

// Sends one request per row and looks only at what went out; no row is answered. Field names are
// compared as whole sets, so a field too many fails just as a missing one does.
TEST(ZyDataManagerRewards, RequestsSendTheirFields) {
    RewardRoad road;
    // extra holds the fields a request carries beyond the common ones. intKey names one field that
    // must be a JSON integer, or is null when the row makes no claim about the type.
    struct Case {
        std::function<void(ZyDataManager*)> send;
        const char* action;
        std::set<std::string> extra;
        const char* intKey;
    };
    const Case cases[] = {
        {[](ZyDataManager* d) { d->requestActivityData(); },
         "map.getActivityData",
         {"version"},
         nullptr},
        {[](ZyDataManager* d) { d->requestGetActivityGiftData(20140324); },
         "activity.getActivityGift",
         {"activity_id"},
         nullptr},
        {[](ZyDataManager* d) { d->requestCheckCDKey("AB-12"); },
         "cdkey.checkWithSendGift",
         {"cdkey"},
         nullptr},
        {[](ZyDataManager* d) { d->requsetSignInData(); }, "signin.getSignInData", {}, nullptr},
        {[](ZyDataManager* d) { d->requsetSignInReward(); }, "signin.getSignInReward", {}, nullptr},
        {[](ZyDataManager* d) { d->requestOnlineRewards(3); },
         "reward.getOnlineReward",
         {"reward_idx"},
         "reward_idx"},
        {[](ZyDataManager* d) { d->requestDailyPowerRecoveryData(); },
         "daily.getRevertPowerData",
         {"get_daily_powerRecovery_number"},
         nullptr},
        {[](ZyDataManager* d) { d->requestDailyRevertPower(); },
         "daily.revertPower",
         {"dailyPowerRecovery"},
         "dailyPowerRecovery"},
    };
    for (const Case& c : cases) {
        c.send(road.data);
        const actionroad::Sent sent = road.last();
        EXPECT_EQ(sent.action, c.action);
        // These five fields are expected in every row of the table, and the row's own fields are
        // merged into them. With {"reward_idx"} as extra, the request must have exactly six
        // members.
        std::set<std::string> keys = {"time", "uid", "platform", "role_id", "token"};
        keys.insert(c.extra.begin(), c.extra.end());
        const std::vector<std::string> names = sent.request.getMemberNames();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), keys) << c.action;
        // The name check can't tell 3 from "3", so the type needs its own check:
        // requestOnlineRewards(3) has to send the number.
        if (c.intKey) {
            EXPECT_TRUE(sent.request[c.intKey].isInt()) << c.action;
        }
    }
    // The activity id goes in as an int but must leave as text. A Json::Value comparison takes the
    // type into account, so the number 20140324 would not equal "20140324" here.
    road.data->requestGetActivityGiftData(20140324);
    EXPECT_EQ(road.last().request["activity_id"], "20140324");
    road.data->requestDailyPowerRecoveryData();
    EXPECT_EQ(road.last().request["get_daily_powerRecovery_number"], "1");
}

// Seven entries go in and four activities come out, so three are dropped without failing the whole
// answer. The first entry has its type as the number 101 and the last has no type at all, while
// the others carry text.
TEST(ZyDataManagerRewards, ActivityTypesMustComeAsText) {
    RewardRoad road;
    road.wait(ZyDataManager::kEventActivityData);
    road.data->requestActivityData();
    road.reply("map.getActivityData", R"({"result": true, "map_info": [
        {"map_type": 101, "map_id": 1}, {"map_type": "0", "map_id": 2},
        {"map_type": "101", "map_id": 3}, {"map_type": "104", "map_id": 4},
        {"map_type": "108", "map_id": 5}, {"map_type": "3", "map_id": 6}, {"map_id": 7}]})");
    EXPECT_EQ(road.screen->got, "1");
    std::vector<std::string> kinds;
    // Turns the list into class names so that one comparison covers length, order and type. An
    // object of an unexpected class becomes "other" and fails the test instead of being skipped.
    for (engine::Object* o : *road.data->getActivityList())
        kinds.push_back(dynamic_cast<ZyActivityTimeData*>(o)   ? "time"
                        : dynamic_cast<ZyActivityListData*>(o) ? "list"
                        : dynamic_cast<ZyActivityJumpData*>(o) ? "jump"
                                                               : "other");
    EXPECT_EQ(kinds, (std::vector<std::string>{"time", "list", "jump", "time"}));
}

// Follows one gift id through its own path, with a card and two layers, then a different id
// through the general path that hands a bundle to the callback, and last the month card's dialog.
TEST(ZyDataManagerRewards, GiftsByActivity) {
    RewardRoad road;
    // The equipment gift: into the bag, counted, with its summon and then its detail.
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
    // The bag is measured before the request, so the later check for bag + 1 holds whatever
    // login() put in it.
    const unsigned bag = road.player()->getPetsBag()->count();
    road.wait(ZyDataManager::kEventActivityGift);
    road.data->getActivityEquip(nullptr);
    // The loading layer must be up while the request is pending and gone once the answer is in, so
    // both sides of the reply are checked.
    EXPECT_TRUE(road.view->haveLoadingLayer());
    road.reply("activity.getActivityGift", R"({"result": true, "activity_id": 20140326,
        "activity_equip": {"pet_conf_id": 10005, "pet_id": "e1"}})");
    EXPECT_FALSE(road.view->haveLoadingLayer());
    EXPECT_EQ(road.screen->got, "none");
    EXPECT_EQ(road.player()->getPetsBag()->count(), bag + 1);
    EXPECT_EQ(road.player()->getActivity_Equip(), 1);
    // The answer starts the summon effect at once, at z-order 100. The detail must not exist yet,
    // because it is due only after the effect has finished.
    ZySummonPetEffect* effect = road.childOf<ZySummonPetEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getZOrder(), 100);
    EXPECT_TRUE(effect->hasFirstStage());
    EXPECT_EQ(road.childOf<ZyPetInfoDetail>(), nullptr);
    // Runs the time forward until the effect is over. By then it must have left the view and the
    // detail, at z-order 99, must have taken its place, showing the card with the pet_conf_id from
    // the answer.
    road.rig.advance(10);
    EXPECT_EQ(road.childOf<ZySummonPetEffect>(), nullptr);
    ZyPetInfoDetail* detail = road.childOf<ZyPetInfoDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getZOrder(), 99);
    EXPECT_EQ(detail->getCard()->getPetConfId(), 10005);

    // Another gift: a bundle, with a card only from a single card object.
    struct Case {
        // gift is the raw JSON placed under gift_info, and cards is how many pets the bundle must
        // hold afterwards.
        const char* gift;
        unsigned cards;
    };
    // The amounts are the same in all three rows, so only pet_info decides the card count: an
    // object gives 1, a missing field 0, and an array 0 even though it contains a card. The first
    // row also sends mstone as the text "6", which must still read as 6.
    for (const Case& c : {Case{R"({"coin": 5, "mstone": "6", "help_point": 7,
                                   "pet_info": {"pet_conf_id": 3}})",
                               1},
                          Case{R"({"coin": 5, "mstone": 6, "help_point": 7})", 0},
                          Case{R"({"coin": 5, "mstone": 6, "help_point": 7,
                                   "pet_info": [{"pet_conf_id": 3}]})",
                               0}}) {
        // The callback is registered anew in each round, so a round does not depend on what the
        // previous answer did with it.
        road.wait(ZyDataManager::kEventActivityGift);
        road.data->requestGetActivityGiftData(777);
        road.reply("activity.getActivityGift",
                   std::string(R"({"result": true, "gift_info": )") + c.gift + "}");
        // The cast checks that the callback received a bundle and not some other object. The
        // answer's help_point comes out of it as the friend points.
        auto* bundle = dynamic_cast<ZyTreasureData*>(road.screen->last.get());
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->getCoin(), 5);
        EXPECT_EQ(bundle->getMStone(), 6);
        EXPECT_EQ(bundle->getFriendPoint(), 7);
        EXPECT_EQ(bundle->getPets()->count(), c.cards) << c.gift;
    }

    // The month card's daily stones without a card offer the store.
    road.data->getActivityMonth(nullptr);
    // This answer has result true together with an error_code equal to the activity id, and the
    // dialog must then be a direct child of view.
    road.reply("activity.getActivityGift",
               R"({"result": true, "activity_id": 20140601, "error_code": 20140601})");
    EXPECT_NE(road.childOf<ZyBattleMenuLayer>(), nullptr);
}

// A false result ends the wait but still updates the player for three known activity ids. The
// figures are new totals, not amounts to add: the stones go to 90 and then to 120, not to 210.
TEST(ZyDataManagerRewards, RefusedGiftsStillCreditThePlayer) {
    RewardRoad road;
    road.wait(ZyDataManager::kEventActivityGift);
    road.data->getActivityHelpPoint(nullptr);
    road.reply("activity.getActivityGift", R"({"result": false, "activity_id": 20140324,
        "role_help_point": 250})");
    // The callback is dropped by the refusal, so the screen isn't told, yet the help points and
    // their activity count below must have changed.
    EXPECT_FALSE(road.data->hasCallback(ZyDataManager::kEventActivityGift));
    EXPECT_EQ(road.player()->getRoleHelpPoint(), 250);
    EXPECT_EQ(road.player()->getActivity_HelpPoint(), 1);
    road.data->getActivityMStone(nullptr);
    // The id is text here and a number in the answers around it; both forms must be recognised.
    road.reply("activity.getActivityGift",
               R"({"result": false, "activity_id": "20140325", "role_mstone": 90})");
    EXPECT_EQ(road.player()->getRoleMStone(), 90);
    EXPECT_EQ(road.player()->getActivity_Mstone(), 1);
    road.data->getActivityMonth(nullptr);
    road.reply("activity.getActivityGift",
               R"({"result": false, "activity_id": 20140601, "role_mstone": 120})");
    EXPECT_EQ(road.player()->getRoleMStone(), 120);
    EXPECT_EQ(road.player()->getMonthCardMstoneDaily(), 1);
    // Another id changes nothing.
    road.data->requestGetActivityGiftData(5);
    road.reply("activity.getActivityGift",
               R"({"result": false, "activity_id": 5, "role_mstone": 1})");
    // The answer offers a total of 1, but id 5 is not one of the three, so the 120 from the month
    // card stays.
    EXPECT_EQ(road.player()->getRoleMStone(), 120);
}

// Runs the remaining reward actions in one login. The first three hand an object to the callback,
// while the online reward and the stamina answers are checked on the player and the manager.
TEST(ZyDataManagerRewards, CodesSignInOnlineRewardsAndDailyStamina) {
    RewardRoad road;
    road.wait(ZyDataManager::kEventGiftCode);
    road.data->requestCheckCDKey("AB-12");
    road.reply("cdkey.checkWithSendGift",
               R"({"result": true, "rewards": {"coin": 10, "mstone": 2, "helppoint": 3}})");
    auto* code = dynamic_cast<ZyCDKeyRewardData*>(road.screen->last.get());
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getCoin(), 10);

    road.wait(ZyDataManager::kEventSignInData);
    road.data->requsetSignInData();
    // The days are keyed by number and arrive with "2" before "1". Index 0 must still be day 1
    // with its 5 stones, so the order follows the keys and not the text. The count of 4 is
    // separate from the two listed days.
    road.reply("signin.getSignInData", R"({"result": true, "count": 4, "SignInConf": {
        "2": {"Reward_Type": "Coins", "Num": 500}, "1": {"Reward_Type": "M_Stone", "Num": 5}}})");
    auto* calendar = dynamic_cast<ZyActivitySignInDataList*>(road.screen->last.get());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->getTotalSignInDay(), 4);
    ASSERT_EQ(calendar->getSignIndataList()->count(), 2u);
    EXPECT_EQ(static_cast<ZyActivitySignInData*>(calendar->getSignIndataList()->objectAtIndex(0))
                  ->getSignInRewardMStoneNum(),
              5);

    road.wait(ZyDataManager::kEventSignInReward);
    road.data->requsetSignInReward();
    road.reply("signin.getSignInReward", R"({"result": true, "RewardType": "PetCard",
        "RewardPet": [{"pet_conf_id": 3, "pet_level": 9}]})");
    auto* reward = dynamic_cast<ZyActivitySignInData*>(road.screen->last.get());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getSignInRewardType(), kZySignInRewardPetCard);
    ASSERT_EQ(reward->getPets()->count(), 1u);
    // The answer gives the card level 9, but the card handed out must be at level 1.
    EXPECT_EQ(static_cast<ZyCardData*>(reward->getPets()->objectAtIndex(0))->getPetLevel(), 1);

    // Both cards of the online reward go into the bag, hence bag + 2 below, while the three role
    // figures replace the player's totals. role_coin is read back through getRoleGil().
    const unsigned bag = road.player()->getPetsBag()->count();
    road.wait(ZyDataManager::kEventOnlineReward);
    road.data->requestOnlineRewards(1);
    road.reply("reward.getOnlineReward", R"({"result": true, "role_coin": 900, "role_mstone": 8,
        "role_help_point": 40, "RewardPet": [{"pet_conf_id": 3}, {"pet_conf_id": 4}]})");
    EXPECT_EQ(road.screen->got, "none");
    EXPECT_EQ(road.player()->getRoleGil(), 900);
    EXPECT_EQ(road.player()->getRoleMStone(), 8);
    EXPECT_EQ(road.player()->getRoleHelpPoint(), 40);
    EXPECT_EQ(road.player()->getPetsBag()->count(), bag + 2);

    // The daily free stamina.
    road.data->requestDailyPowerRecoveryData();
    // The number arrives as the text "2", is kept by the manager as an int, and goes back as an
    // int in the next daily.revertPower request. The two actions therefore depend on this order.
    road.reply("daily.getRevertPowerData",
               R"({"result": true, "get_daily_powerRecovery_number": "2"})");
    EXPECT_EQ(road.data->getDailyPowerRecovery(), 2);
    road.data->requestDailyRevertPower();
    EXPECT_EQ(road.last().request["dailyPowerRecovery"].asInt(), 2);
    // The maximum is set well above the 120 in the answer, so the check doesn't depend on the
    // maximum that login() left.
    road.player()->setRolePowerMax(200);
    road.reply("daily.revertPower", R"({"result": true, "role_power": 120})");
    EXPECT_EQ(road.player()->getRolePower(), 120);
    // Any answer sets the number back to 0 first: an unreadable one (which still opens the
    // dialog) and a refusal alike, so no stale number goes back to the server.
    for (const char* answer : {"not json", R"({"result": false})"}) {
        // Each round first brings the number back to 2, so the 0 found later must come from the
        // answer under test and not from an earlier round.
        road.data->requestDailyPowerRecoveryData();
        road.reply("daily.getRevertPowerData",
                   R"({"result": true, "get_daily_powerRecovery_number": "2"})");
        ASSERT_EQ(road.data->getDailyPowerRecovery(), 2);
        road.data->requestDailyPowerRecoveryData();
        road.reply("daily.getRevertPowerData", answer);
        EXPECT_EQ(road.data->getDailyPowerRecovery(), 0) << answer;
        // The first character tells the two answers apart: "not json" starts with n and must open
        // the dialog, the refusal starts with a brace and must not.
        EXPECT_EQ(road.data->isNetWorkErrorDialogShown(), answer[0] == 'n') << answer;
        // The dialog is dismissed before the next round, which expects none to be shown.
        road.data->defaultCancalAction(nullptr);
        road.data->requestDailyRevertPower();
        EXPECT_EQ(road.last().request["dailyPowerRecovery"].asInt(), 0) << answer;
        road.reply("daily.revertPower", R"({"result": true})");
    }
}

// Covers answers that leave figures out. A missing figure must keep the player's value and not be
// read as 0.
TEST(ZyDataManagerRewards, AnswersWithoutTheirFiguresKeepThePlayers) {
    RewardRoad road;
    ZyPlayerData* player = road.player();
    // Three different starting values, so a figure written to the wrong place would show up.
    player->setRoleGil(500);
    player->setRoleMStone(40);
    player->setRoleHelpPoint(70);
    // Refused gifts whose answer carries no new figure.
    for (int id : {20140324, 20140325, 20140601}) {
        road.data->requestGetActivityGiftData(id);
        road.reply("activity.getActivityGift",
                   R"({"result": false, "activity_id": )" + std::to_string(id) + "}");
    }
    // The activity counts rise even without new figures. The stone count is 1 and not 2, because
    // the month card's id doesn't count towards it.
    EXPECT_EQ(player->getRoleHelpPoint(), 70);
    EXPECT_EQ(player->getRoleMStone(), 40);
    EXPECT_EQ(player->getActivity_HelpPoint(), 1);
    EXPECT_EQ(player->getActivity_Mstone(), 1);
    // A count from the server at the top of the range stays there.
    player->setActivity_Mstone(2147483647);
    // One more gift would take the count past the largest int, where signed overflow is undefined,
    // so it must stay at 2147483647.
    road.data->requestGetActivityGiftData(20140325);
    road.reply("activity.getActivityGift", R"({"result": false, "activity_id": 20140325})");
    EXPECT_EQ(player->getActivity_Mstone(), 2147483647);
    // An online reward carrying only its coins.
    road.wait(ZyDataManager::kEventOnlineReward);
    road.data->requestOnlineRewards(1);
    road.reply("reward.getOnlineReward", R"({"result": true, "role_coin": 650})");
    EXPECT_EQ(road.screen->got, "none");
    // Only the coins move, from 500 to 650. The stones and help points keep their 40 and 70, and
    // the missing card list must not upset the answer.
    EXPECT_EQ(player->getRoleGil(), 650);
    EXPECT_EQ(player->getRoleMStone(), 40);
    EXPECT_EQ(player->getRoleHelpPoint(), 70);
}

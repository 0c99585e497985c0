// The social, mail, notice, store, payment, reward and sign-in actions against the bundled game
// server on loopback, over the real transport: every action answered, the poll included.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../../RecordingPort.h"
#include "../../ServerRoad.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/Utils/CommonFunctions.h"
#include "Mail/ZyMailHelper.h"
#include "engine/network/HttpClient.h"
#include "engine/test/Rig.h"

namespace {

// Everything a test here needs, built afresh by each test. The loopback is constructed from the
// rig, and members are initialised in declaration order, so rig has to stay above loop.
struct SocialRoad {
    engine::test::Rig rig;
    testport::RecordingPort port;
    serverroad::Loopback loop{rig};

    // The daily configuration is asked for before the login, and both have finished when the
    // constructor returns. The checks are EXPECT, because ASSERT returns from the function it
    // stands in and cannot be used in a constructor. A failed login is therefore reported, but the
    // test body still runs.
    SocialRoad() {
        EXPECT_TRUE(
            loop.ask(ZyDataManager::kEventDailyConf, [] { data()->requestDailyActInfo(); }));
        EXPECT_TRUE(loop.logIn());
    }
    // Static, so the lambda in the constructor can call it without capturing this.
    static ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
    static ZyPlayerData* player() { return data()->getPlayerData(); }
};
}  // namespace

// The first half waits for state that arrives by itself as the rig's clock moves; the second half
// sends requests one at a time. The friend list, the applications and the search results are all
// read through the same getSocialList(), so a count is meaningful only straight after the request
// that filled it.
TEST(ZySocialRoad, FriendsMailAndTheNoticePoll) {
    SocialRoad road;
    ZyDataManager* data = road.data();
    // The poll's three actions reach the server and are answered without a refusal.
    ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
    // The two applications counted here are the starting point for the later check that accepting
    // one leaves one.
    ASSERT_TRUE(road.rig.stepUntil([&] { return data->getFriendApplyCount() == 2; }, 2000, 10.0));
    // Time is moved on by 10.5 before waiting for the next kind of news: applications first, then
    // notices, then mail.
    road.rig.advance(10.5);
    ASSERT_TRUE(road.rig.stepUntil([&] { return !data->getNoticeData()->getNotices().empty(); },
                                   2000, 10.0));
    road.rig.advance(10.5);
    ASSERT_TRUE(road.rig.stepUntil(
        [&] { return ZyMailHelper::sharedInstance()->initNewMailCounts() == 3; }, 2000, 10.0));

    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventFriendList, [&] { data->requestFriendList(); }));
    // Fatal on a wrong count, because the next statement reads the entry at index 0.
    ASSERT_EQ(data->getSocialList()->count(), 2u);
    // The friend comes with the leader pet the lists and the helper choice show.
    ZyPetData* leader = data->getSocialList()->objectAtIndexAs<ZyFriendData>(0)->getLeaderPet();
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->getPetConfId(), 157);
    EXPECT_EQ(leader->getPetLevel(), 12);
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventFriendApply, [&] { data->requestFriendApply(); }));
    // Accepting 20003 has to change two things: the entry leaves the shown list, and the apply
    // count set by the poll drops from 2 to 1.
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventProcessFriendRequest,
                              [&] { data->acceptOrIgnoreFriendRequest("20003", 1); }));
    EXPECT_EQ(data->getSocialList()->count(), 1u);
    EXPECT_EQ(data->getFriendApplyCount(), 1);
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventRecommendFriend,
                              [&] { data->requestRecommendFriend(); }));
    // requestAddFriend takes a pointer to the id, so the string is a named local that outlives the
    // request.
    const std::string id = "20004";
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventAddFriend, [&] { data->requestAddFriend(&id); }));
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventSearchID, [&] { data->requestSearchID("20002"); }));
    // The search result replaces what the list showed before; one entry means the results were not
    // appended to older ones.
    EXPECT_EQ(data->getSocialList()->count(), 1u);
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventSearchRole,
                              [&] { data->requestSearchRole("1", "Esk"); }));
    EXPECT_EQ(data->getSocialList()->count(), 1u);
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventDeleteFriend,
                              [&] { data->deleteFriendRequest("20002"); }));
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventReceiveMail, [&] { data->requestReceiveMails(2); }));
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventDeleteMail, [&] { data->getMailDeleteRequest(1, 0); }));
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventMailBox, [&] { data->requestMailBox(); }));
    // Comparing with an empty vector, rather than testing empty(), makes a failure print the alert
    // texts. It covers the whole test, so a refusal of an earlier request that raised an alert
    // shows up here.
    EXPECT_EQ(road.port.alerts, std::vector<std::string>{});
    EXPECT_FALSE(data->isNetWorkErrorDialogShown());
}

// Purchases come first, then an order that has to be asked about repeatedly, then a charge that is
// paid late. Balances are read again before each payment, so that each gain is measured by itself.
TEST(ZySocialRoad, StoresAndAPaymentConfirmedAfterTwoRefusals) {
    SocialRoad road;
    ZyDataManager* data = road.data();
    ZyPlayerData* player = road.player();
    // The balance before anything is bought. The last check compares against it: the two payments
    // bring 330 + 60 = 390 stones, which must outweigh what the purchases took.
    const int stones = player->getRoleMStone();
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventExtendBag, [&] { data->requestExtendPackage(); }));
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventExtendFriend, [&] { data->requestExtendFriend(); }));
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventMaterialStore,
                              [&] { data->requestGetMaterialStore(); }));
    EXPECT_EQ(data->getMaterialStoreList()->count(), 1u);
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventCommonStore, [&] { data->requestGetCommonStore(); }));
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventBuyMaterial,
                              [&] { data->requestBuyMaterialStore(1, 1); }));
    // The screen keeps the object delivered with the last event. The cast gives null for another
    // type, so the next check proves that an array came before it is counted.
    auto* bought = dynamic_cast<engine::Array*>(road.loop.screen->last.get());
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->count(), 1u);
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventBuyBigPower, [&] { data->requestBuyBigPower(); }));
    EXPECT_TRUE(player->getBigPowerState());
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventStoneListType,
                              [&] { data->requestGetStoneListType(); }));
    ASSERT_EQ(data->getStoneList()->count(), 4u);

    // The server refuses the order twice before it confirms it; the stones come once.
    const int before = player->getRoleMStone();
    // The balance was read after the purchases, so the difference checked below belongs to this
    // order alone.
    data->thirdPartyPayCallback("10001-u-2", false);
    // Each round lets the traffic finish and then moves the clock on 1.6 to bring up the next
    // query. The loop ends as soon as the balance changes. The limit of 20 rounds makes an order
    // that is never confirmed fail the checks below instead of hanging the test.
    for (int i = 0; i < 20 && player->getRoleMStone() == before; ++i) {
        road.loop.settle();
        road.rig.advance(1.6);
    }
    // Lets anything still under way finish before the requests are counted.
    road.loop.settle();
    // Two refusals and one confirmation make three queries.
    EXPECT_EQ(road.loop.seen("booking.getOrderResult"), 3u);
    EXPECT_EQ(player->getRoleMStone(), before + 330);
    EXPECT_EQ(player->getIsFirstBuyMstone(), 1);
    // The world gives this product two promotion cards, to be summoned after the reward list.
    ASSERT_NE(data->getPendingRewardBundle(), nullptr);
    EXPECT_EQ(data->getPendingRewardBundle()->getPets()->count(), 2u);
    EXPECT_EQ(data->getPendingRewardBundle()->getPromotionSum(), 2);
    // A further 5 units of time is longer than three rounds of the loop (3 x 1.6 = 4.8). The count
    // staying at 3 shows that the queries stop once the order is confirmed.
    road.rig.advance(5);
    EXPECT_EQ(road.loop.seen("booking.getOrderResult"), 3u);

    // The charge status: not paid once, then paid 10 s later.
    const int charged = player->getRoleMStone();
    // The number of events the screen has received so far. Waiting, requesting and settling are
    // separate steps here, so the count can be read between the unpaid answer and the paid one.
    const int answered = road.loop.screen->calls;
    road.loop.wait(ZyDataManager::kEventChargeStatus);
    data->requestChargeStatus();
    road.loop.settle();
    // The unpaid answer must not reach the screen.
    EXPECT_EQ(road.loop.screen->calls, answered);
    // Just past the 10 s delay, so the second query has gone out.
    road.rig.advance(10.5);
    road.loop.settle();
    EXPECT_EQ(road.loop.screen->calls, answered + 1);
    EXPECT_EQ(player->getRoleMStone(), charged + 60);
    EXPECT_EQ(road.loop.seen("booking.getChargeStatus"), 2u);
    EXPECT_GT(player->getRoleMStone(), stones);
}

// Rewards are claimed one after another on the same account, so the later totals include the
// earlier gifts and the order of the requests matters.
TEST(ZySocialRoad, RewardsSignInAndActivities) {
    SocialRoad road;
    ZyDataManager* data = road.data();
    ZyPlayerData* player = road.player();
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventActivityData, [&] { data->requestActivityData(); }));
    EXPECT_EQ(data->getActivityList()->count(), 5u);
    // Counted before the gift, so the check does not depend on how many pets and equipment the
    // account starts with.
    const unsigned bag = player->getPetsBag()->count();
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventActivityGift, [&] {
        data->requestGetActivityGiftData(ZyDataManager::kActivityEquip);
    }));
    EXPECT_EQ(player->getPetsBag()->count(), bag + 1);
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventActivityGift,
                              [&] { data->requestGetActivityGiftData(4242); }));
    // The answer is recognised by its type: the cast is null if something other than treasure data
    // was delivered.
    EXPECT_NE(dynamic_cast<ZyTreasureData*>(road.loop.screen->last.get()), nullptr);
    // The help-point gift is answered with the new figures on a refusal: the server's, which
    // hold the gift just taken.
    const int helpPoints =
        road.loop.server.player("10001")["user_role_info"]["role_help_point"].asInt();
    // This wait is on the player's own flag instead of a screen event. The base figure was read
    // from the server's record before the request, so the 20 points come from this gift.
    data->getActivityHelpPoint(nullptr);
    ASSERT_TRUE(
        road.rig.stepUntil([&] { return player->getActivity_HelpPoint() == 1; }, 2000, 10.0));
    EXPECT_EQ(player->getRoleHelpPoint(), helpPoints + 20);

    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventGiftCode,
                              [&] { data->requestCheckCDKey("SPRING2026"); }));
    auto* code = dynamic_cast<ZyCDKeyRewardData*>(road.loop.screen->last.get());
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getCoin(), 2000);
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventSignInData, [&] { data->requsetSignInData(); }));
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventSignInReward, [&] { data->requsetSignInReward(); }));
    // The gil total checked next is cumulative: 8300 less the 1000 and the 2000 leaves 5300 for
    // the starting balance and the other rewards.
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventOnlineReward, [&] { data->requestOnlineRewards(1); }));
    // The server credited the gift (1000) and the code (2000) as well as the online reward.
    EXPECT_EQ(player->getRoleGil(), 8300);
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventDailyPowerData,
                              [&] { data->requestDailyPowerRecoveryData(); }));
    EXPECT_EQ(data->getDailyPowerRecovery(), 1);
    ASSERT_TRUE(
        road.loop.ask(ZyDataManager::kEventDailyPower, [&] { data->requestDailyRevertPower(); }));
    EXPECT_EQ(player->getRolePower(), 60);
}

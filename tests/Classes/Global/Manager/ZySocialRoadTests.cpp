// The social, mail, notice, store, payment, reward and sign-in actions against the bundled game
// server on loopback, over the real transport: every action answered, the poll included.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../../RecordingPort.h"
#include "ActionRoad.h"
#include "DevServer.h"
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
using actionroad::Screen;

struct SocialRoad {
    engine::test::Rig rig;
    testport::RecordingPort port;
    devserver::DevServer server{devserver::DevServer::Options{RUNEDASH_DEVSERVER_WORLD}};
    engine::RefPtr<Screen> screen = new Screen();

    SocialRoad() {
        screen->release();
        std::string error;
        EXPECT_TRUE(server.start(&error)) << error;
        rig.useCurlTransport();
        data()->setServerIP("127.0.0.1:" + std::to_string(server.port()));
        EXPECT_TRUE(ask(ZyDataManager::kEventGameInit, [] { data()->requestGameInitInfo(); }));
        EXPECT_TRUE(ask(ZyDataManager::kEventDailyConf, [] { data()->requestDailyActInfo(); }));
        engine::RefPtr<engine::String> pwd = encodePwd("starter-pass", "starter");
        EXPECT_TRUE(ask(ZyDataManager::kEventLogin,
                        [&] { data()->requestUserInfoData(1, "starter", pwd->getString(), 0); }));
        EXPECT_TRUE(rig.stepUntil([] { return data()->getPlayerData() != nullptr; }, 2000, 10.0));
    }
    ~SocialRoad() {
        data()->forgetTarget(screen);
        data()->clearRepeatActionAndSchedule();
        engine::HttpClient::purge();
        server.stop();
    }
    static ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
    static ZyPlayerData* player() { return data()->getPlayerData(); }
    bool ask(int caller, const std::function<void()>& send) {
        const int before = screen->calls;
        data()->setHttpRequetEventCallBack(
            screen, engine::selector<engine::ObjectSelector>(&Screen::onAnswer), caller);
        send();
        return rig.stepUntil([&] { return screen->calls > before; }, 2000, 10.0);
    }
    void wait(int caller) {
        data()->setHttpRequetEventCallBack(
            screen, engine::selector<engine::ObjectSelector>(&Screen::onAnswer), caller);
    }
    // Lets the answers on their way land: frames that each wait briefly for one to arrive.
    void settle() {
        for (int i = 0; i < 20; ++i) rig.stepUntil([] { return false; }, 3, 0.05);
    }
    size_t seen(const std::string& action) const {
        const std::vector<std::string> all = server.actionsSeen();
        return static_cast<size_t>(std::count(all.begin(), all.end(), action));
    }
};
}  // namespace

TEST(ZySocialRoad, FriendsMailAndTheNoticePoll) {
    SocialRoad road;
    ZyDataManager* data = road.data();
    // The poll's three actions reach the server and are answered without a refusal.
    ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
    ASSERT_TRUE(road.rig.stepUntil([&] { return data->getFriendApplyCount() == 2; }, 2000, 10.0));
    road.rig.advance(10.5);
    ASSERT_TRUE(road.rig.stepUntil([&] { return !data->getNoticeData()->getNotices().empty(); },
                                   2000, 10.0));
    road.rig.advance(10.5);
    ASSERT_TRUE(road.rig.stepUntil(
        [&] { return ZyMailHelper::sharedInstance()->initNewMailCounts() == 3; }, 2000, 10.0));

    ASSERT_TRUE(road.ask(ZyDataManager::kEventFriendList, [&] { data->requestFriendList(); }));
    ASSERT_EQ(data->getSocialList()->count(), 2u);
    // The friend comes with the leader pet the lists and the helper choice show.
    ZyPetData* leader = data->getSocialList()->objectAtIndexAs<ZyFriendData>(0)->getLeaderPet();
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->getPetConfId(), 157);
    EXPECT_EQ(leader->getPetLevel(), 12);
    ASSERT_TRUE(road.ask(ZyDataManager::kEventFriendApply, [&] { data->requestFriendApply(); }));
    ASSERT_TRUE(road.ask(ZyDataManager::kEventProcessFriendRequest,
                         [&] { data->acceptOrIgnoreFriendRequest("20003", 1); }));
    EXPECT_EQ(data->getSocialList()->count(), 1u);
    EXPECT_EQ(data->getFriendApplyCount(), 1);
    ASSERT_TRUE(
        road.ask(ZyDataManager::kEventRecommendFriend, [&] { data->requestRecommendFriend(); }));
    const std::string id = "20004";
    ASSERT_TRUE(road.ask(ZyDataManager::kEventAddFriend, [&] { data->requestAddFriend(&id); }));
    ASSERT_TRUE(road.ask(ZyDataManager::kEventSearchID, [&] { data->requestSearchID("20002"); }));
    EXPECT_EQ(data->getSocialList()->count(), 1u);
    ASSERT_TRUE(
        road.ask(ZyDataManager::kEventSearchRole, [&] { data->requestSearchRole("1", "Esk"); }));
    EXPECT_EQ(data->getSocialList()->count(), 1u);
    ASSERT_TRUE(
        road.ask(ZyDataManager::kEventDeleteFriend, [&] { data->deleteFriendRequest("20002"); }));
    ASSERT_TRUE(road.ask(ZyDataManager::kEventReceiveMail, [&] { data->requestReceiveMails(2); }));
    ASSERT_TRUE(
        road.ask(ZyDataManager::kEventDeleteMail, [&] { data->getMailDeleteRequest(1, 0); }));
    ASSERT_TRUE(road.ask(ZyDataManager::kEventMailBox, [&] { data->requestMailBox(); }));
    EXPECT_EQ(road.port.alerts, std::vector<std::string>{});
    EXPECT_FALSE(data->isNetWorkErrorDialogShown());
}

TEST(ZySocialRoad, StoresAndAPaymentConfirmedAfterTwoRefusals) {
    SocialRoad road;
    ZyDataManager* data = road.data();
    ZyPlayerData* player = road.player();
    const int stones = player->getRoleMStone();
    ASSERT_TRUE(road.ask(ZyDataManager::kEventExtendBag, [&] { data->requestExtendPackage(); }));
    ASSERT_TRUE(road.ask(ZyDataManager::kEventExtendFriend, [&] { data->requestExtendFriend(); }));
    ASSERT_TRUE(
        road.ask(ZyDataManager::kEventMaterialStore, [&] { data->requestGetMaterialStore(); }));
    EXPECT_EQ(data->getMaterialStoreList()->count(), 1u);
    ASSERT_TRUE(road.ask(ZyDataManager::kEventCommonStore, [&] { data->requestGetCommonStore(); }));
    ASSERT_TRUE(
        road.ask(ZyDataManager::kEventBuyMaterial, [&] { data->requestBuyMaterialStore(1, 1); }));
    auto* bought = dynamic_cast<engine::Array*>(road.screen->last.get());
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->count(), 1u);
    ASSERT_TRUE(road.ask(ZyDataManager::kEventBuyBigPower, [&] { data->requestBuyBigPower(); }));
    EXPECT_TRUE(player->getBigPowerState());
    ASSERT_TRUE(
        road.ask(ZyDataManager::kEventStoneListType, [&] { data->requestGetStoneListType(); }));
    ASSERT_EQ(data->getStoneList()->count(), 4u);

    // The server refuses the order twice before it confirms it; the stones come once.
    const int before = player->getRoleMStone();
    data->thirdPartyPayCallback("10001-u-2", false);
    for (int i = 0; i < 20 && player->getRoleMStone() == before; ++i) {
        road.settle();
        road.rig.advance(1.6);
    }
    road.settle();
    EXPECT_EQ(road.seen("booking.getOrderResult"), 3u);
    EXPECT_EQ(player->getRoleMStone(), before + 330);
    EXPECT_EQ(player->getIsFirstBuyMstone(), 1);
    // The world gives this product two promotion cards, to be summoned after the reward list.
    ASSERT_NE(data->getPendingRewardBundle(), nullptr);
    EXPECT_EQ(data->getPendingRewardBundle()->getPets()->count(), 2u);
    EXPECT_EQ(data->getPendingRewardBundle()->getPromotionSum(), 2);
    road.rig.advance(5);
    EXPECT_EQ(road.seen("booking.getOrderResult"), 3u);

    // The charge status: not paid once, then paid 10 s later.
    const int charged = player->getRoleMStone();
    const int answered = road.screen->calls;
    road.wait(ZyDataManager::kEventChargeStatus);
    data->requestChargeStatus();
    road.settle();
    EXPECT_EQ(road.screen->calls, answered);
    road.rig.advance(10.5);
    road.settle();
    EXPECT_EQ(road.screen->calls, answered + 1);
    EXPECT_EQ(player->getRoleMStone(), charged + 60);
    EXPECT_EQ(road.seen("booking.getChargeStatus"), 2u);
    EXPECT_GT(player->getRoleMStone(), stones);
}

TEST(ZySocialRoad, RewardsSignInAndActivities) {
    SocialRoad road;
    ZyDataManager* data = road.data();
    ZyPlayerData* player = road.player();
    ASSERT_TRUE(road.ask(ZyDataManager::kEventActivityData, [&] { data->requestActivityData(); }));
    EXPECT_EQ(data->getActivityList()->count(), 3u);
    const unsigned bag = player->getPetsBag()->count();
    ASSERT_TRUE(road.ask(ZyDataManager::kEventActivityGift,
                         [&] { data->requestGetActivityGiftData(ZyDataManager::kActivityEquip); }));
    EXPECT_EQ(player->getPetsBag()->count(), bag + 1);
    ASSERT_TRUE(road.ask(ZyDataManager::kEventActivityGift,
                         [&] { data->requestGetActivityGiftData(4242); }));
    EXPECT_NE(dynamic_cast<ZyTreasureData*>(road.screen->last.get()), nullptr);
    // The help-point gift is answered with the new figures on a refusal.
    const int helpPoints = player->getRoleHelpPoint();
    data->getActivityHelpPoint(nullptr);
    ASSERT_TRUE(
        road.rig.stepUntil([&] { return player->getActivity_HelpPoint() == 1; }, 2000, 10.0));
    EXPECT_EQ(player->getRoleHelpPoint(), helpPoints + 20);

    ASSERT_TRUE(
        road.ask(ZyDataManager::kEventGiftCode, [&] { data->requestCheckCDKey("SPRING2026"); }));
    auto* code = dynamic_cast<ZyCDKeyRewardData*>(road.screen->last.get());
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getCoin(), 2000);
    ASSERT_TRUE(road.ask(ZyDataManager::kEventSignInData, [&] { data->requsetSignInData(); }));
    ASSERT_TRUE(road.ask(ZyDataManager::kEventSignInReward, [&] { data->requsetSignInReward(); }));
    ASSERT_TRUE(
        road.ask(ZyDataManager::kEventOnlineReward, [&] { data->requestOnlineRewards(1); }));
    EXPECT_EQ(player->getRoleGil(), 5300);
    ASSERT_TRUE(road.ask(ZyDataManager::kEventDailyPowerData,
                         [&] { data->requestDailyPowerRecoveryData(); }));
    EXPECT_EQ(data->getDailyPowerRecovery(), 1);
    ASSERT_TRUE(
        road.ask(ZyDataManager::kEventDailyPower, [&] { data->requestDailyRevertPower(); }));
    EXPECT_EQ(player->getRolePower(), 60);
}

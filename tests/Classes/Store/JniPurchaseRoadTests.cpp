// A purchase on real peers: the bundled server on loopback and the desktop activity on a real
// JVM, whose payment finishes from its own thread through the native method. From a lacking
// offer to the shop, a product and the month card through the channel's payment, the polls the
// server refuses twice, the credit, and the reward list's button running the offer once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../DesktopFixture.h"
#include "../Entry/LoginFixture.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyUserInfoData.h"
#include "Global/UI/ZyNavigationController.h"
#include "Store/ZyMStoneList.h"
#include "Store/ZyMStoneListData.h"
#include "Store/ZyMStoneStore.h"
#include "Store/ZyStore.h"
#include "StoreFixture.h"
#include "engine/platform/Clock.h"
#include "engine/sprites/SpriteFrameCache.h"

using desktoptest::takeCalls;
using teststore::buttonCaptioned;
using teststore::dialogShowing;

namespace {

double seconds() { return static_cast<double>(engine::Clock::getInstance()->nowNanos()) / 1e9; }

// Logged in through the channel on the bundled server, with the desktop activity's natives
// bound and its payment answering.
struct PurchaseRun : logintest::LoginRun {
    desktoptest::DesktopActivity activity{rig, {{"payResult", "{\"error_code\":\"0\"}"}}};
    PurchaseRun() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zysecondborderUI.plist");
        data()->requestGameInitInfo();
        EXPECT_TRUE(run([] { return !data()->getLoginToken().empty(); }));
        data()->requestDailyActInfo();
        data()->thirdPartyQiHuLogin("desktop-starter");
        EXPECT_TRUE(run([] { return data()->getPlayerData() != nullptr; }));
        teststore::loadNamingDisplayStrings();
        SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
        rig.stepFrames(1);
    }
    ZyPlayerData* player() const { return data()->getPlayerData(); }
    size_t served(const std::string& action) const {
        size_t n = 0;
        for (const devserver::ServedRequest& s : server.served()) n += s.action == action;
        return n;
    }
    void tap(ZyButton* button) {
        ASSERT_NE(button, nullptr);
        rig.tap(engine::test::Rig::centerOf(button->getCurrentImage()));
        rig.stepFrames(1);
    }
    void press(const std::string& text, const std::string& caption) {
        ZyBattleMenuLayer* dialog = dialogShowing(text);
        ASSERT_NE(dialog, nullptr)
            << text << ": " << testing::PrintToString(teststore::dialogTexts());
        rig.advance(0.3);
        tap(buttonCaptioned(dialog, caption));
    }
    // Waits for the order's polls to end in its credit; the virtual times at which the payment
    // was reported finished and each poll reached the server.
    std::vector<double> awaitCredit(const std::function<bool()>& credited) {
        std::vector<double> times;
        size_t polls = served("booking.getOrderResult");
        const std::string reported = "thirdPartyPayCallback(";
        bool seen = false;
        EXPECT_TRUE(run(
            [&] {
                if (!seen)
                    for (const std::string& call : data()->askedCalls())
                        if (call.rfind(reported, 0) == 0 &&
                            call.find(",false)") != std::string::npos)
                            seen = true;
                if (seen && times.empty()) times.push_back(seconds());
                const size_t now = served("booking.getOrderResult");
                for (; polls < now; ++polls) times.push_back(seconds());
                return credited();
            },
            2000));
        return times;
    }
};

}  // namespace

TEST(JniPurchaseRoad, AProductAndTheMonthCardThroughTheChannelsPayment) {
    PurchaseRun run;
    ZyPlayerData* player = run.player();
    ZyUserInfoData* identity = PurchaseRun::data()->getUserInfoData();
    ASSERT_FALSE(identity->getAccessToken()->getString().empty());

    // Too few stones for the bag: the lack pop-up, the offer kept; its confirm opens the shop.
    player->setRoleMStone(1);
    const int bag = player->getRoleBagMax();
    ZyStore::showExpandPackagePopMenu();
    run.press("Ds42", "Ds325");
    ASSERT_TRUE(PurchaseRun::data()->hasPreOrderAction());
    run.press("Ds53", "Ds325");
    run.rig.stepFrames(2);
    auto* controller = dynamic_cast<ZyNavigationController*>(run.root());
    ASSERT_NE(controller, nullptr);
    auto* shop = dynamic_cast<ZyMStoneStore*>(controller->getTopLayer());
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(run.run([&] { return shop->getList() != nullptr; }));
    run.rig.advance(0.5);

    // The product of index 3 at 6.5: the first purchase's question, the token, the payment.
    ZyRowLineTableView* table = shop->getList()->getTable();
    ZyMStoneListCell* cell = nullptr;
    for (unsigned i = 0; i < table->getCellCount() && !cell; ++i) {
        auto* c = dynamic_cast<ZyMStoneListCell*>(table->cellAtIndex(i));
        if (c && c->getProduct()->getIndex() == 3) cell = c;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getPriceLabel()->getString(), "Ds21 6");
    run.tap(cell->getButton());
    if (dialogShowing("Ds508")) run.press("Ds508", "Ds322");
    const std::vector<double> times =
        run.awaitCredit([] { return dialogShowing("Ds55 68") != nullptr; });
    ASSERT_EQ(times.size(), 4u) << "the report and three polls";
    EXPECT_GE(times[1] - times[0], 0.04);
    EXPECT_LT(times[1] - times[0], 0.2);
    for (int i = 2; i <= 3; ++i) {
        EXPECT_GE(times[i] - times[i - 1], 1.5) << i;
        EXPECT_LT(times[i] - times[i - 1], 1.7) << i;
    }
    EXPECT_EQ(run.served("user.qihuRefToken"), 1u);
    // The server's figures: its own stones before the order, and the order's.
    const Json::Value role =
        run.server.player(identity->getUserId()->getString())["user_role_info"];
    EXPECT_EQ(player->getRoleMStone(), role["role_mstone"].asInt());
    EXPECT_GT(player->getRoleMStone(), 68);

    // What the activity was given: the identity, 650 hundredths, the index, the name, the pay
    // text the data manager keeps, and the refreshed token; that token reaches no log line.
    const std::string pending = PurchaseRun::data()->getPendingOrderText(kZyPayChannelQiHu);
    const std::string token = identity->getAccessToken()->getString();
    const std::string expected = "pay_360SDK(" + identity->getUserId()->getString() + ",650,3," +
                                 "Ds590 68," + pending + "," +
                                 identity->getExtensionId()->getString() + "," +
                                 identity->getExtensionName()->getString() + "," + token + ")";
    EXPECT_NE(takeCalls().find(expected), std::string::npos) << expected;
    EXPECT_EQ(pending.substr(pending.size() - run.address().size() - 1), "-" + run.address());
    for (const std::string& line : run.rig.logLines())
        EXPECT_EQ(line.find(token), std::string::npos) << line;

    // The reward list's button runs the kept bag extension, once.
    ZyBattleMenuLayer* reward = nullptr;
    for (ZyBattleMenuLayer* d : teststore::dialogsOnScreen())
        if (buttonCaptioned(d, "Ds59")) reward = d;
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(teststore::shows(reward, "Ds55 68"));
    run.rig.advance(0.3);
    run.tap(buttonCaptioned(reward, "Ds59"));
    EXPECT_FALSE(PurchaseRun::data()->hasPreOrderAction());
    ASSERT_TRUE(run.run([&] { return player->getRoleBagMax() == bag + 5; }));
    EXPECT_EQ(run.served("user.buyBag"), 1u);

    // The month card: its offer, a new order that replaces the pending one, its deadline.
    // The extension's notice and the refused polls' messages are closed first.
    run.press("Ds277", "Ds322");
    while (ZyBattleMenuLayer* refused = dialogShowing("the payment is not confirmed yet")) {
        run.rig.advance(0.3);
        run.tap(buttonCaptioned(refused, "Ds322"));
        if (dialogShowing("the payment is not confirmed yet") == refused) break;
    }
    EXPECT_TRUE(teststore::dialogsOnScreen().empty())
        << testing::PrintToString(teststore::dialogTexts());
    run.rig.advance(1.0);
    run.tap(shop->getMonthCardButton());
    const std::string offer = ZyFormatDisStr(610, PurchaseRun::data()->getMonthCardPrice(),
                                             PurchaseRun::data()->getMonthCardMstoneFirstTime(),
                                             PurchaseRun::data()->getMonthCardMstoneEveryday(),
                                             PurchaseRun::data()->getMonthCardFreeRebornTimes(),
                                             PurchaseRun::data()->getMonthCardFreeBigPowerTimes());
    run.press(offer, "Ds322");
    run.awaitCredit([&] { return player->hasMonthCard(); });
    EXPECT_NE(PurchaseRun::data()->getPendingOrderText(kZyPayChannelQiHu), pending);
    EXPECT_EQ(ZyDataManager::productIndexOfOrder(ZyDataManager::extractOrder(
                  PurchaseRun::data()->getPendingOrderText(kZyPayChannelQiHu))),
              ZyMStoneListData::kMonthCardIndex);
    EXPECT_NE(dialogShowing(
                  ZyFormatDisStr(611, 300, PurchaseRun::data()->getMonthCardFreeBigPowerTimes())),
              nullptr);
    EXPECT_EQ(run.served("booking.getOrderResult"), 6u);
}

// The magic-stone shop against the scripted transport: the payment amount and order id, the
// month card's countdown, the product cells, the road from a tap to the channel's payment, and
// back and home.
#include "Store/ZyMStoneStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "../Global/Manager/ActionRoad.h"
#include "../ScreenFixture.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Data/ZyUserInfoData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Store/ZyMStoneList.h"
#include "Store/ZyMStoneListData.h"
#include "StoreFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/ScriptedTransport.h"

using teststore::buttonCaptioned;
using teststore::dialogShowing;

namespace {

// The reply lists product 2 before product 1, yet the tests find product 1 in row 0, so the row
// order does not follow the text of the reply. Product 1 has no "desp", which brings up the
// fallback description, and its price of 6.5 shows how a fraction is displayed.
const char* const kProducts = R"({"result": true, "platform": {
    "2": {"price": 30, "num": 330, "desp": "330 magic stones for the brave of heart, and more"},
    "1": {"price": 6.5, "num": 60}}})";

// The tests share this set-up: a logged-in player on a scripted server, with one plain screen
// already on the stack. The login carries no channel identity; a test that wants to reach the
// payment calls identify() first.
struct ShopRoad : actionroad::Road {
    explicit ShopRoad(const Json::Value& purchase = Json::Value(Json::objectValue)) {
        testscreen::useDesignSize();
        // The search path goes in before the sprite sheet, which is named without a directory.
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zysecondborderUI.plist");
        // Gives the stack a screen beneath the shop, so that popping the shop's root leaves
        // something to return to.
        SceneManager::sharedInstance()->pushLayer(testscreen::HookScreen::create());
        rig.stepFrames(1);
        Json::Value role;
        role["role_mstone"] = 5;
        login(role, purchase);
        teststore::loadNamingDisplayStrings();
        // This address comes back as the tail of the pending order text, "-game.test:8080".
        data->setServerIP("game.test:8080");
    }
    // A channel login's identity.
    void identify() {
        // The refresh token given here is the one the shop sends with user.qihuRefToken. Without
        // this identity a confirmed purchase sends no request at all.
        Json::Value login;
        Json::Value& info = login["user_info"];
        info["user_id"] = "10001";
        info["user_extension"]["id"] = "q77";
        info["user_extension"]["name"] = "Qi";
        info["user_relation"]["access_token"] = "access-1";
        info["user_relation"]["refresh_token"] = "refresh-1";
        data->getUserInfoData()->loadData(login);
    }
    // Opens the shop the way the game does, inside a navigation controller. Returns null when the
    // running layer is not a controller or its top layer is not the shop, so callers check the
    // result before going on.
    ZyMStoneStore* open() {
        SceneManager::sharedInstance()->goStoreScene(nullptr);
        rig.stepFrames(2);
        auto* controller = dynamic_cast<ZyNavigationController*>(
            SceneManager::sharedInstance()->getCurrentRunningLayer());
        return controller ? dynamic_cast<ZyMStoneStore*>(controller->getTopLayer()) : nullptr;
    }
    static ZyLayer* screen() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
    // The touch goes through the rig at the centre of the button's current image, so the button
    // has to be on screen. The assertion leaves only this helper: after a null button the test
    // itself carries on.
    void tap(ZyButton* button) {
        ASSERT_NE(button, nullptr);
        rig.tap(engine::test::Rig::centerOf(button->getCurrentImage()));
        rig.stepFrames(1);
    }
    // The dialog must already be showing the exact text. A caption that matches no button gives
    // null, which the assertion in tap() reports.
    void press(const std::string& dialogText, const std::string& caption) {
        ZyBattleMenuLayer* dialog = dialogShowing(dialogText);
        ASSERT_NE(dialog, nullptr) << dialogText;
        rig.advance(0.3);
        tap(buttonCaptioned(dialog, caption));
    }
    // Here idx is the table row and not the product's index: row 0 holds product 1. The result is
    // null until the product list has been answered.
    ZyMStoneListCell* cell(ZyMStoneStore* shop, unsigned idx) {
        if (!shop->getList()) return nullptr;
        return dynamic_cast<ZyMStoneListCell*>(shop->getList()->getTable()->cellAtIndex(idx));
    }
};

// Order ids begin with this value, so the expected ids are built from it.
int64_t clockNow() { return engine::Clock::getInstance()->wallSeconds(); }

}  // namespace

// Rounded to hundredths: truncation gives 52, 104, 209 in single precision and 28, 56, 112 even
// in double.
TEST(ZyMStoneStore, PaymentAmountsAreWholeHundredthsRounded) {
    struct Case {
        double price;
        int amount;
        int shown;
    };
    // 0.29 * 100 is just under 29 in double, so only rounding gives 29, and 0.005 becomes half a
    // hundredth and rounds up to 1. The shown price drops the fraction instead: 6.5 is charged as
    // 650 but shown as 6. A price too large for an int gives 0 for both.
    const Case cases[] = {{0.53, 53, 0}, {1.05, 105, 1}, {2.10, 210, 2}, {6.5, 650, 6},
                          {0.29, 29, 0}, {0.57, 57, 0},  {1.13, 113, 1}, {30, 3000, 30},
                          {0.005, 1, 0}, {0, 0, 0},      {1e300, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZyMStoneStore::paymentAmount(c.price), c.amount) << c.price;
        EXPECT_EQ(ZyMStoneStore::shownPrice(c.price), c.shown) << c.price;
    }
}

// With the rig's ten-digit time and a length of 15, the random part fills what the role id and
// three characters leave.
TEST(ZyMStoneStore, OrderIdsByTheRoleIdsLength) {
    ShopRoad road;
    const std::string now = std::to_string(clockNow());
    ASSERT_EQ(now.size(), 10u);
    struct Case {
        const char* role;
        int n;
        int randomChars;  // -1: the time and the role id run together
    };
    // The random count is n - 10 - role length - 3: for "7" that is 1 at n = 15 and 6 at n = 20.
    // For "12" it is exactly 0, and the id has neither random part nor dash. For "1001" it is -2,
    // and the dash stays with nothing random before it. So n is not the final length: "123456" at
    // 15 gives 17 characters.
    const Case cases[] = {{"7", 15, 1},      {"12", 15, -1}, {"1001", 15, 0},
                          {"123456", 15, 0}, {"7", 0, -1},   {"7", 20, 6}};
    const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const Case& c : cases) {
        road.data->getPlayerData()->setRoleId(engine::String::create(c.role));
        srand48(42);
        std::string expected = now;
        if (c.randomChars < 0) {
            expected += c.role;
        } else {
            // The expected characters come from the same seed and the same draws as the real ones,
            // one lrand48() for each character, taken modulo the 36 entries of kChars.
            srand48(42);
            for (int i = 0; i < c.randomChars; ++i) expected += kChars[lrand48() % 36];
            expected += std::string("-") + c.role;
        }
        // Building the expected text has used up draws, so the generator is seeded again to start
        // the call from the same point.
        srand48(42);
        EXPECT_EQ(ZyMStoneStore::generateOrderID(c.n), expected) << c.role << " " << c.n;
    }
    // Without a player there is no role id to build from, and the order id is empty.
    road.data->setPlayerData(nullptr);
    EXPECT_EQ(ZyMStoneStore::generateOrderID(15), "");
}

TEST(ZyMStoneStore, TheMonthCardsCountdown) {
    ShopRoad road;
    ZyPlayerData* player = road.data->getPlayerData();
    struct Case {
        int64_t left;
        const char* shown;
    };
    // Exactly one day left still shows as a clock, 24:00:00; one second more switches to whole
    // days, 86401 / 86400 = 1. Day counts round down, so five days and seven seconds show 5. A
    // deadline already past gets the text without a figure.
    const Case cases[] = {{-5, "Ds618"},
                          {86400, "Ds620 24:00:00"},
                          {3661, "Ds620 01:01:01"},
                          {86401, "Ds619 1"},
                          {5 * 86400 + 7, "Ds619 5"}};
    for (const Case& c : cases) {
        // Despite its name the field takes the moment the card ends, not a duration, hence the
        // server time plus the seconds left. It is set before the shop is created because the
        // label is read straight after creation.
        player->setMonthCardRemainTime(static_cast<int>(road.data->getServerTime() + c.left));
        engine::RefPtr<ZyMStoneStore> shop = ZyMStoneStore::create();
        ASSERT_NE(shop->getCountdownLabel(), nullptr);
        EXPECT_EQ(shop->getCountdownLabel()->getString(), c.shown) << c.left;
    }
    // The day count is rewritten only when it changes, and on a shop's first refresh.
    player->setMonthCardRemainTime(static_cast<int>(road.data->getServerTime() + 3 * 86400 + 9));
    engine::RefPtr<ZyMStoneStore> shop = ZyMStoneStore::create();
    EXPECT_EQ(shop->getCountdownLabel()->getString(), "Ds619 3");
    // A marker the shop would never write itself: if it survives the next update, the label was
    // left alone.
    shop->getCountdownLabel()->setString("kept");
    shop->updateMonthCardTime(1.0f);
    EXPECT_EQ(shop->getCountdownLabel()->getString(), "kept");
    player->setMonthCardRemainTime(static_cast<int>(road.data->getServerTime() + 2 * 86400 + 9));
    shop->updateMonthCardTime(1.0f);
    EXPECT_EQ(shop->getCountdownLabel()->getString(), "Ds619 2");
    EXPECT_EQ(ZyMStoneStore::lastShownDays(), 2);
    // The last shown day count is static and already 2 at this point. A new shop must still fill
    // its own label, although the count has not changed.
    engine::RefPtr<ZyMStoneStore> again = ZyMStoneStore::create();
    EXPECT_EQ(again->getCountdownLabel()->getString(), "Ds619 2");
}

// Entered in its navigation root: its title and notice, the function button off, the product
// request under the wait; the cells show the whole price and the description cut in two lines.
TEST(ZyMStoneStore, TheProductCells) {
    ShopRoad road;
    ZyMStoneStore* shop = road.open();
    ASSERT_NE(shop, nullptr);
    ZyNavigationController* controller = shop->getNavigationController();
    EXPECT_EQ(controller->getBottomBorder()->getTitleLabel()->getString(), "Ds15");
    EXPECT_EQ(controller->getBottomBorder()->getFunctionButton()->getButtonState(),
              kZyButtonStateDisabled);
    EXPECT_FALSE(controller->getBottomBorder()->getCaptionLabel()->isVisible());
    EXPECT_EQ(road.data->getNoticeData()->getClientMessage(), "Ds805");
    // The wait covers the controller from the request until its answer, which the scripted
    // transport holds back until reply().
    EXPECT_TRUE(controller->haveLoadingLayer());
    const actionroad::Sent sent = road.last();
    EXPECT_EQ(sent.action, "user.getStoneListType");
    road.reply("user.getStoneListType", kProducts);
    EXPECT_FALSE(controller->haveLoadingLayer());
    ASSERT_NE(shop->getList(), nullptr);
    EXPECT_EQ(shop->getList()->getTable()->getCellCount(), 2u);

    ZyMStoneListCell* first = road.cell(shop, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getProduct()->getIndex(), 1);
    EXPECT_EQ(first->getPriceLabel()->getString(), "Ds21 6");
    EXPECT_EQ(first->getStonesLabel()->getString(), "Ds19 60");
    // With no description in the reply the first line falls back to Ds18 and the second stays
    // empty.
    EXPECT_EQ(first->getDescriptionLine(0)->getString(), "Ds18");
    EXPECT_EQ(first->getDescriptionLine(1)->getString(), "");
    ZyMStoneListCell* second = road.cell(shop, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPriceLabel()->getString(), "Ds21 30");
    // Each line takes 18 characters, cut without regard to words: "f" ends the first line and "or"
    // starts the second. The remainder, from "art" on, appears in neither line.
    EXPECT_EQ(second->getDescriptionLine(0)->getString(), "330 magic stones f");
    EXPECT_EQ(second->getDescriptionLine(1)->getString(), "or the brave of he");
}

TEST(ZyMStoneList, WithoutAProviderThereIsNoList) {
    ShopRoad road;
    EXPECT_EQ(ZyMStoneList::create(nullptr), nullptr);
    // A missing provider raises one assertion box, which the rig records, and create() returns
    // null. A provider with no products loaded is enough to get a list.
    ASSERT_EQ(road.rig.messageBoxes().size(), 1u);
    EXPECT_EQ(road.rig.messageBoxes()[0].title, "Assert error");
    EXPECT_NE(ZyMStoneList::create(Zy_iOS_AppStore_ListDataProvider::create()), nullptr);
}

// A refused list ends the wait and leaves the shop as it was, without a list.
TEST(ZyMStoneStore, ARefusedListEndsTheWait) {
    ShopRoad road;
    ZyMStoneStore* shop = road.open();
    ASSERT_NE(shop, nullptr);
    road.reply("user.getStoneListType", R"({"result": false, "msg": "closed"})");
    EXPECT_FALSE(shop->getNavigationController()->haveLoadingLayer());
    EXPECT_EQ(shop->getList(), nullptr);
}

// A tap on a product: the first purchase asks first; then the channel token is refreshed and the
// payment starts with the pending order text of this product.
TEST(ZyMStoneStore, FromAProductToThePayment) {
    ShopRoad road;
    road.identify();
    ZyMStoneStore* shop = road.open();
    ASSERT_NE(shop, nullptr);
    road.reply("user.getStoneListType", kProducts);
    road.rig.advance(0.5);
    road.tap(road.cell(shop, 0)->getButton());
    ASSERT_NE(dialogShowing("Ds508"), nullptr);
    road.press("Ds508", "Ds322");
    road.rig.stepFrames(1);
    EXPECT_EQ(shop->getChosenIndex(), 1);
    const actionroad::Sent refresh = road.last();
    EXPECT_EQ(refresh.action, "user.qihuRefToken");
    EXPECT_EQ(refresh.request["QiHuRef_token"], "refresh-1");
    // The refresh token is the only field the shop adds; the product and its price are not part of
    // this request.
    EXPECT_EQ(refresh.request.getMemberNames(), std::vector<std::string>{"QiHuRef_token"});
    EXPECT_TRUE(shop->getNavigationController()->haveLoadingLayer());
    // The payment starts only from this answer, which also replaces both tokens.
    road.reply("user.qihuRefToken", R"({"result": true,
        "reftoken_info": {"access_token": "access-2", "refresh_token": "refresh-2"}})");
    EXPECT_FALSE(shop->getNavigationController()->haveLoadingLayer());
    // No Java side here: the payment call is logged as missing, and the order waits for it.
    EXPECT_TRUE(road.rig.logContains("jni:pay_360SDK function not exist"));
    // The pending text is the order id followed by "-" and the server address. extractOrder()
    // takes the address off again, so the two pieces can be checked separately.
    const std::string pending = road.data->getPendingOrderText(kZyPayChannelQiHu);
    const std::string order = ZyDataManager::extractOrder(pending);
    EXPECT_EQ(pending.substr(order.size()), "-game.test:8080");
    // An order ends in the role id and the product index, here role 1001 and product 1;
    // productIndexOfOrder() reads the index back from there.
    EXPECT_EQ(order.substr(order.size() - 7), "-1001-1");
    EXPECT_EQ(ZyDataManager::productIndexOfOrder(order), 1);
    // The new access token must stay out of the log, even when the payment call fails and is
    // itself logged.
    EXPECT_FALSE(road.rig.logContains("access-2"));
}

TEST(ZyMStoneStore, BuyingGuards) {
    // Bought before: no question asked.
    {
        Json::Value purchase;
        // The value 1 means that the first purchase has already been made, contrary to how the
        // name reads. The braces around this case end its road before the next one is built.
        purchase["isFirstBuyMstone"] = 1;
        ShopRoad road(purchase);
        road.identify();
        ZyMStoneStore* shop = road.open();
        road.reply("user.getStoneListType", kProducts);
        road.rig.advance(0.5);
        road.tap(road.cell(shop, 1)->getButton());
        EXPECT_EQ(dialogShowing("Ds508"), nullptr);
        EXPECT_EQ(road.last().action, "user.qihuRefToken");
    }
    // No login identity: nothing is sent. A running month card: only the notice.
    ShopRoad road;
    ZyMStoneStore* shop = road.open();
    road.reply("user.getStoneListType", kProducts);
    // Counted after the list request, so an equal count later proves that nothing more was sent.
    const size_t sent = road.jobs();
    shop->buyConfirmCallback(shop->getMonthCardProduct());
    EXPECT_EQ(road.jobs(), sent);
    EXPECT_FALSE(shop->getNavigationController()->haveLoadingLayer());
    road.identify();
    // The deadline is ten minutes ahead, so the card counts as running and the tap leads to the
    // notice instead of the offer.
    road.data->getPlayerData()->setMonthCardRemainTime(static_cast<int>(clockNow() + 600));
    road.rig.advance(0.5);
    road.tap(shop->getMonthCardButton());
    EXPECT_NE(dialogShowing("Ds621"), nullptr);
    EXPECT_EQ(road.jobs(), sent);
    // Without one, the month card's offer with its figures, then the token refresh.
    road.data->getPlayerData()->setMonthCardRemainTime(0);
    // The offer's figures come from this answer, so it has to arrive before the offer is opened.
    road.data->requestDailyActInfo();
    road.reply("daily.verify", R"({"result": true, "monthcard_conf": {"price": 25,
        "mstone_firsttime": 300, "mstone_everyday": 100, "free_reborn_times": 3,
        "free_big_power_times": 2}})");
    shop->buyMonthCallback(shop->getMonthCardProduct());
    // The figures follow the order price, stones at once, stones each day, free reborns, free big
    // powers.
    ZyBattleMenuLayer* offer = dialogShowing("Ds610 25 300 100 3 2");
    ASSERT_NE(offer, nullptr) << testing::PrintToString(teststore::dialogTexts());
    road.press("Ds610 25 300 100 3 2", "Ds322");
    road.rig.stepFrames(1);
    EXPECT_EQ(road.last().action, "user.qihuRefToken");
    // The month card takes the same road as a product; the data manager holds it as the chosen
    // item under its reserved index.
    EXPECT_EQ(road.data->getQiHuStoneListData()->getIndex(), ZyMStoneListData::kMonthCardIndex);
}

// Opened by its openers the shop leaves back and home to the controller; on its own it pops its
// root itself, and back on the root goes home.
TEST(ZyMStoneStore, BackAndHome) {
    ShopRoad road;
    ZyMStoneStore* shop = road.open();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isInNavigation());
    // Zero means the shop did not handle the event itself and leaves it to the controller.
    EXPECT_EQ(shop->handlePopMenuEvent(), 0);
    EXPECT_EQ(shop->handleHomeMenuEvent(), 0);
    // Taken while the shop's root is still on the stack, so a pop shows as one less.
    const unsigned roots = SceneManager::sharedInstance()->getRootCount();
    shop->setInNavigation(false);
    // Now the shop pops its own root and answers 1. The shop pointer is not used after this, as
    // the stack may have held the last reference.
    EXPECT_EQ(shop->handlePopMenuEvent(), 1);
    EXPECT_EQ(SceneManager::sharedInstance()->getRootCount(), roots - 1);
    // This shop is never pushed; the RefPtr alone keeps it alive while it sends the game home.
    engine::RefPtr<ZyMStoneStore> other = ZyMStoneStore::create();
    other->popOperationInRootLayerNotify();
    road.rig.stepFrames(2);
    EXPECT_NE(dynamic_cast<ZyHomeMap*>(ShopRoad::screen()), nullptr);
}

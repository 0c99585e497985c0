// The material and common stores and the buy-pet detail against the scripted transport: the
// list on the first frame, back while it is awaited, where a tap leads, the purchase's gates and
// effects, and the big-power boost.
#include "Store/ZyMaterialStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../Global/Manager/ActionRoad.h"
#include "../PetFixture.h"
#include "../ScreenFixture.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Store/ZyBuyPetDetail.h"
#include "Store/ZyCommonStore.h"
#include "Store/ZyMStoneStore.h"
#include "StoreFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/ScriptedTransport.h"

using teststore::buttonCaptioned;
using teststore::dialogShowing;

namespace {

// One answer feeds both stores, and the tests address its products by row, so order matters. Row 0
// has the card, a price of 9 and a stock of 3; ThePurchasesEffects derives 20 - 9 = 11 stones and
// 3 - 1 = 2 pieces from it. Row 1 carries a number as its name, which must show as an empty text.
// Rows 1 to 4 have no card and lead to four different dialogs in the common store.
const char* const kList = R"({"result": true, "product_list": [
    {"product_id": 5, "product_name": "Fire stone", "product_mstone": 9, "product_num": 3,
     "pet_info": {"pet_id": "0", "pet_conf_id": 158, "pet_looks": 158, "pet_name": "Ember",
                  "pet_shorttags": "Burns bright"}},
    {"product_id": 20001, "product_name": 7, "product_mstone": 6},
    {"product_id": 20002, "product_mstone": 6}, {"product_id": 20003, "product_mstone": 6},
    {"product_id": 20004, "product_mstone": 6}]})";

// A logged-in player on a plain screen, with the helpers that open a store and reach its cells. A
// test opens a store, answers its list with reply, and from then on may use the table and tap.
struct StoreRoad : actionroad::Road {
    // The search path is added before the frame file is loaded by its bare name, and a plain layer
    // is running before the login. Power 3 of 50 keeps the power offer open, as a full player
    // would get a mere notice instead. The bag of 2 is small so that three cards overfill it.
    explicit StoreRoad(int stones = 100) {
        testscreen::useDesignSize();
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zysecondborderUI.plist");
        SceneManager::sharedInstance()->pushLayer(testscreen::HookScreen::create());
        rig.stepFrames(1);
        Json::Value role;
        role["role_mstone"] = stones;
        role["role_bag_max"] = 2;
        role["role_power"] = 3;
        role["max_power_num"] = 50;
        login(role);
        teststore::loadNamingDisplayStrings();
    }
    ZyPlayerData* player() const { return data->getPlayerData(); }
    // Returns after two frames, when the store has sent its list request but has no answer yet.
    // The caller replies before it touches the table.
    template <class Store>
    Store* open() {
        Store* store = Store::create();
        SceneManager::sharedInstance()->addNavigationLayer(store, true, kZyAnimationNone);
        rig.stepFrames(2);
        return store;
    }
    // Null when the running layer is no navigation controller, as after a back that ends on the
    // home map. Tests that use the result directly rely on a store or its detail being open.
    static ZyNavigationController* controller() {
        return dynamic_cast<ZyNavigationController*>(
            SceneManager::sharedInstance()->getCurrentRunningLayer());
    }
    static ZyLayer* top() { return controller() ? controller()->getTopLayer() : nullptr; }
    // Needs the list answered first, because the table is dereferenced without a check. A cell
    // that is absent or of another type comes back as null, so callers assert on it.
    static ZyMaterialStoreCell* cell(ZyProductStore* store, unsigned idx) {
        return dynamic_cast<ZyMaterialStoreCell*>(store->getTable()->cellAtIndex(idx));
    }
    // The assertion ends this helper and not the calling test: a null button marks the test
    // failed, but its next lines still run. The tap goes to the centre of the image now shown, and
    // one frame lets it take effect.
    void tap(ZyButton* button) {
        ASSERT_NE(button, nullptr);
        rig.tap(engine::test::Rig::centerOf(button->getCurrentImage()));
        rig.stepFrames(1);
    }
    // The ids run from 500 up, so the cards differ from each other and from the cards 88 and 89
    // that the purchase answers bring. With n = 0 the bag is left as it is.
    void addCards(int n) {
        for (int i = 0; i < n; ++i)
            player()->addNewPet(testpets::Card::pet(std::to_string(500 + i), 157).make());
    }
    // The detail of the first product of the material store.
    ZyBuyPetDetail* detailOfFirst() {
        // Goes the player's way: open the store, answer the list, tap the sale button of row 0,
        // then read the top layer. The result is null if the cell is not there or if something
        // other than the detail is on top, so each caller asserts on it before use.
        ZyMaterialStore* store = open<ZyMaterialStore>();
        reply("user.getStoreMaterial", kList);
        rig.advance(0.5);
        ZyMaterialStoreCell* first = cell(store, 0);
        if (!first) return nullptr;
        tap(first->getSaleButton());
        rig.advance(0.5);
        return dynamic_cast<ZyBuyPetDetail*>(top());
    }
};

}  // namespace

// The list goes on the first frame under the controller's wait; the grid follows its answer.
TEST(ZyMaterialStore, TheListOnTheFirstFrameAndItsGrid) {
    StoreRoad road;
    ZyMaterialStore* store = ZyMaterialStore::create();
    SceneManager::sharedInstance()->addNavigationLayer(store, true, kZyAnimationNone);
    // pending gives the index of an unanswered request, or -1 for none. Creating the store and
    // adding it to the controller must not send anything yet; this is why the test does not use
    // open, which already steps the frames.
    EXPECT_EQ(road.pending("user.getStoreMaterial"), -1);
    road.rig.stepFrames(2);
    ASSERT_GE(road.pending("user.getStoreMaterial"), 0);
    // The two stores ask for their lists with different values here: "1" for the material store
    // and "2" for the common store. The store_id of a purchase is another numbering, 1 and 0.
    EXPECT_EQ(road.last().request["product_number"], "1");
    EXPECT_TRUE(store->isLoading());
    ZyNavigationController* controller = StoreRoad::controller();
    EXPECT_TRUE(controller->haveLoadingLayer());
    ZyBottomBorder* bar = controller->getBottomBorder();
    // The fixture loads display strings that read as "Ds" and their id, so an expected text names
    // the string that was used and not its wording.
    EXPECT_EQ(bar->getTitleLabel()->getString(), "Ds24");
    EXPECT_EQ(bar->getCaptionLabel()->getString(), "Ds22");
    EXPECT_TRUE(bar->getCaptionLabel()->isVisible());
    EXPECT_EQ(road.data->getNoticeData()->getClientMessage(), "Ds807");

    road.reply("user.getStoreMaterial", kList);
    // Both sides of the wait have to end with the answer: the store's own loading flag and the
    // layer the controller lays over the screen.
    EXPECT_FALSE(store->isLoading());
    EXPECT_FALSE(controller->haveLoadingLayer());
    ASSERT_NE(store->getTable(), nullptr);
    EXPECT_EQ(store->getTable()->getCellCount(), 5u);
    EXPECT_NE(store->getScrollBar(), nullptr);
    ZyMaterialStoreCell* first = StoreRoad::cell(store, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getNameLabel()->getString(), "Fire stone");
    EXPECT_EQ(first->getPriceLabel()->getString(), "9");
    EXPECT_NE(first->getHead()->getHeadButton()->getCurrentImage(), nullptr);
    EXPECT_EQ(StoreRoad::cell(store, 1)->getNameLabel()->getString(), "");  // not a text
    // Taps count only on the grid: the sale button's rectangle is the table's on the screen.
    const engine::Rect rect = first->getSaleButton()->getClipRect();
    EXPECT_FLOAT_EQ(rect.size.width, 600);
    EXPECT_FLOAT_EQ(rect.origin.x, 24);

    // The function button opens the magic-stone shop on the same controller.
    road.tap(bar->getFunctionButton());
    road.rig.advance(0.5);
    // The shop is looked up as the controller's top layer, which shows that it was put over the
    // store and did not replace the running screen.
    auto* shop = dynamic_cast<ZyMStoneStore*>(StoreRoad::top());
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isInNavigation());
}

// Back on the store's root waits for the list; a refusal or a cancelled retry ends the wait.
TEST(ZyMaterialStore, BackWaitsForTheList) {
    // end settles the open list request in one of three ways; everything before and after it is
    // the same for each case. what names the case in a failure message.
    struct Case {
        const char* what;
        std::function<void(StoreRoad&)> end;
    };
    const Case cases[] = {
        {"an answer", [](StoreRoad& r) { r.reply("user.getStoreCommon", kList); }},
        {"a refusal",
         [](StoreRoad& r) {
             r.reply("user.getStoreCommon", R"({"result": false, "msg": "shut"})");
         }},
        {"a failure, then cancel",
         [](StoreRoad& r) {
             // A body that is not JSON counts as a network failure and not as a refusal, so the
             // error dialog comes up and the wait goes on until its cancel button is tapped.
             r.reply("user.getStoreCommon", "<html>");
             ZyBattleMenuLayer* error = dialogShowing("Ds320");
             ASSERT_NE(error, nullptr);
             // The dialog needs this time to pop in before its button can be tapped at its final
             // place.
             r.rig.advance(0.3);
             r.tap(buttonCaptioned(error, "Ds326"));
             EXPECT_EQ(dialogShowing("Ds320"), nullptr);
         }},
    };
    for (const Case& c : cases) {
        StoreRoad road;
        // The error dialog is found by its text, so string 320 is added to the naming strings.
        // This has to follow the road's constructor, which loads those strings.
        CGameData::sharedInstance()->ParseDisStrData(
            R"(<DisStr><Str ID="320" Desp="Ds320"/></DisStr>)");
        ZyCommonStore* store = road.open<ZyCommonStore>();
        EXPECT_EQ(road.last().request["product_number"], "2");
        // The first back comes while the request is open and must leave the store on top. The same
        // call after the wait has ended takes the player to the home map, which shows that the
        // wait alone held it back.
        store->popOperationInRootLayerNotify();
        road.rig.stepFrames(2);
        EXPECT_EQ(StoreRoad::top(), store) << c.what;
        c.end(road);
        EXPECT_FALSE(store->isLoading()) << c.what;
        EXPECT_FALSE(StoreRoad::controller()->haveLoadingLayer()) << c.what;
        // Checked in each case, including the two without an error dialog: the cancel action
        // belongs to this one request and may not stay set once the wait is over.
        EXPECT_FALSE(road.data->netErrorCancelAction.isSet()) << c.what;
        store->popOperationInRootLayerNotify();
        road.rig.stepFrames(2);
        EXPECT_NE(
            dynamic_cast<ZyHomeMap*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
            nullptr)
            << c.what;
    }
}

// Where a tap leads, by store and product: the service goods only in the common store.
TEST(ZyMaterialStore, TapsByProductAndStore) {
    // product is the row in the list and not the product_id. storeId is compared just for the rows
    // that open the detail; the dialog rows carry a 0 that is not read.
    struct Case {
        bool common;
        unsigned product;
        const char* dialog;  // null: the buy-pet detail
        int storeId;
    };
    // Row 1 shows the rule: its product 20001 opens the detail in the material store, but the
    // boost dialog in the common store. Row 0, product 5, opens the detail in both, with store id
    // 1 or 0.
    const Case cases[] = {
        {false, 0, nullptr, 1}, {false, 1, nullptr, 1}, {true, 0, nullptr, 0},
        {true, 1, "Ds613", 0},  {true, 2, "Ds42", 0},   {true, 3, "Ds38", 0},
        {true, 4, "Ds427", 0},
    };
    for (const Case& c : cases) {
        StoreRoad road;
        // The cast gives both branches a common type, since pointers to the two stores do not
        // convert to each other.
        ZyProductStore* store = c.common ? static_cast<ZyProductStore*>(road.open<ZyCommonStore>())
                                         : road.open<ZyMaterialStore>();
        road.reply(c.common ? "user.getStoreCommon" : "user.getStoreMaterial", kList);
        road.rig.advance(0.5);
        ZyMaterialStoreCell* cell = StoreRoad::cell(store, c.product);
        ASSERT_NE(cell, nullptr);
        road.tap(cell->getSaleButton());
        road.rig.advance(0.5);
        if (!c.dialog) {
            auto* detail = dynamic_cast<ZyBuyPetDetail*>(StoreRoad::top());
            ASSERT_NE(detail, nullptr) << c.common << " " << c.product;
            EXPECT_EQ(detail->getStoreId(), c.storeId);
            // The detail works on the very object the cell shows, not on a copy, so a stock
            // lowered by a purchase is seen by both.
            EXPECT_EQ(detail->getProduct(), cell->getMaterialStoreData());
            continue;
        }
        bool shown = false;
        // Compares the beginning of each text, because the boost's text goes on with its price,
        // effect and duration after "Ds613".
        for (const std::string& text : teststore::dialogTexts())
            shown = shown || text.rfind(c.dialog, 0) == 0;
        EXPECT_TRUE(shown) << c.dialog << ": " << testing::PrintToString(teststore::dialogTexts());
        EXPECT_EQ(StoreRoad::top(), store);
    }
}

// The boost's text counts the month card's free boosts left, never below 0; its confirm counts
// the stones first.
TEST(ZyCommonStore, TheBigPowerBoost) {
    // 5 stones are less than the boost's price of 8, which the daily answer brings. That answer
    // has to arrive before the offer text is built from the data's values.
    StoreRoad road(5);
    road.data->requestDailyActInfo();
    road.reply("daily.verify", R"({"result": true, "big_power": {"use_mstone": 8, "increase": 15,
        "duration": 3600}, "monthcard_conf": {"free_big_power_times": 2}})");
    const std::string offer =
        ZyFormatDisStr(552, road.data->getBigPowerMStone(), road.data->getBigPowerIncrease(),
                       road.data->getBigPowerDuration(), road.data->getBigPowerMStone());
    // Without a running month card the text starts with string 613 and ends with the 2 free boosts
    // a card would give. With a card it starts with 612 and adds those left: 2 - 0 = 2, 2 - 2 = 0,
    // and 2 - 5 = -3 is held at 0.
    EXPECT_EQ(ZyCommonStore::bigPowerText(), "Ds613 " + offer + " 2");
    // The value is a point in time and not a length: the game's clock plus 600 seconds makes the
    // card still valid.
    road.player()->setMonthCardRemainTime(static_cast<int>(road.now() + 600));
    for (int used : {0, 2, 5}) {
        road.player()->setMonthCardBigPowerFree(used);
        EXPECT_EQ(ZyCommonStore::bigPowerText(),
                  "Ds612 " + offer + " 2 " + std::to_string(std::max(0, 2 - used)));
    }

    ZyCommonStore* store = road.open<ZyCommonStore>();
    road.reply("user.getStoreCommon", kList);
    // Calls the confirm directly, without its dialog. The loop above ended with 5 free boosts
    // used, and that state still holds here.
    store->bigPowerConfirmed(nullptr);
    EXPECT_NE(dialogShowing("Ds510"), nullptr);
    EXPECT_EQ(road.pending("daily.buyBigPower"), -1);
    // Exactly the price, 8 stones, is enough: the same call now puts up the wait and sends the
    // purchase.
    road.player()->setRoleMStone(road.data->getBigPowerMStone());
    store->bigPowerConfirmed(nullptr);
    EXPECT_TRUE(StoreRoad::controller()->haveLoadingLayer());
    road.reply("daily.buyBigPower", R"({"result": true, "role_mstone": 0,
        "bigPowerBuffer": {"deadline": 1767700000}})");
    EXPECT_FALSE(StoreRoad::controller()->haveLoadingLayer());
    EXPECT_NE(dialogShowing("Ds554"), nullptr);
}

// The detail takes its name, short text and picture from the product, and its button lays the full
// card over the controller. That card is read-only, as it belongs to the product on sale.
TEST(ZyBuyPetDetail, ShowsTheCardAndItsDetail) {
    StoreRoad road;
    ZyBuyPetDetail* detail = road.detailOfFirst();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getNameLabel()->getString(), "Fire stone");
    EXPECT_TRUE(teststore::shows(detail, "Burns bright"));
    ASSERT_NE(detail->getPicture(), nullptr);
    EXPECT_EQ(road.data->getNoticeData()->getClientMessage(), "Ds809");
    road.tap(detail->getDetailButton());
    ZyPetInfoDetail* card = nullptr;
    // The card is a child of the controller and not its top layer, so it is searched for among the
    // children by type.
    for (engine::Object* o : *StoreRoad::controller()->getChildren())
        if (auto* d = dynamic_cast<ZyPetInfoDetail*>(o)) card = d;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getZOrder(), ZyBuyPetDetail::kDetailZOrder);
    EXPECT_EQ(card->getCard(), detail->getProduct()->getCard());
    EXPECT_FALSE(card->isEditable());
}

// A bag holding its capacity may buy, one card more opens the full-bag pop-up; too few stones
// the lack; neither sends the purchase.
TEST(ZyBuyPetDetail, TheGatesBeforeAPurchase) {
    struct Case {
        int cards;  // the capacity is 2
        int stones;
        const char* dialog;  // null: the purchase goes
    };
    // Each refused case fails one gate alone. Two cards in a bag of 2 and 9 stones for a price of
    // 9 both pass at the limit; 3 cards are over it even with 100 stones; 8 stones are one short
    // even with no cards.
    const Case cases[] = {{2, 9, nullptr}, {3, 100, "Ds45"}, {0, 8, "Ds53"}};
    for (const Case& c : cases) {
        StoreRoad road(c.stones);
        road.addCards(c.cards);
        ZyBuyPetDetail* detail = road.detailOfFirst();
        ASSERT_NE(detail, nullptr);
        road.tap(detail->getBuyButton());
        if (!c.dialog) {
            ASSERT_GE(road.pending("user.buyMaterial"), 0) << c.cards;
            const Json::Value request = road.last().request;
            // The request carries strings, though the list gave the product id as a number. Store
            // 1 is the material store, product 5 is row 0, and one piece is bought at a time.
            EXPECT_EQ(request["store_id"], "1");
            EXPECT_EQ(request["product_id"], "5");
            EXPECT_EQ(request["product_number"], "1");
            EXPECT_TRUE(StoreRoad::controller()->haveLoadingLayer());
            continue;
        }
        EXPECT_NE(dialogShowing(c.dialog), nullptr) << c.dialog;
        EXPECT_EQ(road.pending("user.buyMaterial"), -1) << c.dialog;
    }
}

// What an answer brings: its cards to the bag and the handbook, the price off, the stock down,
// the reward list for a card, then the detail goes; "allpets" leaves all that to the data manager.
TEST(ZyBuyPetDetail, ThePurchasesEffects) {
    // left stands for the whole local settlement: when it is set, the detail has gone, the stones
    // are 11 and the stock is 2; otherwise they stay at 20 and 3. reward covers both the reward
    // list and the handbook mark.
    struct Case {
        const char* answer;
        int cards;
        bool reward;
        bool left;
    };
    // A null "allpets" means that the detail books the purchase itself. An empty "pet_info" is
    // still paid for and closes the detail, but brings no card and so no reward list.
    const Case cases[] = {
        {R"({"result": true, "allpets": null, "pet_info": [{"pet_id": "88", "pet_conf_id": 158,
            "pet_name": "Ember"}]})",
         1, true, true},
        {R"({"result": true, "allpets": null, "pet_info": []})", 0, false, true},
        {R"({"result": true, "allpets": [{"pet_id": "89", "pet_conf_id": 7}]})", 1, false, false},
    };
    for (const Case& c : cases) {
        StoreRoad road(20);
        // The helper is shared, so the mark is set back for each case: the first leaves card 158
        // as owned, and the next two expect "0".
        ZyPetHandBookHelper::sharedInstance()->savePetHandBook(testjson::parse(
            R"({"version": 1, "pet_conf": [{"pet_conf_id": 158, "is_own": "0"}]})"));
        ZyBuyPetDetail* detail = road.detailOfFirst();
        ASSERT_NE(detail, nullptr);
        // Holds the product beyond the detail, which may be gone after the answer; from there on
        // the test reads the top layer and not the detail pointer.
        engine::RefPtr<ZyMaterialData> product = detail->getProduct();
        const unsigned bag = road.player()->getPetsBag()->count();
        road.tap(detail->getBuyButton());
        road.reply("user.buyMaterial", c.answer);
        EXPECT_FALSE(StoreRoad::controller()->haveLoadingLayer()) << c.answer;
        EXPECT_EQ(road.player()->getPetsBag()->count(), bag + c.cards) << c.answer;
        EXPECT_EQ(road.player()->getRoleMStone(), c.left ? 11 : 20) << c.answer;
        EXPECT_EQ(product->getProductNum(), c.left ? 2 : 3) << c.answer;
        ZyBattleMenuLayer* reward = dialogShowing("Ds29");
        EXPECT_EQ(reward != nullptr, c.reward) << c.answer;
        if (reward) {
            EXPECT_TRUE(teststore::shows(reward, "Ember"));
        }
        EXPECT_EQ(dynamic_cast<ZyBuyPetDetail*>(StoreRoad::top()) == nullptr, c.left) << c.answer;
        const Json::Value* entry = ZyPetHandBookHelper::sharedInstance()->getPetHandBook(158);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ((*entry)["is_own"], c.reward ? "1" : "0") << c.answer;
    }
}

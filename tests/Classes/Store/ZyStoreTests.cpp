// The store pop-ups on a running screen, driven through their buttons: the priced offers and
// what their confirms send, the lacks and where they lead, the full bag, the reward list with its
// rows, and the reward cards' summon.
#include "Store/ZyStore.h"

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
#include "Global/UI/ZyNavigationController.h"
#include "Pets/ZyPetList.h"
#include "Pets/ZySellPets.h"
#include "Pets/ZySummonPetEffect.h"
#include "Store/ZyMStoneStore.h"
#include "StoreFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/ScriptedTransport.h"

using teststore::buttonCaptioned;
using teststore::dialogShowing;
using teststore::shows;

namespace {

// A logged-in player on a plain screen, with the store pictures and naming texts.
struct PopupRoad : actionroad::Road {
    // The values leave each offer something to sell: power 3 of 50, and a bag of 40 that is below
    // the configured maximum. The default of 100 stones covers the price of 6; tests of the lack
    // pass 2 instead.
    explicit PopupRoad(int stones = 100) {
        testscreen::useDesignSize();
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        // The dialogs' button frames.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zysecondborderUI.plist");
        // The pop-ups need a running layer. It is a plain one, so what a test finds among its
        // children was put there by the store code.
        SceneManager::sharedInstance()->pushLayer(testscreen::HookScreen::create());
        rig.stepFrames(1);
        Json::Value role;
        role["role_mstone"] = stones;
        role["role_power"] = 3;
        role["max_power_num"] = 50;
        role["role_bag_max"] = 40;
        role["max_friends_num"] = 20;
        login(role);
        teststore::loadNamingDisplayStrings();
    }
    ZyPlayerData* player() const { return data->getPlayerData(); }
    // Asked anew at each use, because a confirm may replace the running layer by the home map or a
    // navigation controller.
    static ZyLayer* screen() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
    // Taps the button of that caption in the dialog once it has popped in.
    void press(ZyBattleMenuLayer* dialog, const std::string& caption) {
        // Both assertions leave this helper and not the calling test, so a missing dialog is
        // reported with the caption and the test goes on. Captions used below are 325 to confirm,
        // 326 to cancel and 59 on the reward dialogs.
        ASSERT_NE(dialog, nullptr) << caption;
        rig.advance(0.3);
        ZyButton* button = buttonCaptioned(dialog, caption);
        ASSERT_NE(button, nullptr) << caption;
        rig.tap(engine::test::Rig::centerOf(button->getCurrentImage()));
        rig.stepFrames(1);
    }
    // The actions sent since the login, the notification poll's left out.
    std::vector<std::string> actions() const {
        // Starts at index 1 to skip the login. The polls go out by time and not by a tap, so they
        // are dropped; the tests can then compare the whole list and also notice an action that
        // was sent twice.
        std::vector<std::string> out;
        for (const std::string& a : actionsFrom(1))
            if (a != "user.getNotification" && a != "activity.getNotice" && a != "email.getList")
                out.push_back(a);
        return out;
    }
};

// A bundle with amounts alone; cards and the count of pending summons are set by the tests that
// need them. Tests that keep a bundle beyond the call hold it in a RefPtr.
ZyTreasureData* reward(int coins, int stones, int friends, int gold = 0, int silver = 0) {
    ZyTreasureData* bundle = ZyTreasureData::create();
    bundle->setCoin(coins);
    bundle->setMStone(stones);
    bundle->setFriendPoint(friends);
    bundle->setGoldSoul(gold);
    bundle->setSilverSoul(silver);
    return bundle;
}

}  // namespace

// Each offer shows its title, price and note, and its confirm sends its own action; cancel only
// closes.
TEST(ZyStore, PricedOffersShowTheirPriceAndConfirmTheirAction) {
    // title finds the dialog, price and note are looked for among its texts, and action is the one
    // request its confirm may send.
    struct Case {
        void (*show)();
        const char* title;
        const char* price;
        const char* note;
        const char* action;
    };
    // A price text is its string filled with the cost, so "Ds43 6" is string 43 with 6 stones. The
    // bag and the friend list share that string and differ in title and note.
    const Case cases[] = {
        {&ZyStore::showRecoverPowerPopMenu, "Ds38", "Ds39 6", "Ds40", "user.revertPower"},
        {&ZyStore::showExpandPackagePopMenu, "Ds42", "Ds43 6", "Ds44", "user.buyBag"},
        {&ZyStore::showExpandMaxFriendNumPopMenu, "Ds427", "Ds43 6", "Ds428",
         "user.extendFriendMax"},
    };
    for (const Case& c : cases) {
        PopupRoad road;
        c.show();
        // The dialog is found by its title, so a title must be free again before the next offer is
        // opened; the checks after each press make sure of it.
        ZyBattleMenuLayer* offer = dialogShowing(c.title);
        ASSERT_NE(offer, nullptr) << c.title;
        EXPECT_EQ(offer->getZOrder(), ZyStore::kDialogZOrder);
        EXPECT_TRUE(shows(offer, c.price)) << c.title;
        EXPECT_TRUE(shows(offer, c.note)) << c.title;
        road.press(offer, "Ds326");  // cancel
        EXPECT_EQ(dialogShowing(c.title), nullptr);
        // An empty list shows that neither opening nor cancelling the offer sent anything.
        EXPECT_EQ(road.actions(), std::vector<std::string>{});

        // Cancel has closed the first dialog, so the offer is opened again. The comparison below
        // covers both rounds: one action in all means that the cancelled round added none.
        c.show();
        road.press(dialogShowing(c.title), "Ds325");
        EXPECT_EQ(dialogShowing(c.title), nullptr) << c.title;
        EXPECT_EQ(road.actions(), std::vector<std::string>{c.action});
    }
}

// Being at the limit is enough to have nothing to sell: power 50 of 50, or a bag exactly at the
// configured maximum. A notice then takes the place of the offer, and no request goes out.
TEST(ZyStore, OffersThatHaveNothingToSellOnlySaySo) {
    PopupRoad road;
    road.player()->setRolePower(50);
    ZyStore::showRecoverPowerPopMenu();
    EXPECT_EQ(dialogShowing("Ds38"), nullptr);
    EXPECT_NE(dialogShowing("Ds477"), nullptr);
    road.player()->setRoleBagMax(ZyPlayerData::sm_role_bag_max_conf);
    ZyStore::showExpandPackagePopMenu();
    EXPECT_EQ(dialogShowing("Ds42"), nullptr);
    EXPECT_NE(dialogShowing("Ds9380"), nullptr);
    EXPECT_EQ(road.actions(), std::vector<std::string>{});
}

// Too few stones: the lack pop-up, the offer kept; the reward list's button runs it once.
TEST(ZyStore, ALackingOfferWaitsForThePurchasesRewardButton) {
    // 2 stones do not cover the price of 6. The confirm therefore sends nothing, opens the lack
    // pop-up and keeps the bag extension as the pre-order action.
    PopupRoad road(2);
    ZyStore::showExpandPackagePopMenu();
    road.press(dialogShowing("Ds42"), "Ds325");
    ASSERT_NE(dialogShowing("Ds53"), nullptr);
    EXPECT_TRUE(road.data->hasPreOrderAction());
    EXPECT_EQ(road.actions(), std::vector<std::string>{});

    // Set by hand to 2 + 58 = 60, to match the bundle shown next. The kept extension counts the
    // stones when it runs, so they must be there before the button is pressed.
    road.player()->setRoleMStone(60);
    ZyStore::showTreasureDataAttach(reward(0, 58, 0), "Ds17");
    ZyBattleMenuLayer* list = dialogShowing("Ds17");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(shows(list, "Ds55 58"));
    road.press(list, "Ds59");
    EXPECT_EQ(dialogShowing("Ds17"), nullptr);
    // The kept action is cleared as it runs. This is what makes the second reward list below a
    // plain one: its button closes it, and the single bag purchase stays the only action.
    EXPECT_FALSE(road.data->hasPreOrderAction());
    EXPECT_EQ(road.actions(), std::vector<std::string>{"user.buyBag"});
    // Another reward list runs nothing more.
    ZyStore::showTreasureDataAttach(reward(5, 0, 0), "Ds17");
    road.press(dialogShowing("Ds17"), "Ds59");
    EXPECT_EQ(road.actions(), std::vector<std::string>{"user.buyBag"});
}

// The power lack leads to the home map and the stone lack to the magic-stone shop, which gets a
// navigation controller of its own. Cancel on the stone lack leaves the running screen alone.
TEST(ZyStore, TheLacksLeadHomeOrToTheShop) {
    PopupRoad road;
    ZyStore::showRoleMaxPowerLack();
    road.press(dialogShowing("Ds41"), "Ds325");
    // The screen is read two frames after the tap, to give the change of layers time to happen.
    road.rig.stepFrames(2);
    EXPECT_NE(dynamic_cast<ZyHomeMap*>(PopupRoad::screen()), nullptr);

    ZyStore::showMstoneLack();
    road.press(dialogShowing("Ds53"), "Ds325");
    road.rig.stepFrames(2);
    auto* controller = dynamic_cast<ZyNavigationController*>(PopupRoad::screen());
    ASSERT_NE(controller, nullptr);
    auto* shop = dynamic_cast<ZyMStoneStore*>(controller->getTopLayer());
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isInNavigation());

    ZyStore::showMstoneLack();
    road.press(dialogShowing("Ds53"), "Ds326");
    EXPECT_EQ(dialogShowing("Ds53"), nullptr);
    // The same controller as before the pop-up: cancelling over the shop neither closes it nor
    // opens a second one.
    EXPECT_EQ(PopupRoad::screen(), controller);
}

// A full bag offers three ways to make room and no cancel; the bag extension counts the stones
// first like its offer.
TEST(ZyStore, AFullBagLeadsToTheThreeWaysOfMakingRoom) {
    // arrived is called after the tap and two more frames, and looks up the running screen itself,
    // since the two list screens come with a new controller.
    struct Case {
        const char* caption;
        std::function<bool()> arrived;
    };
    // With 2 stones the bag extension ends at the lack pop-up, so its case needs no request. The
    // other two are known by the type of the controller's top layer.
    const Case cases[] = {
        {"Ds47", [] { return dialogShowing("Ds53") != nullptr; }},  // 2 stones: the lack first
        {"Ds49",
         [] {
             auto* c = dynamic_cast<ZyNavigationController*>(PopupRoad::screen());
             return c && dynamic_cast<ZyPetList*>(c->getTopLayer());
         }},
        {"Ds51",
         [] {
             auto* c = dynamic_cast<ZyNavigationController*>(PopupRoad::screen());
             return c && dynamic_cast<ZySellPets*>(c->getTopLayer());
         }},
    };
    for (const Case& c : cases) {
        PopupRoad road(2);
        // The pop-up is called directly and does not depend on how many cards the player has; the
        // test does not fill the bag.
        ZyStore::showPetFullPopMenu();
        ZyBattleMenuLayer* full = dialogShowing("Ds45");
        ASSERT_NE(full, nullptr);
        for (const char* text : {"Ds46", "Ds48", "Ds50"}) EXPECT_TRUE(shows(full, text));
        EXPECT_EQ(buttonCaptioned(full, "Ds326"), nullptr);
        road.press(full, c.caption);
        road.rig.stepFrames(2);
        EXPECT_EQ(dialogShowing("Ds45"), nullptr) << c.caption;
        EXPECT_TRUE(c.arrived()) << c.caption;
    }
}

// The amounts row starts at -78 per amount shown, or -260 for all three, 170 apart.
TEST(ZyStore, TheRewardListsAmountsSoulsAndCards) {
    struct Start {
        int count;
        std::vector<float> starts;
    };
    // For one or two amounts the start is -78 * count + 170 * n: two amounts give -156 and -156 +
    // 170 = 14. Three start at -260 instead of -234, then come -90 and 80.
    for (const Start& s : {Start{1, {-78}}, Start{2, {-156, 14}}, Start{3, {-260, -90, 80}}})
        for (size_t n = 0; n < s.starts.size(); ++n)
            EXPECT_FLOAT_EQ(ZyStore::amountStart(static_cast<int>(n), s.count), s.starts[n]);

    PopupRoad road;
    struct Case {
        engine::RefPtr<ZyTreasureData> bundle;
        std::vector<std::pair<std::string, float>> labels;  // text, x from the row's middle
    };
    // The label stands right of its amount's start: 70 for coins and stones, 84 for friend points.
    // With all three that gives -260 + 70 = -190, -90 + 70 = -20 and 80 + 84 = 164. Souls stand 90
    // to each side of the middle, or at 0 when there is one kind. An amount of 0 gets no label and
    // no room.
    const Case cases[] = {
        {reward(5, 0, 0), {{"Ds54 5", -8}}},
        {reward(0, 6, 7), {{"Ds55 6", -86}, {"Ds56 7", 98}}},
        {reward(5, 6, 7), {{"Ds54 5", -190}, {"Ds55 6", -20}, {"Ds56 7", 164}}},
        {reward(0, 0, 0, 1, 3), {{"Ds57 1", -90}, {"Ds58 3", 90}}},
        {reward(0, 0, 0, 0, 3), {{"Ds58 3", 0}}},
    };
    for (const Case& c : cases) {
        ZyStore::showTreasureDataAttach(c.bundle, "Ds29");
        ZyBattleMenuLayer* list = dialogShowing("Ds29");
        ASSERT_NE(list, nullptr);
        for (const auto& expected : c.labels) {
            const engine::Node* found = nullptr;
            // The labels sit two levels down: the inner layer holds the rows, and each row holds
            // its labels. The row is needed as well, since the position is relative to it.
            for (engine::Object* row : *list->getInnerLayer()->getChildren())
                for (engine::Object* o : *static_cast<engine::Node*>(row)->getChildren())
                    if (auto* label = dynamic_cast<engine::Label*>(o))
                        if (label->getString() == expected.first) found = label;
            ASSERT_NE(found, nullptr) << expected.first;
            // Positions count from the row's left edge, so half of the row's width is taken off to
            // get the distance from its middle.
            const float middle = found->getParent()->getContentSize().width / 2;
            EXPECT_FLOAT_EQ(found->getPosition().x - middle, expected.second) << expected.first;
        }
        // Removed at once, without its button, so that the next search for "Ds29" cannot find this
        // dialog again.
        list->removeFromParent();
    }
    // Title and button only.
    ZyStore::showTreasureDataAttach(reward(0, 0, 0), "Ds29");
    // The full list of texts is compared, so a row with a zero amount or an empty soul row would
    // fail here.
    EXPECT_EQ(teststore::textsOf(dialogShowing("Ds29")),
              (std::vector<std::string>{"Ds29", "Ds59"}));
}

// Cards waiting for their summon are not listed: they come through the second dialog.
TEST(ZyStore, PendingSummonCardsStayOffTheRewardList) {
    PopupRoad road;
    // The same two cards are shown twice. With a pending count of 0 both names are listed; with 2
    // neither is, though the bundle still holds the cards.
    for (int pending : {0, 2}) {
        engine::RefPtr<ZyTreasureData> bundle = reward(0, 30, 0);
        engine::Array* cards = engine::Array::create();
        cards->addObject(testpets::Card::pet("1", 157).name("Sprout").make());
        cards->addObject(testpets::Card::pet("2", 158).name("Ember").make());
        bundle->setPets(cards);
        bundle->setPromotionSum(pending);
        ZyStore::showTreasureDataAttach(bundle, "Ds17");
        ZyBattleMenuLayer* list = dialogShowing("Ds17");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(shows(list, "Sprout"), pending == 0) << pending;
        EXPECT_EQ(shows(list, "Ember"), pending == 0) << pending;
        list->removeFromParent();
    }
}

TEST(ZyStore, RewardCardsJoinTheBagAndPlayTheirSummon) {
    // The cards join the bag as soon as the menu is called, before their summon has played. The
    // effect is given the same bundle and shows several cards, because there are two.
    PopupRoad road;
    const unsigned bag = road.player()->getPetsBag()->count();
    engine::RefPtr<ZyTreasureData> bundle = reward(0, 0, 0);
    engine::Array* cards = engine::Array::create();
    // The stars differ so that the check on the effect can tell the cards apart: it reports 4 from
    // the second card and not 2 from the first.
    cards->addObject(testpets::Card::pet("71", 157).star(2).make());
    cards->addObject(testpets::Card::pet("72", 158).star(4).make());
    bundle->setPets(cards);
    ZyStore::showBuyMstoneRewardMenu(bundle);
    EXPECT_EQ(road.player()->getPetsBag()->count(), bag + 2);
    ZySummonPetEffect* summon = nullptr;
    // The effect is laid directly on the running screen, so it is found among that screen's
    // children by type and not as a dialog.
    for (engine::Object* o : *PopupRoad::screen()->getChildren())
        if (auto* s = dynamic_cast<ZySummonPetEffect*>(o)) summon = s;
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->getZOrder(), ZyStore::kSummonZOrder);
    EXPECT_TRUE(summon->isManyCards());
    EXPECT_EQ(summon->getStar(), 4);  // the last card's
    EXPECT_EQ(summon->getReward(), bundle.get());

    // No card: the internal check, and nothing else.
    ZyStore::showBuyMstoneRewardMenu(reward(5, 0, 0));
    // One message box in all: the call with cards raised none, and the empty bundle raised this
    // one. The bag keeps its two new cards and gains nothing.
    EXPECT_EQ(road.rig.messageBoxes().size(), 1u);
    EXPECT_EQ(road.player()->getPetsBag()->count(), bag + 2);
}

// Opened over another pop-up, a store pop-up still takes its taps.
TEST(ZyStore, APopupOverAnotherTakesTheTaps) {
    // The lack pop-up is opened first and so lies below. It must survive the tap on the reward
    // list, which shows that the tap did not reach it.
    PopupRoad road;
    ZyStore::showMstoneLack();
    ZyStore::showTreasureDataAttach(reward(1, 0, 0), "Ds17");
    road.press(dialogShowing("Ds17"), "Ds59");
    EXPECT_EQ(dialogShowing("Ds17"), nullptr);
    EXPECT_NE(dialogShowing("Ds53"), nullptr);
}

// The reward cards of a purchase: not on its list; its button opens the second dialog, whose
// button puts them into the bag and summons them all.
TEST(ZyStore, PromotionCardsComeThroughTheSecondDialogAndTheirSummon) {
    PopupRoad road;
    const unsigned bag = road.player()->getPetsBag()->count();
    // The whole way of a purchase: the order result brings the bundle, its list opens, the list's
    // button opens the second dialog, and that dialog's button books the cards and starts the
    // summon.
    road.data->requestOrderResult("1767603600-1001-2");
    // "spanBuyMstone_sum" of 2 goes with the two cards below it and marks them as waiting, which
    // keeps their names off the first list.
    road.reply("booking.getOrderResult", R"({"result": true, "order": "1767603600-1001-2",
        "role_mstone": 5, "order_mstone": 330, "firstbuy": 1, "spanBuyMstone_sum": 2,
        "RewardEquip_pets": [{"pet_id": "9101", "pet_conf_id": 158, "pet_name": "Ember",
                              "pet_start_lev": 2},
                             {"pet_id": "9102", "pet_conf_id": 159, "pet_name": "Great Sprout",
                              "pet_start_lev": 3}]})");
    ZyBattleMenuLayer* list = dialogShowing("Ds502");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(shows(list, "Ember"));
    road.press(list, "Ds59");
    ZyBattleMenuLayer* second = dialogShowing("Ds550 2 2");
    ASSERT_NE(second, nullptr) << testing::PrintToString(teststore::dialogTexts());
    // The first button has not touched the bag yet; the cards join it when the second dialog is
    // confirmed.
    EXPECT_EQ(road.player()->getPetsBag()->count(), bag);
    road.press(second, "Ds59");
    EXPECT_EQ(dialogShowing("Ds550 2 2"), nullptr);
    EXPECT_EQ(road.player()->getPetsBag()->count(), bag + 2);
    // The count is set back to 0 once the cards are handed over, so the bundle no longer counts as
    // one with cards waiting.
    EXPECT_EQ(road.data->getPendingRewardBundle()->getPromotionSum(), 0);
    ZySummonPetEffect* summon = nullptr;
    for (engine::Object* o : *PopupRoad::screen()->getChildren())
        if (auto* s = dynamic_cast<ZySummonPetEffect*>(o)) summon = s;
    ASSERT_NE(summon, nullptr);
    EXPECT_TRUE(summon->isManyCards());
    // The star of the last card, from its "pet_start_lev" of 3; the first card has 2.
    EXPECT_EQ(summon->getStar(), 3);
}

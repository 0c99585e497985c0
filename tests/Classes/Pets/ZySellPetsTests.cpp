// The sale screen: prices and their texts, the bar, the confirmation of a rare card, the sale's
// answer and its refusal, and where back leads.
#include "Pets/ZySellPets.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../PetFixture.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "PetManageRig.h"
#include "Pets/ZyPetList.h"

using testpets::Bag;
using testpets::Card;
using testpets::ManageRig;

namespace {

// "1" a 2-star pet worth 10 x 100 + 3 plus points, "2" a 3-star material worth 500, "3" a
// 3-star pet worth 5 x 2000, "4" a plain pet worth 1.
void installBag() {
    // Makes configuration 172, the one card "2" has, a material. That is what lets a 3-star card
    // be sold without a question.
    testpets::saveMaterials("[172]");
    Bag bag;
    bag.add(Card::pet("1", 170).level(10, 20).price(100).star(2).plus(1, 0, 2).created(9));
    bag.add(Card::pet("2", 172).type(5).level(1, 1).price(500).star(3).created(8));
    bag.add(Card::pet("3", 171).level(5, 20).price(2000).star(3).created(7));
    bag.add(Card::pet("4", 173).price(1).created(6));
    // The 1000 is the balance that the sale test adds its proceeds to.
    bag.capacity(20).install()->setRoleGil(1000);
}

// The helpers below go through the sale pointer, which is null until openSale has run. The bag is
// installed before that, so that the screen finds its cards.
struct SaleRig : ManageRig {
    ZySellPets* sale = nullptr;
    ZyNavigationController* controller = nullptr;

    void openSale() {
        sale = ZySellPets::create();
        controller = open(sale);
    }
    ZyAllPetList* grid() const { return sale->getPetGrid(); }
    // Each tap toggles a card, so naming one that is already chosen takes it out again.
    void choose(const std::vector<const char*>& ids) {
        for (const char* id : ids) tapCard(grid(), id);
    }
    void tapSell() {
        tapButton(sale->getDownBar()->getSellButton());
        rig.stepFrames(1);
    }
    std::string count() const { return rig.textOf(sale->getDownBar()->getCountLabel()); }
    std::string price() const { return rig.textOf(sale->getDownBar()->getPriceLabel()); }
    engine::Color3 caption() const {
        return sale->getDownBar()->getSellButton()->getBMLabel()->getColor();
    }
    // Joins the ids of all sale requests sent so far, in sending order. A sale tried twice would
    // list its cards twice, so read this after the first request.
    std::vector<std::string> soldIds() const {
        std::vector<std::string> ids;
        for (const Json::Value& request : requestsOf("pet.sale"))
            for (const Json::Value& id : request["pet_id"]) ids.push_back(id.asString());
        return ids;
    }
};

const engine::Color3 kGrey(166, 166, 166);

}  // namespace

TEST(ZySellPets, APriceIsLevelTimesThePricePlusTenThousandAPlusPointShownWholeOrInTenThousands) {
    struct Case {
        int level, price, hp, atk, rec;
        int total;
        const char* shown;
    };
    // 10000 is still shown whole and 10001 is the first price in ten thousands, with the remainder
    // dropped: 25000 gives 2W. In the fourth row 10 x 100 makes 1000 and the three plus points add
    // 30000. A level of 0 is worth nothing. The largest int divided by 10000 gives 214748.
    const Case cases[] = {
        {1, 10000, 0, 0, 0, 10000, "10000"},
        {1, 10001, 0, 0, 0, 10001, "1W"},
        {1, 25000, 0, 0, 0, 25000, "2W"},
        {10, 100, 1, 0, 2, 31000, "3W"},
        {0, 0, 0, 0, 0, 0, "0"},
        // Beyond the integers the price stays at the top rather than wrapping.
        {INT_MAX, INT_MAX, 0, 0, 0, INT_MAX, "214748W"},
    };
    engine::test::Rig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total));
        // Held while both checks run. The 99 is the card's highest level and plays no part in the
        // price.
        engine::RefPtr<ZyCardData> card =
            Card::pet("1", 170).level(c.level, 99).price(c.price).plus(c.hp, c.atk, c.rec).make();
        EXPECT_EQ(ZySellPets::salePrice(card), c.total);
        EXPECT_EQ(ZySellPetListDownBar::priceText(c.total), c.shown);
    }
}

TEST(ZySellPets, TheBarCountsTheChosenCardsAndAddsTheirPrices) {
    SaleRig r;
    installBag();
    r.openSale();
    // The 10 is a limit of the sale itself; the bag holds 4 cards and has room for 20.
    EXPECT_EQ(r.count(), "0/10");
    EXPECT_EQ(r.price(), "0");
    EXPECT_TRUE(r.caption() == kGrey);
    EXPECT_EQ(r.rig.textOf(r.controller->getBottomBorder()->getTitleLabel()), "Ds190");
    r.choose({"1", "4"});
    EXPECT_EQ(r.count(), "2/10");
    EXPECT_EQ(r.price(), "3W");  // 31000 + 1
    EXPECT_TRUE(r.caption() == engine::Color3(255, 255, 255));
    // The second tap on "1" takes it out, and its 31000 goes from the sum, leaving the 1 of card
    // "4".
    r.choose({"1"});
    EXPECT_EQ(r.count(), "1/10");
    EXPECT_EQ(r.price(), "1");
    // Nothing chosen: the sell button does nothing.
    r.choose({"4"});
    r.tapSell();
    EXPECT_EQ(r.countOf("pet.sale"), 0u);
}

TEST(ZySellPets, OnlyARareCardThatIsNoMaterialAsksFirst) {
    struct Case {
        std::vector<const char*> ids;
        bool asks;
    };
    // "1" has too few stars to ask and "2" is a material. "3" asks, and one such card is enough to
    // make a mixed choice ask too.
    const Case cases[] = {{{"1"}, false}, {{"2"}, false}, {{"3"}, true}, {{"1", "3"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.back());
        SaleRig r;
        installBag();
        r.openSale();
        r.choose(c.ids);
        r.tapSell();
        r.settle();
        engine::Node* confirmation = ZySellPets::getConfirmation();
        EXPECT_EQ(confirmation != nullptr, c.asks);
        // Without a question the request has already gone out with the tap. With one, nothing may
        // be sent until it is confirmed.
        EXPECT_EQ(r.countOf("pet.sale"), c.asks ? 0u : 1u);
        if (!c.asks) continue;
        EXPECT_EQ(confirmation->getZOrder(), ZySellPets::kConfirmZOrder);
        EXPECT_NE(teststore::dialogShowing("Ds191"), nullptr);
        // Cancel keeps the choice and sends nothing; confirm sends it.
        r.tapButton(teststore::buttonCaptioned(confirmation, "Ds326"));
        r.rig.stepFrames(1);
        EXPECT_EQ(ZySellPets::getConfirmation(), nullptr);
        EXPECT_EQ(r.countOf("pet.sale"), 0u);
        EXPECT_EQ(r.grid()->getSelectedPets()->count(), c.ids.size());
        // Selling again without choosing works only because cancel kept the choice. The dialog is
        // a new one, so it is fetched again below rather than through the old pointer.
        r.tapSell();
        r.settle();
        r.tapButton(teststore::buttonCaptioned(ZySellPets::getConfirmation(), "Ds325"));
        r.rig.stepFrames(1);
        EXPECT_EQ(ZySellPets::getConfirmation(), nullptr);
        EXPECT_EQ(r.countOf("pet.sale"), 1u);
    }
}

TEST(ZySellPets, ASaleTakesTheCardsAndPaysTheirPriceAndARefusalChangesNothing) {
    SaleRig r;
    installBag();
    r.openSale();
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    r.choose({"4", "1"});
    r.tapSell();
    // The ids go out in the order of the taps, "4" before "1", and not in the order of the bag.
    EXPECT_EQ(r.soldIds(), (std::vector<std::string>{"4", "1"}));
    EXPECT_TRUE(r.controller->haveLoadingLayer());

    // A refusal must leave the bag, the money and the choice as they were, and still take the
    // loading layer away.
    r.reply("pet.sale", R"({"result": false, "msg": "Not now"})");
    EXPECT_EQ(player->getPetsBag()->count(), 4u);
    EXPECT_EQ(player->getRoleGil(), 1000);
    EXPECT_EQ(r.grid()->getSelectedPets()->count(), 2u);
    EXPECT_EQ(r.port.alerts, std::vector<std::string>{"Not now"});
    EXPECT_FALSE(r.controller->haveLoadingLayer());

    r.settle();
    // Takes the refusal's message off before the second try. The choice is still there, so the
    // sell button can be tapped at once.
    SceneManager::sharedInstance()->getCurrentRunningLayer()->removeChild(
        teststore::dialogShowing("Not now"));
    r.tapSell();
    r.reply("pet.sale", R"({"result": true})");
    EXPECT_EQ(player->getPetsBag()->count(), 2u);
    EXPECT_EQ(testpets::card("1"), nullptr);
    EXPECT_EQ(testpets::card("4"), nullptr);
    // The sum paid is the exact 31000 + 1, although the bar shows it only as 3W.
    EXPECT_EQ(player->getRoleGil(), 1000 + 31001);
    EXPECT_EQ(r.port.alerts.back(), "Ds192 31001");
    EXPECT_EQ(r.grid()->getSelectedPets()->count(), 0u);
    // "2" was never chosen, and it must not turn up as selected once the sold cards have left the
    // grid.
    EXPECT_EQ(r.cellOf(r.grid(), "2")->isSelected(), false);
    EXPECT_EQ(r.count(), "0/10");
    EXPECT_EQ(r.price(), "0");
    EXPECT_FALSE(r.controller->haveLoadingLayer());
}

TEST(ZySellPets, BackAtTheRootGoesHomeOrToThePetList) {
    for (bool fromHome : {true, false}) {
        SCOPED_TRACE(fromHome ? "from home" : "from the pet-full pop-up");
        SaleRig r;
        installBag();
        ZySellPets* sale = ZySellPets::create();
        // Set before the screen is opened. This flag alone decides between the two ways back.
        sale->setOpenedFromHome(fromHome);
        r.open(sale);
        // Calls the back button's handler directly, without a sender. The sale screen is the root
        // here, so there is no screen below it to return to.
        r.navigation()->popLayerButtonCallback(nullptr);
        r.settle();
        SceneManager* scenes = SceneManager::sharedInstance();
        if (fromHome)
            EXPECT_EQ(scenes->getCurrentRunningLayer(), scenes->layerForKey(kZyMainPageSceneKey));
        else
            EXPECT_NE(dynamic_cast<ZyPetList*>(r.topScreen()), nullptr);
    }
}

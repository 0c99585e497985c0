// The handbook: the catalogue's id range, numbers or type icons by the bag order, the read-only
// detail at the top level, and the screen's bar.
#include "Pets/ZyPetHandBook.h"

#include <gtest/gtest.h>

#include <string>

#include "Global/Data/ZyCardData.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "PetManageRig.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "Pets/ZyPetInfoDetail.h"

using testpets::ManageRig;

namespace {

void installCatalogue() {
    // The ids sit on the borders: 9999 is the last pet, 10000 the first piece of equipment, 19999
    // the last one, and 20000 the first id that is not listed. Only Ember has stats and a type, so
    // the tests on those look at cell 0.
    testpets::saveHandBook(R"([
        {"pet_conf_id": 7, "pet_name": "Ember", "pet_max_lev": 10, "pet_type": 23,
         "pet_hp": 100, "pet_hp_max": 1000, "pet_attack": 10, "pet_attack_max": 100,
         "pet_return": 1, "pet_return_max": 10, "pet_growth_type": 2, "pet_decline": 4},
        {"pet_conf_id": 9999, "pet_name": "Last pet", "pet_max_lev": 5},
        {"pet_conf_id": 10000, "pet_name": "Charm", "pet_max_lev": 1},
        {"pet_conf_id": 19999, "pet_name": "Last piece", "pet_max_lev": 1},
        {"pet_conf_id": 20000, "pet_name": "Boost"},
        {"pet_conf_id": 25000, "pet_name": "Far boost"}])");
}

struct BookRig : ManageRig {
    ZyPetHandBook* book = nullptr;
    ZyNavigationController* controller = nullptr;

    // Each call builds a new screen and overwrites both pointers, so cells taken from an earlier
    // screen must not be used after it.
    void openBook() {
        book = ZyPetHandBook::create();
        controller = open(book);
    }
    // Gives null when there is no cell at the index or it is of another class; the tests use the
    // result directly, so they ask only for cells that are showing.
    ZyPetHeaderCellInList* cell(unsigned idx) const {
        return dynamic_cast<ZyPetHeaderCellInList*>(
            book->getPetList()->getTableView()->cellAtIndex(idx));
    }
};

}  // namespace

TEST(ZyPetHandBook, ListsTheTableBelow20000PetsThenEquipmentAtTheirTopLevel) {
    BookRig r;
    // The table is saved before the screen is opened, since the screen fills its grid from it.
    installCatalogue();
    r.openBook();
    ASSERT_EQ(r.book->getChildByTag(ZyPetHandBook::kGridTag), r.book->getPetList());
    EXPECT_EQ(r.book->getPetList()->getTableView()->getCellCount(), 4u);
    struct Row {
        int confId;
        bool pet;
        int level;
    };
    // The level expected of each row is its pet_max_lev, and the flag is false from 10000 on,
    // where cards are equipment.
    const Row rows[] = {{7, true, 10}, {9999, true, 5}, {10000, false, 1}, {19999, false, 1}};
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].confId);
        ZyCardData* card = r.cell(i)->getCardData();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getPetConfId(), rows[i].confId);
        EXPECT_EQ(dynamic_cast<ZyPetData*>(card) != nullptr, rows[i].pet);
        EXPECT_EQ(card->getPetLevel(), rows[i].level);
        EXPECT_EQ(r.rig.textOf(r.cell(i)->getSortedInfoLabel()),
                  "No." + std::to_string(rows[i].confId));
        // Catalogue cards carry none of the marks that a grid of owned cards can show.
        EXPECT_FALSE(r.cell(i)->isSelected() || r.cell(i)->isDisabled() || r.cell(i)->isUsing());
    }
    ZyBottomBorder* bar = r.controller->getBottomBorder();
    EXPECT_EQ(r.rig.textOf(bar->getTitleLabel()), "Ds146");
    // The bar has nothing to do here beyond its title: the function button is disabled and the
    // caption hidden.
    EXPECT_EQ(bar->getFunctionButton()->getButtonState(), kZyButtonStateDisabled);
    EXPECT_FALSE(bar->getCaptionLabel()->isVisible());
    // Back goes home.
    r.controller->popLayerButtonCallback(nullptr);
    // The change of scene needs frames to happen before the running layer is asked for.
    r.rig.stepFrames(2);
    SceneManager* scenes = SceneManager::sharedInstance();
    EXPECT_EQ(scenes->getCurrentRunningLayer(), scenes->layerForKey(kZyMainPageSceneKey));
}

TEST(ZyPetHandBook, ThePetTypeOrderChosenElsewhereShowsTypeIconsInsteadOfNumbers) {
    BookRig r;
    installCatalogue();
    testpets::Bag().install();
    // The order belongs to the player's bag and is set before the screen opens; the handbook only
    // follows it.
    ZyDataManager::sharedInstance()->setPlayerAllPetsDataSortType(kDataSortPetType, false, false);
    r.openBook();
    ZyPetHeaderCellInList* ember = r.cell(0);
    EXPECT_FALSE(ember->getSortedInfoLabel()->isVisible());
    // Ember's pet_type 23 is read digit by digit: 2 is the first type and 3 the second.
    EXPECT_EQ(ember->getPetType(0), 2);
    EXPECT_EQ(ember->getPetType(1), 3);
    EXPECT_NE(ember->getChildByTag(ZyPetHeaderCellInList::kFirstTypeIconTag), nullptr);
    // Back to another order on the next entry: numbers again.
    ZyDataManager::sharedInstance()->setPlayerAllPetsDataSortType(kDataSortCost, false, false);
    r.openBook();
    // The cell is fetched again because the one in ember belongs to the screen opened before.
    EXPECT_TRUE(r.cell(0)->getSortedInfoLabel()->isVisible());
    EXPECT_EQ(r.rig.textOf(r.cell(0)->getSortedInfoLabel()), "No.7");
}

TEST(ZyPetHandBook, ATapOrALongPressShowsTheReadOnlyDetailAtTheTopLevel) {
    BookRig r;
    installCatalogue();
    r.openBook();
    // Searches the controller's children anew at each call, so it also shows that a detail has
    // gone.
    auto detail = [&r]() -> ZyPetInfoDetail* {
        for (engine::Object* o : *r.controller->getChildren())
            if (auto* d = dynamic_cast<ZyPetInfoDetail*>(o)) return d;
        return nullptr;
    };
    // Both gestures run on the same screen, so the second also proves that the first left nothing
    // behind.
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "long press" : "tap");
        ZyButton* head = r.cell(0)->getHeadButton();
        if (hold)
            r.rig.hold(engine::test::Rig::centerOf(head->getCurrentImage()), 0.3);
        else
            r.tapButton(head);
        ZyPetInfoDetail* shown = detail();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->isEditable());
        EXPECT_EQ(shown->getZOrder(), ZyPetHandList::kDetailZOrder);
        EXPECT_EQ(shown->getCard()->getPetConfId(), 7);
        // The texts show the _max values, 1000 and 100, because the catalogue's card is already
        // full-grown.
        EXPECT_EQ(r.rig.textOf(shown->getLayoutNode(ZyPetInfoDetail::kTagHP)), "1000");
        EXPECT_EQ(r.rig.textOf(shown->getLayoutNode(ZyPetInfoDetail::kTagAttack)), "100");
        EXPECT_EQ(r.rig.textOf(shown->getLayoutNode(ZyPetInfoDetail::kTagLevel)), "Lv.Max");
        // The detail is taken away by hand so that the frame after it can reveal a second one.
        shown->removeFromParent();
        r.rig.stepFrames(1);
        // One detail a touch: a long press opens no second one as the finger lifts.
        EXPECT_EQ(detail(), nullptr);
    }
    // Looking at a card does not choose it: the list still has no single card selected after both
    // gestures.
    EXPECT_EQ(r.book->getPetList()->getSinglePetData(), nullptr);
    EXPECT_EQ(r.assertBoxes(), 0u);
}

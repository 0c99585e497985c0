// The pet grid: what each kind lists, greys and marks, single and numbered multiple choice, taps
// and holds through the touch dispatcher, sort texts, the sort pop-up, the cell registry and
// cell reuse over a large bag.
#include "Pets/ZyAllPetList.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../JsonFixture.h"
#include "../PetFixture.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyListHeader.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "PetScreenRig.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyPenetrateCellMgr.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetSortPop.h"

using testpets::Bag;
using testpets::Card;
using testpets::PetScreenRig;

namespace {

// Counts the grid's calls to its owner.
class Owner : public engine::Object {
public:
    void onPick(engine::Object* grid) {
        ++picks;
        last = dynamic_cast<ZyAllPetList*>(grid);
    }
    engine::ObjectSelector selector() const {
        return engine::selector<engine::ObjectSelector>(&Owner::onPick);
    }
    int picks = 0;
    ZyAllPetList* last = nullptr;
};

// The marks of the cell showing a card: "-" when no cell shows it, else d(isabled), u(sing),
// e(quipped), c(ommand lack), or "." for none.
std::string marksOf(ZyAllPetList* grid, const char* id) {
    ZyPetHeaderCellInList* cell = PetScreenRig::cellOf(grid, testpets::card(id));
    if (!cell) return "-";
    std::string marks;
    if (cell->isDisabled()) marks += "d";
    if (cell->isUsing()) marks += "u";
    if (cell->isEquiped()) marks += "e";
    if (cell->isCommandLack()) marks += "c";
    return marks.empty() ? "." : marks;
}

unsigned listedCards(ZyAllPetList* grid) {
    unsigned n = 0;
    for (unsigned idx : grid->getTableView()->getShownIndices()) {
        ZyPetHeaderCellInList* cell = PetScreenRig::cell(grid, idx);
        if (cell && cell->getCardData()) ++n;
    }
    return n;
}

void installEvolution() {
    ASSERT_TRUE(ZyEvolveMaterialsInfoHelper::sharedInstance()->savePetEvolveInfo(testjson::parse(
        R"({"version": 1, "pet_evolve": {"157": {"evolve_out": 159, "evolve_material": []}}})")));
    ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo();
}

// Forty cards, one or more in each state a grid tells apart: 1, 2 and 9 in the current team
// (9 also too dear), 3 in another team, 4 wearing equipment 31, 5 a material (pet type 5), 6 with
// an evolution, 7 too dear, 8 the card being grown, 10..30 plain; 31 worn, 32..40 free
// equipment.
Bag fortyCards() {
    Bag bag;
    auto add = [&bag](Card card, int id) {
        // Newest first: the lower the id, the earlier in the bag.
        bag.add(card.created(1000 - id));
    };
    add(Card::pet("1", 170), 1);
    add(Card::pet("2", 170), 2);
    add(Card::pet("3", 171), 3);
    add(Card::pet("4", 172).slots(2).wears(0, "31"), 4);
    add(Card::pet("5", 173).type(5), 5);
    add(Card::pet("6", 157), 6);
    add(Card::pet("7", 174).cost(12), 7);
    add(Card::pet("8", 175), 8);
    add(Card::pet("9", 176).cost(12), 9);
    for (int id = 10; id <= 30; ++id) add(Card::pet(std::to_string(id), 180), id);
    add(Card::equip("31", 10030), 31);
    for (int id = 32; id <= 40; ++id) add(Card::equip(std::to_string(id), 10031), id);
    return bag.team(0, {"1", "2", "9"}).team(1, {"3"}).capacity(40);
}

// Tall enough to show all forty cells at once.
const float kTallGrid = 910;

}  // namespace

TEST(ZyAllPetList, EachKindListsGreysAndMarksByTheCardsState) {
    PetScreenRig r;
    installEvolution();
    fortyCards().install();
    // Per card, for the kinds 0 (team slot, 5 cost free) to 6.
    struct Row {
        const char* id;
        std::array<const char*, 7> kinds;
    };
    const Row rows[] = {
        {"1", {"du", "u", "du", "-", "du", "u", "-"}},   // current team
        {"3", {".", "u", "du", "-", "du", "u", "-"}},    // another team
        {"4", {"e", ".", "de", "-", "de", "e", "-"}},    // wears equipment
        {"5", {".", "-", ".", "-", ".", ".", "-"}},      // pet type 5
        {"6", {".", ".", ".", ".", ".", ".", "-"}},      // evolves
        {"7", {"dc", ".", ".", "-", ".", ".", "-"}},     // costs more than is free
        {"8", {".", ".", "du", "-", ".", ".", "-"}},     // the card being grown
        {"9", {"du", "u", "du", "-", "du", "u", "-"}},   // current team, too dear
        {"10", {".", ".", ".", "-", ".", ".", "-"}},     // plain
        {"31", {"-", "u", "du", "-", "du", "u", "du"}},  // worn equipment
        {"32", {"-", ".", ".", "-", ".", ".", "."}},     // free equipment
    };
    const unsigned listed[7] = {30, 39, 40, 1, 40, 40, 10};
    for (int kind = kPetListTeamSlot; kind <= kPetListEquipment; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        ZyAllPetList* grid = r.showGrid(kind, kTallGrid, false, kind == kPetListTeamSlot ? 5 : 0);
        if (kind == kPetListReinforceMaterials) {
            grid->setUsingPetData(testpets::card("8"));
            grid->reloadPetsList();
        }
        EXPECT_EQ(grid->getTableView()->getCellCount(), 40u);
        EXPECT_EQ(listedCards(grid), listed[kind]);
        for (const Row& row : rows)
            EXPECT_EQ(marksOf(grid, row.id), row.kinds[static_cast<size_t>(kind)])
                << "card " << row.id;
    }
    // The material grid offers only equipment while an equipment card is being grown.
    ZyDataManager::sharedInstance()->getPlayerData()->setReinforceTarget(testpets::card("32"));
    ZyAllPetList* materials = r.showGrid(kPetListReinforceMaterials, kTallGrid);
    EXPECT_EQ(listedCards(materials), 10u);
    EXPECT_EQ(marksOf(materials, "10"), "-");
    EXPECT_EQ(r.assertBoxes(), 0u);
}

TEST(ZyAllPetList, MultipleChoiceLocksAtItsMaximumAndNumbersTheBadgesInChoiceOrder) {
    PetScreenRig r;
    Bag bag;
    bag.add(Card::pet("1", 170).created(99));
    bag.add(Card::pet("2", 170).slots(1).wears(0, "3").created(98));
    bag.add(Card::equip("3", 10030).created(97));
    for (int id = 4; id <= 20; ++id) bag.add(Card::pet(std::to_string(id), 180).created(100 - id));
    bag.team(0, {"1"}).capacity(20).install();
    struct Case {
        int kind;
        int maximum;
    };
    for (const Case& c : {Case{kPetListSale, 10}, Case{kPetListReinforceMaterials, 5}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ZyAllPetList* grid = r.showGrid(c.kind, 600);
        grid->setSelectMode(kPetListSelectMultiple);
        grid->setMaxCount(c.maximum);
        // Cards 4.. sit at cells 3..; the first three are greyed by the kind's rules.
        auto index = [grid](int id) {
            return PetScreenRig::cellOf(grid, testpets::card(std::to_string(id)))->getIdx();
        };
        for (int id = 4; id < 4 + c.maximum; ++id) r.tapCell(grid, index(id));
        ASSERT_TRUE(grid->isReachMax());
        const unsigned free = index(4 + c.maximum);
        EXPECT_TRUE(PetScreenRig::cell(grid, free)->isDisabled());
        r.tapCell(grid, free);  // locked: nothing happens
        EXPECT_EQ(grid->getSelectedPets()->count(), static_cast<unsigned>(c.maximum));

        // One un-chosen: the free cells come back, those the rules grey stay grey.
        r.tapCell(grid, index(4));
        EXPECT_FALSE(grid->isReachMax());
        EXPECT_FALSE(PetScreenRig::cell(grid, free)->isDisabled());
        for (int id = 1; id <= 3; ++id)
            EXPECT_TRUE(
                PetScreenRig::cellOf(grid, testpets::card(std::to_string(id)))->isDisabled())
                << "card " << id;

        // After a reselect the next choice is numbered 1; un-choosing the second of four
        // renumbers the rest 1, 2, 3 in the order they were chosen.
        grid->removeAllSelectedPets();
        EXPECT_FALSE(PetScreenRig::cell(grid, index(5))->getMulSelectedBg()->isVisible());
        const int picked[] = {9, 6, 12, 7};
        for (int id : picked) r.tapCell(grid, index(id));
        EXPECT_EQ(PetScreenRig::cell(grid, index(9))->getMulSelectedNum(), 1);
        r.tapCell(grid, index(6));
        EXPECT_FALSE(PetScreenRig::cell(grid, index(6))->getMulSelectedBg()->isVisible());
        const int after[] = {9, 12, 7};
        for (int n = 0; n < 3; ++n) {
            ZyPetHeaderCellInList* cell = PetScreenRig::cell(grid, index(after[n]));
            EXPECT_EQ(cell->getMulSelectedNum(), n + 1) << "card " << after[n];
            EXPECT_EQ(r.rig.textOf(cell->getMulSelectedLabel()), std::to_string(n + 1));
        }
    }
}

TEST(ZyAllPetList, SingleChoiceTapsHoldsAndTheEmptyChoiceCell) {
    PetScreenRig r;
    Bag()
        .add(Card::pet("1", 170).created(3))
        .add(Card::pet("2", 171).created(2))
        .add(Card::equip("3", 10030).created(1))
        .team(0, {"1"})
        .capacity(20)
        .install();
    engine::RefPtr<Owner> owner = new Owner();
    owner->release();

    // The pet list: 20 cells for 3 cards; a tap chooses, another moves the choice, an empty
    // slot does nothing, a hold opens the editable detail over the screen.
    ZyAllPetList* list = r.showGrid(kPetListPets, 440);
    list->setTouchCallback(owner, owner->selector());
    EXPECT_EQ(list->getTableView()->getCellCount(), 20u);
    r.tapCell(list, 1);
    EXPECT_EQ(owner->picks, 1);
    EXPECT_EQ(list->getSinglePetData(), testpets::card("2"));
    r.tapCell(list, 0);
    EXPECT_EQ(list->getSinglePetData(), testpets::card("1"));
    EXPECT_TRUE(PetScreenRig::cell(list, 0)->isSelected());
    EXPECT_FALSE(PetScreenRig::cell(list, 1)->isSelected());
    r.tapCell(list, 10);
    EXPECT_EQ(owner->picks, 2);
    engine::Node* over = list->getParent()->getParent();
    auto detailOn = [&over]() -> ZyPetInfoDetail* {
        for (engine::Object* child : *over->getChildren())
            if (auto* detail = dynamic_cast<ZyPetInfoDetail*>(child)) return detail;
        return nullptr;
    };
    r.holdCell(list, 1);
    ZyPetInfoDetail* detail = detailOn();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isEditable());
    EXPECT_EQ(detail->getCard(), testpets::card("2"));
    EXPECT_EQ(detail->getZOrder(), ZyAllPetList::kDetailZOrder);
    EXPECT_EQ(owner->picks, 2);  // a hold is no tap
    detail->removeFromParent();

    // The team slot chooser: a greyed cell (the current team's pet) opens a read-only detail
    // and keeps the choice; a hold there is read-only too.
    ZyAllPetList* slots = r.showGrid(kPetListTeamSlot, 440, true, 10);
    slots->setTouchCallback(owner, owner->selector());
    over = slots->getParent()->getParent();
    EXPECT_EQ(slots->getTableView()->getCellCount(), 21u);
    r.tapCell(slots, 1);
    ASSERT_NE(detailOn(), nullptr);
    EXPECT_FALSE(detailOn()->isEditable());
    EXPECT_EQ(owner->picks, 2);
    detailOn()->removeFromParent();
    // The empty-choice cell clears an earlier choice, so the owner reads none without a check.
    r.tapCell(slots, 2);
    EXPECT_EQ(slots->getSinglePetData(), testpets::card("2"));
    r.tapCell(slots, 0);
    EXPECT_EQ(owner->picks, 4);
    EXPECT_EQ(slots->getSinglePetData(), nullptr);
    EXPECT_FALSE(PetScreenRig::cell(slots, 2)->isSelected());
    EXPECT_EQ(r.assertBoxes(), 0u);
    // Without that cell, reading the choice before one is made fails the check.
    ZyAllPetList* equipment = r.showGrid(kPetListEquipment, 440);
    EXPECT_EQ(equipment->getSinglePetData(), nullptr);
    EXPECT_EQ(r.assertBoxes(), 1u);

    // In the evolution-target grid a greyed cell is chosen like any other.
    installEvolution();
    Bag().add(Card::pet("1", 157)).capacity(5).install();
    ZyAllPetList* evolve = r.showGrid(kPetListEvolveTarget, 440);
    PetScreenRig::cell(evolve, 0)->setDisabled(true);
    r.tapCell(evolve, 0);
    EXPECT_EQ(evolve->getSinglePetData(), testpets::card("1"));
}

TEST(ZyAllPetList, SortTextsTypeIconsAndTheHeader) {
    PetScreenRig r;
    Card top =
        Card::pet("1", 170).level(10, 10).cost(7).type(2, 6).stats(100, 1000, 50, 500, 5, 50);
    Card young = Card::pet("2", 171).level(4, 10).type(3);
    Bag().add(top).add(young).capacity(30).install();
    ZyCardData* a = testpets::card("1");
    ZyCardData* b = testpets::card("2");
    struct Case {
        int sortType;
        ZyCardData* card;
        std::string text;
    };
    const Case cases[] = {
        {kDataSortCost, a, "7"},        {kDataSortLevel, a, "Lv.Max"},
        {kDataSortLevel, b, "Lv.4"},    {kDataSortNewest, a, "Lv.Max"},
        {kDataSortProperty, b, "Lv.4"}, {kDataSortPetType, a, "Ds303"},
        {kDataSortAttack, a, "500"},    {kDataSortHP, a, "1000"},
        {kDataSortRecovery, a, "50"},   {kDataSortNone, a, ""},
    };
    CGameData::sharedInstance()->ParseDisStrData(
        R"(<DisStr><Str ID="303" Desp="Ds303"/></DisStr>)");
    for (const Case& c : cases)
        EXPECT_EQ(ZyAllPetList::getSortedInfo(c.card, c.sortType), c.text)
            << "order " << c.sortType;

    // A grid entering takes the bag order: with the pet-type order its cells show the types'
    // icons in place of the text.
    ZyDataManager::sharedInstance()->setPlayerAllPetsDataSortType(kDataSortPetType, false, false);
    ZyAllPetList* grid = r.showGrid(kPetListPets, 440);
    EXPECT_EQ(grid->getSortType(), kDataSortPetType);
    ZyPetHeaderCellInList* cell = PetScreenRig::cellOf(grid, a);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(r.rig.isDrawn(cell->getSortedInfoLabel()));
    engine::Node* first = cell->getChildByTag(ZyPetHeaderCellInList::kFirstTypeIconTag);
    engine::Node* second = cell->getChildByTag(ZyPetHeaderCellInList::kSecondTypeIconTag);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(r.rig.isDrawn(first));
    EXPECT_EQ(
        PetScreenRig::cellOf(grid, b)->getChildByTag(ZyPetHeaderCellInList::kSecondTypeIconTag),
        nullptr);
    EXPECT_EQ(r.rig.textOf(grid->getListHeader()->getBarLabel()), "Ds470 Ds128");
    EXPECT_EQ(r.rig.textOf(grid->getListHeader()->getCountLabel()), "Ds132 2/30");

    // Another order shows the text and drops the icons.
    ZyDataManager::sharedInstance()->setPlayerAllPetsDataSortType(kDataSortCost, false, false);
    grid = r.showGrid(kPetListPets, 440);
    cell = PetScreenRig::cellOf(grid, a);
    EXPECT_EQ(r.rig.textOf(cell->getSortedInfoLabel()), "7");
    EXPECT_TRUE(r.rig.isDrawn(cell->getSortedInfoLabel()));
    EXPECT_FALSE(r.rig.isDrawn(cell->getChildByTag(ZyPetHeaderCellInList::kFirstTypeIconTag)));
}

namespace {
// A friend list the sort pop-up orders.
class FriendList : public ZyLayer, public ZySortableList {
public:
    static FriendList* create() { return engine::finishCreate(new FriendList(), true); }
    engine::Array* getSortableEntries() override { return entries; }
    void sortableListSorted(int sortType) override { sorted.push_back(sortType); }
    engine::RefPtr<engine::Array> entries = engine::Array::create();
    std::vector<int> sorted;
};

ZyFriendData* friendWithLeader(int level) {
    ZyFriendData* person = ZyFriendData::create();
    person->loadData(testjson::parse(
        R"({"role_id": "7", "pet_leader_info": [{"pet_basic_info": {"pet_conf_id": 157,
            "pet_level": )" +
        std::to_string(level) + "}}]})"));
    return person;
}

zypetSortPop* openPop(engine::Node* owner, zypetSortPop* pop) {
    pop->setContentSize(engine::Size(640, 960));
    pop->setPosition(engine::Point());
    owner->addChild(pop, zypetSortPop::kPopupZOrder, zypetSortPop::kPopupTag);
    pop->setSortButtons();
    return pop;
}
}  // namespace

TEST(zypetSortPop, PetOrdersReSortTheBagAndFriendOrdersAlwaysSort) {
    PetScreenRig r;
    Bag()
        .add(Card::pet("1", 170).cost(2).created(2))
        .add(Card::pet("2", 171).cost(9).created(1))
        .capacity(10)
        .install();
    ZyAllPetList* grid = r.showGrid(kPetListPets, 440);
    engine::Node* screen = grid->getParent();
    auto tapOrder = [&r, screen](int button) {
        auto* pop = dynamic_cast<zypetSortPop*>(screen->getChildByTag(zypetSortPop::kPopupTag));
        ASSERT_NE(pop, nullptr);
        r.tapButton(
            dynamic_cast<ZyButton*>(pop->getChildByTag(zypetSortPop::kFirstButtonTag + button)));
    };
    // The order in force only closes the pop-up.
    openPop(screen, zypetSortPop::create(grid));
    r.rig.stepFrames(1);
    EXPECT_EQ(r.rig.textOf(screen->getChildByTag(zypetSortPop::kPopupTag)
                               ->getChildByTag(zypetSortPop::kFirstButtonTag + 7)),
              "Ds131");
    tapOrder(kDataSortNewest);
    EXPECT_EQ(screen->getChildByTag(zypetSortPop::kPopupTag), nullptr);
    EXPECT_EQ(grid->getSortType(), kDataSortNewest);
    EXPECT_EQ(PetScreenRig::cell(grid, 0)->getCardData(), testpets::card("1"));
    // A touch outside the buttons stops at the pop-up; another order sorts and reloads.
    openPop(screen, zypetSortPop::create(grid));
    r.rig.stepFrames(1);
    r.tapButton(PetScreenRig::cell(grid, 0)->getHeadButton());
    ASSERT_NE(screen->getChildByTag(zypetSortPop::kPopupTag), nullptr);
    tapOrder(kDataSortCost);
    EXPECT_EQ(ZyDataManager::sharedInstance()->getPlayerAllPetsDataSortType(), kDataSortCost);
    EXPECT_EQ(grid->getSortType(), kDataSortCost);
    EXPECT_EQ(PetScreenRig::cell(grid, 0)->getCardData(), testpets::card("2"));
    EXPECT_EQ(r.rig.textOf(PetScreenRig::cell(grid, 0)->getSortedInfoLabel()), "9");

    // The friend orders: buttons 0..5 are sort types 1, 3, 4, 5, 6, 7, each one sorting.
    const int expected[] = {1, 3, 4, 5, 6, 7, -1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(zypetSortPop::changeToFriendSortType(i), expected[i]);
    FriendList* friends = FriendList::create();
    friends->entries->addObject(friendWithLeader(3));
    friends->entries->addObject(friendWithLeader(30));
    r.show(friends);
    for (int pass = 0; pass < 2; ++pass) {
        openPop(friends, zypetSortPop::create(nullptr, kZySortListFriends));
        r.rig.stepFrames(1);
        auto* pop = dynamic_cast<zypetSortPop*>(friends->getChildByTag(zypetSortPop::kPopupTag));
        ASSERT_NE(pop->getChildByTag(zypetSortPop::kFirstButtonTag + 5), nullptr);
        EXPECT_EQ(pop->getChildByTag(zypetSortPop::kFirstButtonTag + 6), nullptr);
        r.tapButton(dynamic_cast<ZyButton*>(pop->getChildByTag(zypetSortPop::kFirstButtonTag)));
    }
    EXPECT_EQ(friends->sorted, (std::vector<int>{1, 1}));
    auto* firstFriend = dynamic_cast<ZyFriendData*>(friends->entries->objectAtIndex(0));
    EXPECT_EQ(firstFriend->getLeaderPet()->getPetLevel(), 30);
}

TEST(ZyPenetrateCellMgr, RedrawsOnlyACellStillShowingItsCard) {
    PetScreenRig r;
    Bag()
        .add(Card::pet("1", 170).slots(1).created(2))
        .add(Card::equip("2", 10030).created(1))
        .capacity(10)
        .install();
    ZyPenetrateCellMgr& cells = ZyDataManager::sharedInstance()->getPenetrateCellMgr();
    ZyAllPetList* grid = r.showGrid(kPetListPets, 440);
    ZyPetData* pet = testpets::pet("1");
    ZyEquipData* equip = testpets::equip("2");
    ZyPetHeaderCellInList* petCell = PetScreenRig::cellOf(grid, pet);
    ZyPetHeaderCellInList* equipCell = PetScreenRig::cellOf(grid, equip);
    // Each card sits in the map of its kind only.
    EXPECT_EQ(cells.getCell(pet, ZyPenetrateCellMgr::CELL_MGR_PET), petCell);
    EXPECT_EQ(cells.getCell(pet, ZyPenetrateCellMgr::CELL_MGR_EQUIP), nullptr);
    EXPECT_EQ(cells.getCell(equip, ZyPenetrateCellMgr::CELL_MGR_EQUIP), equipCell);

    // Worn now: its cell shows it in use, and the pet's cell its equipped mark.
    pet->addEquipData(equip, 0, false);
    equip->setWearer(pet);
    cells.penetrateCell(equip, ZyPenetrateCellMgr::CELL_MGR_EQUIP);
    cells.penetrateCell(pet, ZyPenetrateCellMgr::CELL_MGR_PET);
    EXPECT_TRUE(equipCell->isUsing());
    EXPECT_TRUE(petCell->isEquiped());
    // A cell that has moved on to another index is left alone.
    equip->setWearer(nullptr);
    equipCell->setIdx(7);
    cells.penetrateCell(equip, ZyPenetrateCellMgr::CELL_MGR_EQUIP);
    EXPECT_TRUE(equipCell->isUsing());
    // The grid takes its cells out when it goes.
    r.showGrid(kPetListSale, 440);
    r.rig.stepFrames(2);
    EXPECT_TRUE(cells.empty());
}

TEST(ZyAllPetList, AFlingOverAThousandCardsReusesItsCells) {
    PetScreenRig r;
    Bag bag;
    for (int id = 1; id <= 1000; ++id) bag.add(Card::pet(std::to_string(id), 170).created(id));
    bag.capacity(1000).install();
    ZyAllPetList* grid = r.showGrid(kPetListPets, 440);
    ZyRowLineTableView* table = grid->getTableView();
    const unsigned rows =
        static_cast<unsigned>(std::ceil(table->getViewSize().height / ZyAllPetList::kCellSize));
    const unsigned bound = (rows + 2) * ZyAllPetList::kColumns;
    // Flicks that stay inside the view, each coasting on for a while.
    for (int flick = 0; flick < 6; ++flick) {
        r.rig.flickScrollView(table, engine::Point(0, 220), 3);
        r.rig.stepFrames(40);
    }
    // The fling went a long way down, and the cells made stayed within the visible rows + 2.
    EXPECT_GT(table->getContentOffset().y, table->minContainerOffset().y + 20 * 118);
    EXPECT_LE(grid->getAllCells()->count(), bound);
    EXPECT_EQ(table->getShownIndices().size(), table->getUsedCells()->count());
}

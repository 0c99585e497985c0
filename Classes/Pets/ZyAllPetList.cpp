// The pet grid of every card picker.
#include "Pets/ZyAllPetList.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyListHeader.h"
#include "Global/UI/ZyOpenTutorialTip.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "Pets/ZyPetInfoDetail.h"
#include "engine/scene/Director.h"

namespace {
const int kSortNamesFirst = 124;  // display strings 124..131 name the orders 0..7
// The sort order wraps around at this count, and updataListBar adds the order to kSortNamesFirst,
// so order 3 is named by display string 127.
const int kSortOrders = 8;
const int kHeaderBarText = 470;
const int kHeaderCountText = 132;
const int kEquipTipText = 298;
const int kEquipTipId = 6;
const int kTipZOrder = 100;
const int kMaterialPetType = 5;

// May be null, so callers check the result before they use it.
ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }

// Counts the whole bag, including cards that rebuildCards leaves out of the grid. It is therefore
// not the number of cards listed here, and it is 0 without player data.
unsigned bagCount() {
    ZyPlayerData* p = player();
    return p ? p->getPetsBag()->count() : 0;
}

// The real UI size, or the window while none is recorded (a screen made before start-up ends).
engine::Size uiSize() {
    const engine::Size& real = ZyLayout::sharedInstance()->getRealUISize();
    if (real.width > 0 && real.height > 0) return real;
    return engine::Director::getInstance()->getWinSize();
}

// False when the card has no evolve entry as well as when its entry has no result. The card itself
// must not be null.
bool evolves(const ZyCardData* card) {
    ZyEvolveData* entry =
        ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo(card->getPetConfId());
    return entry && entry->hasResult();
}

bool isMaterial(const ZyCardData* card) { return card->getPetType() == kMaterialPetType; }
}  // namespace

ZyAllPetList* ZyAllPetList::create(int contentType, float height) {
    return create(contentType, height, false, 0);
}

ZyAllPetList* ZyAllPetList::create(int contentType, float height, bool withEmptyCell,
                                   int remainingCost) {
    auto* grid = new ZyAllPetList();
    return engine::finishCreate(
        grid, grid->initWithType(contentType, height, withEmptyCell, remainingCost));
}

ZyAllPetList::~ZyAllPetList() {
    // The pet list's cells leave the registry with it, so the detail layer never redraws them.
    ZyDataManager* data = engine::Singleton<ZyDataManager>::peek();
    // Only the pets kind registers its cells in drawCardCell, so only that kind has any to take
    // out. The manager is peeked at and tested because the grid may be destroyed when none exists.
    if (m_contentType == kPetListPets && data && m_allCells) {
        for (engine::Object* cell : *m_allCells)
            data->getPenetrateCellMgr().removeCell(static_cast<engine::Node*>(cell));
    }
}

bool ZyAllPetList::init() { return initWithType(kPetListPets, 0); }

bool ZyAllPetList::initWithType(int contentType, float height) {
    return initWithType(contentType, height, false, 0);
}

bool ZyAllPetList::initWithType(int contentType, float height, bool withEmptyCell,
                                int remainingCost) {
    // The order of the steps matters. The three arrays must exist before rebuildCards and before
    // the table, which asks this grid for its cells. The bag is sorted before rebuildCards because
    // the listed cards keep the bag's order. The base layer or the table failing makes the whole
    // start fail, while a missing scroll bar or header is tolerated.
    if (!ZyLayer::init()) return false;
    m_contentType = contentType;
    m_emptyCell = withEmptyCell;
    m_remainingCost = remainingCost;
    m_selected = engine::Array::create();
    m_allCells = engine::Array::create();
    m_cards = engine::Array::create();
    if (ZyPlayerData* p = player()) p->sortAllPetsData(true, true);
    rebuildCards();

    const engine::Size ui = uiSize();
    m_table = ZyRowLineTableView::create(this, engine::Size(600, height + 40));
    if (!m_table) return false;
    m_table->setDelegate(this);
    m_table->setPosition(engine::Point(-5, -32));
    addChild(m_table);

    m_scrollBar = ZyScrollBar::create("sliderProgress.png", "scrollBar.png", m_table);
    if (m_scrollBar) {
        m_scrollBar->setPosition(engine::Point(ui.width - 50, ui.height - 505));
        // The bar is stretched with the grid: a height of 460 gives (460 + 50) / 510 = 1, its
        // natural size.
        m_scrollBar->setScale((height + 50) / 510);
        addChild(m_scrollBar, 1);
    }

    m_header = ZyListHeader::create();
    if (m_header) {
        m_header->setScale(0.97f);
        m_header->setPosition(engine::Point(ui.width / 2 - 110, -100));
        // The header keeps no callback: its button does nothing.
        m_header->setButtonCallback(
            this, engine::selector<engine::ObjectSelector>(&ZyAllPetList::sortButtonCallback));
        addChild(m_header);
    }
    updataListBar();
    return true;
}

// Data source.

engine::Size ZyAllPetList::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellSize, kCellSize);
}

unsigned ZyAllPetList::numberOfColumnsInRow() { return kColumns; }

unsigned ZyAllPetList::numberOfCellsInTableView(engine::TableView* /*table*/) {
    // One cell for each place in the bag, or for each card held if the bag is over its capacity.
    // With 30 cards and a capacity of 50 there are 50 cells, with 60 cards there are 60, and the
    // "no card" cell adds one more. Kinds that list only part of the bag show the rest as empty
    // slots.
    ZyPlayerData* p = player();
    const int capacity = p ? p->getRoleBagMax() : 0;
    unsigned n = bagCount();
    if (capacity > 0 && static_cast<unsigned>(capacity) > n) n = static_cast<unsigned>(capacity);
    return n + (m_emptyCell ? 1 : 0);
}

engine::TableViewCell* ZyAllPetList::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // The listed cards are taken from the bag again whenever the first cell is drawn, once a
    // frame: a reload has just taken them.
    if (idx == 0 && m_cardsFrame != engine::Director::getInstance()->getFrameCount())
        rebuildCards();
    // A dequeued cell still carries the look and callbacks of the card it showed last, so each of
    // the three ways below has to set them anew. A mark added to one of them usually needs its
    // counterpart in the others.
    auto* cell = dynamic_cast<ZyPetHeaderCellInList*>(table->dequeueCell());
    if (!cell) cell = makeCell();
    if (!cell) return nullptr;
    // Must be tested before getCardAtIndex, which gives null both for this cell and for an empty
    // slot.
    if (m_emptyCell && idx == 0) {
        drawEmptyChoiceCell(cell);
        return cell;
    }
    ZyCardData* card = getCardAtIndex(idx);
    if (!card) {
        // An empty slot: no head, marks or long press.
        cell->setCardData(nullptr);
        cell->clearPet();
        cell->setPetType(nullptr);
        cell->setHeaderType();
        cell->setDisabled(false);
        cell->setEquiped(false);
        cell->setEvoMaterial(false);
        cell->setGoodCardVisible(false);
        cell->setHeaderTouchEvent(
            this, engine::selector<engine::ObjectSelector>(&ZyAllPetList::headerClickCallback),
            cell);
        // Without this, a reused cell would keep the long press of its former card. The tap may
        // stay connected, since headerClickCallback finds no card at this index and returns.
        cell->setHeaderHoldTouchEvent(nullptr, nullptr, nullptr);
        return cell;
    }
    drawCardCell(cell, idx, card);
    return cell;
}

// Makes a new cell and enters it in m_allCells, the list that the limit, the badges and the
// clearing of choices walk through. That list also holds cells that are off the table and waiting
// for reuse.
ZyPetHeaderCellInList* ZyAllPetList::makeCell() {
    ZyPetHeaderCellInList* cell = ZyPetHeaderCellInList::create();
    if (!cell) return nullptr;
    cell->setContentSize(engine::Size(kCellSize, kCellSize));
    cell->setTag(kCellTag);
    if (!m_visibleFrameKnown) computeVisibleFrame();
    // The new cell is not in m_allCells yet, so computeVisibleFrame did not reach it and it gets
    // the frame here.
    if (m_visibleFrameKnown) cell->setHeaderTouchValidRectInWorldSpace(m_visibleFrame);
    m_allCells->addObject(cell);
    return cell;
}

void ZyAllPetList::computeVisibleFrame() {
    // Only a grid on the screen knows where its table lies; the cells made before that get the
    // frame when the grid enters.
    if (!m_table || !isRunning()) return;
    // Measured with the parent at its resting place, not in the middle of a slide.
    m_visibleFrame = ZyTableViewWorldFrame(m_table, getParent());
    // Measured once: makeCell and onEnter ask again only while this flag is unset. The loop then
    // catches up the cells made before the frame was known.
    m_visibleFrameKnown = true;
    for (engine::Object* o : *m_allCells)
        static_cast<ZyPetHeaderCellInList*>(o)->setHeaderTouchValidRectInWorldSpace(m_visibleFrame);
}

void ZyAllPetList::drawEmptyChoiceCell(ZyPetHeaderCellInList* cell) {
    cell->setCardData(nullptr);
    cell->setHeaderImage(ZyHeadCellFactory::kLooksRemove, -1, -1, 0);
    cell->setSelected(false);
    cell->setSortedInfoVisible(false);
    cell->setDisabled(false);
    cell->setUsing(false);
    cell->setLevelLack(false);
    cell->setCommandLack(false);
    cell->setEvoMaterial(false);
    cell->setGoodCardVisible(false);
    cell->setPetType(nullptr);
    cell->setHeaderType();
    cell->setEquiped(false);
    cell->setHeaderTouchEvent(
        this, engine::selector<engine::ObjectSelector>(&ZyAllPetList::headerClickCallback), cell);
    cell->setHeaderHoldTouchEvent(nullptr, nullptr, nullptr);
}

// Fills a cell for one card. The choice marks and the kind's greying must both be set before the
// limit is applied near the end, because that step reads isSelected and may override the greying.
void ZyAllPetList::drawCardCell(ZyPetHeaderCellInList* cell, unsigned idx, ZyCardData* card) {
    cell->showCardHead(card);
    cell->setHeaderTouchEvent(
        this, engine::selector<engine::ObjectSelector>(&ZyAllPetList::headerClickCallback), cell);
    cell->setHeaderHoldTouchEvent(
        this, engine::selector<engine::ObjectSelector>(&ZyAllPetList::showPetDetailCallback), card);

    // The choice marks.
    const int chosenAt = m_selected->indexOfObject(card);
    if (chosenAt >= 0) {
        cell->setSelected(true);
        if (m_selectMode == kPetListSelectSingle) {
            // After scrolling, the chosen card can come back in another cell than the one tapped.
            // The mark moves along, so at most one cell is remembered as chosen.
            if (m_chosenCell && m_chosenCell.get() != cell) m_chosenCell->setSelected(false);
            m_chosenCell = cell;
        } else {
            // The badge shows the place in the order of choice, counted from 1: the card at index
            // 0 of m_selected gets 1.
            cell->setMulSelectedNum(chosenAt + 1);
            cell->setMulSelectedBgVisible(true);
            cell->setMulSelectedNumVisible(true);
        }
    } else {
        cell->setSelected(false);
    }

    const Marks marks = marksFor(card);
    cell->setDisabled(marks.disabled);
    cell->setUsing(marks.usingCard);
    cell->setEquiped(marks.equipped);
    cell->setCommandLack(marks.commandLack);
    cell->setEvoMaterial(marks.evoMaterial);
    cell->setLevelLack(false);
    if (m_contentType == kPetListPets) {
        ZyPenetrateCellMgr& cells = ZyDataManager::sharedInstance()->getPenetrateCellMgr();
        // The cell is entered under both groups with its card and index, and a redraw enters it
        // again with the new card. The destructor takes these entries out.
        cells.addCell(card, cell, static_cast<int>(idx), ZyPenetrateCellMgr::CELL_MGR_EQUIP);
        cells.addCell(card, cell, static_cast<int>(idx), ZyPenetrateCellMgr::CELL_MGR_PET);
    }
    // petListReachMax greys only the cells that exist when the limit is reached. Cards drawn
    // later, by scrolling for instance, get their greying here.
    if (isReachMax() && !cell->isSelected()) cell->setDisabled(true);

    const bool byType = m_sortType == kDataSortPetType;
    cell->showSortedInfo(card, byType, byType ? std::string() : getSortedInfo(card, m_sortType));
}

// The kinds' rules.

bool ZyAllPetList::isWorn(const ZyCardData* card) const {
    // Only equipment can have a wearer, so a pet or a null card gives false.
    auto* equip = dynamic_cast<const ZyEquipData*>(card);
    return equip && equip->getWearer();
}

// Works out the marks from the card, the teams and the kind of grid, and leaves the current choice
// out of it. petListUnlockReachMax and removeAllSelectedPets rely on that: they call it again to
// tell a card greyed by the kind's rules from one greyed only by the limit.
ZyAllPetList::Marks ZyAllPetList::marksFor(ZyCardData* card) const {
    Marks m;
    if (!card) return m;
    const bool inTeam = isPetDataInAtkPets(card, false);
    const bool worn = isWorn(card);
    const bool wears = isPetHasEquip(card);
    switch (m_contentType) {
    case kPetListTeamSlot: {
        const bool inCurrent = isPetDataInAtkPets(card, true);
        // With 10 cost left, a card of cost 12 is greyed and marked as lacking command. If it
        // already stands in the current team, it is greyed and marked as in use instead. A card
        // that is only in another team stays open to choice.
        const bool tooDear = card->getPetDecline() > m_remainingCost;
        m.equipped = wears;
        m.disabled = inCurrent || tooDear;
        m.usingCard = inCurrent;
        m.commandLack = !inCurrent && tooDear;
        break;
    }
    case kPetListReinforceTarget:
        m.disabled = isMaterial(card);
        m.evoMaterial = isMaterial(card);
        m.usingCard = inTeam || worn;
        break;
    case kPetListReinforceMaterials: {
        // The card set with setUsingPetData cannot be its own material. A pet that wears equipment
        // is greyed too, but shows the equipped mark rather than the in-use one.
        const bool usingCard = card == m_usingCard.get();
        m.equipped = wears;
        m.disabled = inTeam || usingCard || wears || worn;
        m.usingCard = inTeam || usingCard || worn;
        m.evoMaterial = isMaterial(card);
        break;
    }
    case kPetListEvolveTarget:
        m.disabled = isMaterial(card) || !evolves(card);
        m.usingCard = inTeam || worn;
        m.evoMaterial = isMaterial(card);
        break;
    case kPetListSale:
        m.equipped = wears;
        m.disabled = inTeam || wears || worn;
        m.usingCard = inTeam || worn;
        break;
    // Nothing is greyed by rule in this kind; the marks only inform.
    case kPetListPets:
        m.equipped = wears;
        m.usingCard = inTeam || worn;
        break;
    case kPetListEquipment:
        m.disabled = worn;
        m.usingCard = worn;
        break;
    default: break;
    }
    return m;
}

void ZyAllPetList::rebuildCards() {
    // Takes the listed cards from the bag in the bag's order. The frame is noted even without
    // player data, so drawing the first cell does not repeat the work within the same frame.
    m_cards->removeAllObjects();
    m_cardsFrame = engine::Director::getInstance()->getFrameCount();
    ZyPlayerData* p = player();
    if (!p) return;
    ZyCardData* target = p->getReinforceTarget();
    // When the reinforce target's id lies above kEquipConfIdThreshold, pets are dropped from the
    // materials. With a lower id, or with no target, both pets and equipment are listed.
    const bool equipmentOnly = m_contentType == kPetListEquipment ||
                               (m_contentType == kPetListReinforceMaterials && target &&
                                target->getPetConfId() > kEquipConfIdThreshold);
    for (engine::Object* o : *p->getPetsBag()) {
        // Cards that are neither pets nor equipment are not listed.
        ZyCardData* card = dynamic_cast<ZyPetData*>(o);
        const bool pet = card != nullptr;
        if (!card) card = dynamic_cast<ZyEquipData*>(o);
        if (!card) continue;
        bool listed = true;
        switch (m_contentType) {
        case kPetListTeamSlot: listed = pet; break;
        case kPetListEquipment: listed = !pet; break;
        case kPetListReinforceTarget: listed = !isMaterial(card); break;
        case kPetListEvolveTarget: listed = !isMaterial(card) && evolves(card); break;
        case kPetListReinforceMaterials: listed = !equipmentOnly || !pet; break;
        default: break;
        }
        if (listed) m_cards->addObject(card);
    }
}

ZyCardData* ZyAllPetList::getCardAtIndex(unsigned idx) const {
    // With the "no card" cell in front, table index 1 is the first card, so the index is shifted
    // down by one.
    if (m_emptyCell) {
        if (idx == 0) return nullptr;
        --idx;
    }
    // The list can be longer than the bag if cards have left the bag since the last rebuild, so
    // the index is held below both counts.
    if (idx >= bagCount() || idx >= m_cards->count()) return nullptr;
    return static_cast<ZyCardData*>(m_cards->objectAtIndex(idx));
}

// Choices.

void ZyAllPetList::setTouchCallback(engine::Object* target, engine::ObjectSelector selector) {
    m_touchTarget = target;
    m_touchSelector = selector;
}

void ZyAllPetList::setExitCallback(engine::Object* target, engine::VoidSelector selector) {
    m_exitTarget = target;
    m_exitSelector = selector;
}

ZyCardData* ZyAllPetList::getSinglePetData() {
    if (!ZY_ASSERT(m_selected)) return nullptr;
    const unsigned n = m_selected->count();
    if (n == 1) return static_cast<ZyCardData*>(m_selected->objectAtIndex(0));
    // No choice is a valid answer only where the grid offers the "no card" cell. Elsewhere an
    // empty choice trips the assertion and gives null, and several chosen cards trip it and give
    // the first.
    if (n == 0 && m_emptyCell) return nullptr;
    ZY_ASSERT_FAIL();
    return n ? static_cast<ZyCardData*>(m_selected->objectAtIndex(0)) : nullptr;
}

void ZyAllPetList::setUsingPetData(ZyCardData* card) { m_usingCard = card; }

bool ZyAllPetList::isReachMax() const {
    // A maximum of 0 or less means no limit.
    return m_maxCount > 0 && m_selected && m_selected->count() >= static_cast<unsigned>(m_maxCount);
}

bool ZyAllPetList::isPetDataSelected(const ZyCardData* card) const {
    return card && m_selected && m_selected->containsObject(card);
}

bool ZyAllPetList::isPetDataInAtkPets(const ZyCardData* card, bool currentTeamOnly) const {
    ZyPlayerData* p = player();
    // Equipment never counts as a team member, so only pets are looked up. The flag narrows the
    // search from all attack teams to the current one.
    if (!p || !dynamic_cast<const ZyPetData*>(card)) return false;
    return currentTeamOnly ? p->isPetInAttackTeam(card) : p->isPetInAllAttackTeam(card);
}

bool ZyAllPetList::isPetHasEquip(const ZyCardData* card) const {
    auto* pet = dynamic_cast<const ZyPetData*>(card);
    return pet && (pet->hasEquip(0) || pet->hasEquip(1));
}

void ZyAllPetList::petListReachMax() {
    if (!ZY_ASSERT(m_allCells)) return;
    for (engine::Object* o : *m_allCells) {
        auto* cell = static_cast<ZyPetHeaderCellInList*>(o);
        // Chosen cells stay open, since headerClickCallback ignores greyed ones and the player
        // could then no longer take a choice back. Cells that are in use, already greyed or evolve
        // materials are left as they are.
        if (!cell->isSelected() && !cell->isUsing() && !cell->isDisabled() &&
            !cell->isEvoMaterial())
            cell->setDisabled(true);
    }
}

void ZyAllPetList::petListUnlockReachMax() {
    if (!ZY_ASSERT(m_allCells)) return;
    for (engine::Object* o : *m_allCells) {
        auto* cell = static_cast<ZyPetHeaderCellInList*>(o);
        // Reverses petListReachMax, but a cell whose card is greyed by the kind's own rules stays
        // grey.
        if (cell->isDisabled() && !cell->isSelected() && !cell->isUsing() &&
            !cell->isEvoMaterial() && !marksFor(cell->getCardData()).disabled)
            cell->setDisabled(false);
    }
}

void ZyAllPetList::removeAllSelectedPets() {
    if (!ZY_ASSERT(m_allCells && m_selected)) return;
    for (engine::Object* o : *m_allCells) {
        auto* cell = static_cast<ZyPetHeaderCellInList*>(o);
        // Every mark of a choice goes; the greying stays where the kind's rules put it.
        cell->setSelected(false);
        if (!cell->isUsing() && !cell->isEvoMaterial() && !cell->isLevelLack() &&
            !marksFor(cell->getCardData()).disabled)
            cell->setDisabled(false);
    }
    m_chosenCell = nullptr;
    m_selected->removeAllObjects();
}

void ZyAllPetList::clearSingleChoice() {
    // Only the remembered cell can bear the single choice's mark, so there is no need to walk
    // through all cells as removeAllSelectedPets does.
    if (m_chosenCell) m_chosenCell->setSelected(false);
    m_chosenCell = nullptr;
    m_selected->removeAllObjects();
}

void ZyAllPetList::renumberBadges() {
    for (engine::Object* o : *m_allCells) {
        auto* cell = static_cast<ZyPetHeaderCellInList*>(o);
        // Cells without a parent are off the table. They are skipped, and drawCardCell numbers
        // them when they are used again. Taking the second of three choices away turns the badges
        // 1 and 3 into 1 and 2.
        if (!cell->isSelected() || !cell->getParent()) continue;
        const int at = m_selected->indexOfObject(cell->getCardData());
        if (at >= 0) cell->setMulSelectedNum(at + 1);
    }
}

// Taps.

void ZyAllPetList::headerClickCallback(engine::Object* sender) {
    // The owner may close the grid from its callback.
    engine::RefPtr<ZyAllPetList> keep(this);
    auto* cell = dynamic_cast<ZyPetHeaderCellInList*>(sender);
    if (!cell || !ZY_ASSERT(m_selected && m_allCells)) return;
    const unsigned idx = cell->getIdx();
    if (!ZY_ASSERT(idx != engine::TableViewCell::kInvalidIndex)) return;
    if (m_emptyCell && idx == 0) {
        // No card: the earlier choice goes, so the owner reads none.
        if (m_selectMode == kPetListSelectSingle)
            clearSingleChoice();
        else
            removeAllSelectedPets();
        runOwnerCallback();
        return;
    }
    ZyCardData* card = getCardAtIndex(idx);
    if (!card) return;
    if (m_selectMode == kPetListSelectSingle) {
        // A greyed card cannot be chosen, so the tap opens its detail for reading instead, and the
        // owner is not told. The evolve grid is the exception: there the tap goes on to choose the
        // card.
        if (cell->isDisabled() && m_contentType != kPetListEvolveTarget) {
            openDetail(card, false);
            return;
        }
        // The old choice is cleared before the new one is added, so m_selected holds exactly one
        // card when the owner is called. A second tap on the same card keeps it chosen and calls
        // the owner again.
        if (m_chosenCell && m_chosenCell.get() != cell) m_chosenCell->setSelected(false);
        m_selected->removeAllObjects();
        m_chosenCell = cell;
        cell->setSelected(true);
        m_selected->addObject(card);
    } else {
        if (cell->isDisabled()) return;
        if (cell->isSelected()) {
            // The card must leave m_selected before the badges are renumbered, as their numbers
            // come from its order.
            m_selected->removeObject(card);
            cell->setSelected(false);
            renumberBadges();
            // True only for the step down from a full choice: with a maximum of 5, going from 5 to
            // 4 lifts the greying. Going from 4 to 3 does not need it, since the limit had greyed
            // nothing.
            if (m_maxCount > 0 && m_selected->count() + 1 == static_cast<unsigned>(m_maxCount))
                petListUnlockReachMax();
        } else {
            if (isReachMax()) return;
            m_selected->addObject(card);
            cell->setSelected(true);
            // The card was just added at the end, so the count is its number.
            cell->setMulSelectedNum(static_cast<int>(m_selected->count()));
            cell->setMulSelectedBgVisible(true);
            cell->setMulSelectedNumVisible(true);
            if (isReachMax()) petListReachMax();
        }
    }
    runOwnerCallback();
}

void ZyAllPetList::runOwnerCallback() {
    // The owner gets the grid itself as the sender and can read the choice from it. Nothing
    // happens unless both the target and the selector are set.
    if (m_touchTarget && m_touchSelector) (m_touchTarget->*m_touchSelector)(this);
}

void ZyAllPetList::showPetDetailCallback(engine::Object* card) {
    // The argument is the card, not the cell: drawCardCell passes the card along with the long
    // press. Only the pets kind opens the detail for editing.
    auto* shown = dynamic_cast<ZyCardData*>(card);
    if (shown) openDetail(shown, m_contentType == kPetListPets);
}

void ZyAllPetList::openDetail(ZyCardData* card, bool editable) {
    // The detail is added two levels up, beside the grid's parent, so the grid must be nested that
    // deep. Otherwise the assertion trips and no detail opens.
    engine::Node* parent = getParent() ? getParent()->getParent() : nullptr;
    if (!ZY_ASSERT(parent)) return;
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(card, editable))
        parent->addChild(detail, kDetailZOrder);
}

void ZyAllPetList::sortButtonCallback(engine::Object* /*sender*/) {
    // Order 7 is followed by 0. The remainder of a negative number can be negative in C++, so the
    // next line brings that case back to 0.
    m_sortType = (m_sortType + 1) % kSortOrders;
    if (m_sortType < 0) m_sortType = 0;
    updataListBar();
    // Stored in the shared data so that other grids pick the order up in onEnter. This comes
    // before the reload, which takes the cards in whatever order the bag then has.
    ZyDataManager::sharedInstance()->setPlayerAllPetsDataSortType(m_sortType, false, false);
    reloadPetsList();
}

// Texts.

void ZyAllPetList::updataListBar() {
    if (!m_header) return;
    const std::string order =
        m_sortType >= 0 && m_sortType < kSortOrders
            ? CGameData::sharedInstance()->GetDisStr(kSortNamesFirst + m_sortType)
            : std::string();
    m_header->setBarLabel(ZyFormatDisStr(kHeaderBarText, order.c_str()));
    ZyPlayerData* p = player();
    // Shows the number of cards in the whole bag against its capacity, whatever part of them this
    // kind lists.
    m_header->setCountLabel(
        ZyFormatDisStr(kHeaderCountText, static_cast<int>(bagCount()), p ? p->getRoleBagMax() : 0));
}

// Gives the text shown under a head for the given order. Level, newest and property all show the
// level, with "Lv.Max" once it equals the card's maximum. An unknown order or a null card gives an
// empty text. drawCardCell does not ask for the pet type's text; it passes a flag to the cell
// instead.
std::string ZyAllPetList::getSortedInfo(const ZyCardData* card, int sortType) {
    if (!card) return std::string();
    switch (sortType) {
    case kDataSortCost: return ZySafeFormat("%d", card->getPetDecline());
    case kDataSortLevel:
    case kDataSortNewest:
    case kDataSortProperty:
        if (card->getPetLevel() == card->getPetMaxLevel()) return "Lv.Max";
        return ZySafeFormat("Lv.%d", card->getPetLevel());
    case kDataSortPetType:
        return ResourceManager::sharedInstance()->getPetType(card->getPetType())->getString();
    case kDataSortAttack: return ZySafeFormat("%d", card->getPetAtk());
    case kDataSortHP: return ZySafeFormat("%d", card->getPetHP());
    case kDataSortRecovery: return ZySafeFormat("%d", card->getPetRecovery());
    default: return std::string();
    }
}

engine::Point ZyAllPetList::getPositionFromIndex(int index, int /*contentType*/) const {
    // Where the cell lies on the window now, whatever the grid's height and place.
    if (!m_table || index < 0) return engine::Point();
    // The index is the table's, so the "no card" cell counts as 0 where there is one. Converting
    // through the container takes the current scroll position into account.
    const engine::Point origin = m_table->_offsetFromIndex(static_cast<unsigned>(index));
    const engine::Point world = m_table->getContainer()->convertToWorldSpace(origin);
    return engine::Point(world.x - 1, world.y);
}

void ZyAllPetList::reloadPetsList() {
    // The cards are renewed first because reloadData draws its cells from them.
    rebuildCards();
    if (m_table) m_table->reloadData();
    updataListBar();
}

// Life.

void ZyAllPetList::onEnter() {
    ZyLayer::onEnter();
    // Comes after the base call because computeVisibleFrame gives up while the grid is not
    // running.
    if (!m_visibleFrameKnown) computeVisibleFrame();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The shared order may have changed since this grid last took it, for example through another
    // grid. The cards are reloaded only in that case.
    if (m_sortType != data->getPlayerAllPetsDataSortType()) {
        m_sortType = data->getPlayerAllPetsDataSortType();
        reloadPetsList();
    }
    ZyPlayerData* p = player();
    if (m_contentType == kPetListEquipment && p && p->getFreshmanToEquip()) {
        if (ZyOpenTutorialTip* tip = ZyOpenTutorialTip::create(
                CGameData::sharedInstance()->GetDisStr(kEquipTipText), kEquipTipId))
            SceneManager::sharedInstance()->addSubLayer(tip, kTipZOrder, -1);
        // Cleared even if the tip could not be made, so it is tried once and not at every entry.
        p->setFreshmanToEquip(false);
    }
}

void ZyAllPetList::onExit() {
    // The owner may let go of the grid in its exit callback; this reference keeps it alive until
    // the base call below has returned.
    engine::RefPtr<ZyAllPetList> keep(this);
    if (m_exitTarget && m_exitSelector) (m_exitTarget->*m_exitSelector)();
    ZyLayer::onExit();
}

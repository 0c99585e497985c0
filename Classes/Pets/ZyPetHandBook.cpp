// The handbook screen and its catalogue grid.
#include "Pets/ZyPetHandBook.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "Pets/ZyPetInfoDetail.h"
#include "engine/scene/Director.h"

namespace {
const int kTitleText = 146;
const int kNoticeText = 813;
const char* const kBackground = "mainBG002.png";

// The layout's size is used once both its sides are positive; until then the window size stands
// in.
engine::Size uiSize() {
    const engine::Size& real = ZyLayout::sharedInstance()->getRealUISize();
    if (real.width > 0 && real.height > 0) return real;
    return engine::Director::getInstance()->getWinSize();
}
}  // namespace

// ZyPetHandList

ZyPetHandList* ZyPetHandList::create(float height) {
    auto* grid = new ZyPetHandList();
    return engine::finishCreate(grid, grid->initWithHeight(height));
}

ZyPetHandList::~ZyPetHandList() = default;

// The arrays come before the table, whose cells are recorded in m_allCells as they are made.
bool ZyPetHandList::init() {
    if (!ZyLayer::init()) return false;
    m_selected = engine::Array::create();
    m_allCells = engine::Array::create();
    return true;
}

// Takes the catalogue from the helper once, here, so the handbook has to be read beforehand;
// ZyPetHandBook::init does this. Without a data source or a table there is no grid, while a
// missing scroll bar is tolerated.
bool ZyPetHandList::initWithHeight(float height) {
    if (!init()) return false;
    m_cards = ZyPetHandBookHelper::sharedInstance()->getALLPetDataSource();
    if (!m_cards) return false;
    const engine::Size ui = uiSize();
    m_table = ZyRowLineTableView::create(this, engine::Size(600, height + 40));
    if (!m_table) return false;
    m_table->setDelegate(this);
    m_table->setPosition(engine::Point(-5, -32));
    addChild(m_table);
    m_scrollBar = ZyScrollBar::create("sliderProgress.png", "scrollBar.png", m_table);
    if (m_scrollBar) {
        m_scrollBar->setPosition(engine::Point(ui.width - 50, ui.height - 420));
        // The bar is stretched with the grid: a height of 460 gives scale 1, and 696 gives 746 /
        // 510, about 1.46.
        m_scrollBar->setScale((height + 50) / 510);
        addChild(m_scrollBar, 1);
    }
    return true;
}

engine::Size ZyPetHandList::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellSize, kCellSize);
}

unsigned ZyPetHandList::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_cards ? m_cards->count() : 0;
}

// Finds the part of the screen the table covers and limits the cells' touches to it, so that a
// cell scrolled out of the table does not react. Cells made earlier, before the grid was on the
// screen, get the frame here as well.
void ZyPetHandList::computeVisibleFrame() {
    // Only a grid on the screen knows where its table lies.
    if (!m_table || !isRunning()) return;
    // Measured with the parent at its resting place, not in the middle of a slide.
    m_visibleFrame = ZyTableViewWorldFrame(m_table, getParent());
    m_visibleFrameKnown = true;
    for (engine::Object* o : *m_allCells)
        static_cast<ZyPetHeaderCellInList*>(o)->setHeaderTouchValidRectInWorldSpace(m_visibleFrame);
}

// Makes a cell for when the table has none to reuse. It is kept in m_allCells so that a frame that
// becomes known later can still reach it.
ZyPetHeaderCellInList* ZyPetHandList::makeCell() {
    ZyPetHeaderCellInList* cell = ZyPetHeaderCellInList::create();
    if (!cell) return nullptr;
    cell->setContentSize(engine::Size(kCellSize, kCellSize));
    cell->setTag(kCellTag);
    // Has no effect while the grid is not running; onEnter then makes up for it.
    if (!m_visibleFrameKnown) computeVisibleFrame();
    if (m_visibleFrameKnown) cell->setHeaderTouchValidRectInWorldSpace(m_visibleFrame);
    m_allCells->addObject(cell);
    return cell;
}

// Fills a reused or new cell for the index. A reused one still carries the marks, picture and
// handlers of its former card, so whatever is not drawn over has to be reset.
engine::TableViewCell* ZyPetHandList::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<ZyPetHeaderCellInList*>(table->dequeueCell());
    if (!cell) cell = makeCell();
    if (!cell) return nullptr;
    cell->setSelected(false);
    cell->setDisabled(false);
    cell->setUsing(false);
    cell->setEquiped(false);
    auto* card = m_cards && idx < m_cards->count()
                     ? dynamic_cast<ZyCardData*>(m_cards->objectAtIndex(idx))
                     : nullptr;
    // An index without a card leaves a blank cell. Both touch handlers are removed too, or a
    // reused cell would still open the detail of the card it showed before.
    if (!card) {
        cell->setCardData(nullptr);
        cell->clearPet();
        cell->setPetType(nullptr);
        cell->setHeaderType();
        cell->setGoodCardVisible(false);
        cell->setHeaderTouchEvent(nullptr, nullptr, nullptr);
        cell->setHeaderHoldTouchEvent(nullptr, nullptr, nullptr);
        return cell;
    }
    drawCard(cell, card);
    return cell;
}

// A tap and a long press lead to the same callback, and the card travels along as its argument.
void ZyPetHandList::drawCard(ZyPetHeaderCellInList* cell, ZyCardData* card) {
    cell->showCardHead(card);
    const auto detail =
        engine::selector<engine::ObjectSelector>(&ZyPetHandList::showPetDetailCallback);
    cell->setHeaderTouchEvent(this, detail, card);
    cell->setHeaderHoldTouchEvent(this, detail, card);
    // Sorted by type, the cell is given an empty text and the byType flag; under the other sort
    // types it gets the text of getSortedInfo.
    const bool byType = m_sortType == kDataSortPetType;
    cell->showSortedInfo(card, byType, byType ? std::string() : getSortedInfo(card, m_sortType));
}

// The catalogue shows the number whatever the sort type: id 12 gives "No.12", and no card gives an
// empty text.
std::string ZyPetHandList::getSortedInfo(const ZyCardData* card, int /*sortType*/) {
    return card ? ZySafeFormat("No.%d", card->getPetConfId()) : std::string();
}

// Gives the first selected card, or null while nothing is selected; the array keeps its reference.
ZyCardData* ZyPetHandList::getSinglePetData() const {
    return m_selected && m_selected->count() > 0
               ? static_cast<ZyCardData*>(m_selected->objectAtIndex(0))
               : nullptr;
}

void ZyPetHandList::setTouchCallback(engine::Object* target, engine::ObjectSelector selector) {
    m_touchTarget = target;
    m_touchSelector = selector;
}

void ZyPetHandList::setExitCallback(engine::Object* target, engine::VoidSelector selector) {
    m_exitTarget = target;
    m_exitSelector = selector;
}

void ZyPetHandList::showPetDetailCallback(engine::Object* object) {
    // The touch callback at the end may drop the last outside reference to the grid; this one
    // keeps it alive until the method returns.
    engine::RefPtr<ZyPetHandList> keep(this);
    auto* card = dynamic_cast<ZyCardData*>(object);
    if (!card) return;
    // The detail is added two levels up, to the parent of the screen that holds the grid, so it
    // can cover more than the grid's own area. A grid not placed that deep has nowhere to show it,
    // and the method stops.
    engine::Node* holder = getParent() ? getParent()->getParent() : nullptr;
    if (!ZY_ASSERT(holder)) return;
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(card, false))
        holder->addChild(detail, kDetailZOrder);
    // Called even when no detail could be made; the grid passes itself, not the card.
    if (m_touchTarget && m_touchSelector) (m_touchTarget->*m_touchSelector)(this);
}

void ZyPetHandList::reloadPetsList() {
    if (m_table) m_table->reloadData();
}

void ZyPetHandList::onEnter() {
    // The base class goes first because computeVisibleFrame does nothing until the node is
    // running.
    ZyLayer::onEnter();
    if (!m_visibleFrameKnown) computeVisibleFrame();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The sort type may have been changed while the grid was off the screen; the table is reloaded
    // only if it differs from the one last drawn.
    if (m_sortType != data->getPlayerAllPetsDataSortType()) {
        m_sortType = data->getPlayerAllPetsDataSortType();
        reloadPetsList();
    }
}

void ZyPetHandList::onExit() {
    // The exit callback may release the grid, and the base class's onExit still has to run on it
    // afterwards.
    engine::RefPtr<ZyPetHandList> keep(this);
    if (m_exitTarget && m_exitSelector) (m_exitTarget->*m_exitSelector)();
    ZyLayer::onExit();
}

// ZyPetHandBook

ZyPetHandBook* ZyPetHandBook::create() {
    auto* screen = new ZyPetHandBook();
    return engine::finishCreate(screen, screen->init());
}

bool ZyPetHandBook::init() {
    if (!ZyLayer::init()) return false;
    // Must precede the grid, which asks the helper for its cards while it is being created.
    ZyPetHandBookHelper::sharedInstance()->readPetHandBook();
    // A UI height of 1136 leaves 696 for the grid.
    m_grid = ZyPetHandList::create(uiSize().height - 440);
    if (!m_grid) return false;
    m_grid->setPosition(ZyGetScreenPoint(30, 160, kZyAlignmentBottomLeft));
    m_grid->setTouchCallback(
        this, engine::selector<engine::ObjectSelector>(&ZyPetHandBook::selectPetCallback));
    addChild(m_grid, 0, kGridTag);
    return true;
}

void ZyPetHandBook::selectPetCallback(engine::Object* /*grid*/) { m_grid->getSinglePetData(); }

void ZyPetHandBook::onEnter() {
    ZyLayer::onEnter();
    // Redraws the cells on each entry, whether or not the sort type changed.
    m_grid->reloadPetsList();
    SceneManager::sharedInstance()->setIsCurrentLayerWorldMap(false, 1);
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        // Remembered for onExit, which has to take back the callback from this same bar.
        m_navBar = bar;
        // The button is of no use on this screen: disabled and without a title. The empty callback
        // still makes this screen its target, and onExit recognises its own registration by that.
        bar->setFuncButtonCallBack(
            this, engine::selector<engine::ObjectSelector>(&ZyPetHandBook::doNothing), nullptr);
        bar->setFuncButtonState(kZyButtonStateDisabled);
        bar->setFuncButtonTitleVisible(false);
        controller->setmainBorderTexture(kBackground);
    }
    setNavigationTitle(CGameData::sharedInstance()->GetDisStr(kTitleText));
    ZyDataManager::sharedInstance()->setClientNoticeData(
        CGameData::sharedInstance()->GetDisStr(kNoticeText));
}

void ZyPetHandBook::onExit() {
    // Cleared only while the button still points here: if another screen has already set its own
    // callback, that one must stay. Left in place, ours would point to a screen that may be gone.
    if (m_navBar && m_navBar->getFunctionButton()->getTarget() == this)
        m_navBar->setFuncButtonCallBack(nullptr, nullptr, nullptr);
    m_navBar = nullptr;
    ZyLayer::onExit();
}

// Going back from this screen leads to the home map.
void ZyPetHandBook::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

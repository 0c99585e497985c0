// The card stores' grid and cells, and the material store.
#include "Store/ZyMaterialStore.h"

#include <algorithm>
#include <cmath>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/SafeFormat.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "Store/ZyBuyPetDetail.h"
#include "Store/ZyMStoneStore.h"
#include "Store/ZyStoreParts.h"
#include "engine/actions/ActionInstant.h"
#include "engine/sprites/Scale9Sprite.h"

using zystore::disStr;

namespace {
// Builds the card stores' screen: a banner over a scrolling grid of product cells, where a tap
// opens the product's detail screen. ZyProductStore does the work, and what differs between stores
// (texts, request, list, store id) comes from m_kind, which ZyMaterialStore fills in its
// constructor. The list is requested by an action after init, and the request ends in arrival,
// refusal or cancelling. Until then m_loading blocks the way back, and the data manager's shared
// cancel action points to this store.
ZyDataManager* data() { return ZyDataManager::sharedInstance(); }

engine::Scale9Sprite* border(const engine::Size& size, const engine::Point& at) {
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(zystore::kBoardImage);
    if (!frame) return nullptr;
    frame->setPreferredSize(size);
    frame->setPosition(at);
    return frame;
}
}  // namespace

// ZyMaterialStoreCell

ZyMaterialStoreCell* ZyMaterialStoreCell::create() {
    auto* cell = new ZyMaterialStoreCell();
    return engine::finishCreate(cell, cell->init());
}

bool ZyMaterialStoreCell::init() {
    if (!engine::TableViewCell::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));
    m_sale = zystore::button("store_sale_button_normal.png", "store_sale_button_selected.png",
                             nullptr, nullptr);
    // A cell without its button or its head fails to initialise, which is why the other methods
    // use m_sale and m_head without a check.
    if (!m_sale) return false;
    m_sale->setPosition(engine::Point(100, 100));
    addChild(m_sale, 0);
    m_head = ZyPetHeaderCellInList::create();
    if (!m_head) return false;
    const engine::Size head = m_head->getHeadButton()->getContentSize();
    // Only a head without a size takes that of its button; one that has its own keeps it.
    if (m_head->getContentSize().width <= 0) m_head->setContentSize(head);
    // Placed by its corner, so that its middle lands 48 and 75 beyond half its size.
    m_head->setPosition(engine::Point(48, 75));
    addChild(m_head, 1);
    m_name = ZyLabel::create("", zystore::kFont, 20);
    m_name->setColor(zystore::kTitleColour);
    m_name->setAnchorPoint(engine::Point(0.5f, 0));
    m_name->setPosition(engine::Point(100, 55));
    addChild(m_name, 2);
    if (ZySprite* icon = zystore::picture(zystore::kStoneIcon)) {
        icon->setScale(0.5f);
        icon->setPosition(engine::Point(76, 37));
        addChild(icon, 2);
    }
    m_price = ZyLabel::create("", zystore::kNumberFont, 24);
    m_price->setColor(zystore::kPriceColour);
    m_price->setAnchorPoint(engine::Point(0, 0.5f));
    m_price->setPosition(engine::Point(94, 37));
    addChild(m_price, 2);
    return true;
}

// The table reuses cells, so every part is written again. A null product clears the head, empties
// the name and shows the price 0, leaving nothing of the previous product.
void ZyMaterialStoreCell::setMaterialStoreData(ZyMaterialData* product) {
    m_product = product;
    const ZyCardData* card = product ? product->getCard() : nullptr;
    if (card)
        m_head->setHeaderImage(card->getPetLooks(), card->getPetProperty(),
                               card->getPetSubProperty(), 0);
    else
        m_head->clearPet();
    m_head->setPetType(nullptr);
    m_head->setHeaderType();
    const engine::String* name = product ? product->getProductName() : nullptr;
    m_name->setString(name ? name->getString() : "");
    m_price->setString(ZySafeFormat("%d", product ? product->getProductMStone() : 0));
}

void ZyMaterialStoreCell::setButtonCallback(engine::Object* target, engine::ObjectSelector selector,
                                            engine::Object* parameter) {
    // The head lets its touches through to the sale button beneath it.
    m_sale->setTouchEventCallBack(target, selector);
    m_sale->setCallbackParamater(parameter);
}

void ZyMaterialStoreCell::setTouchValidRectInWorldSpace(const engine::Rect& rect) {
    // Button and head get the same world rectangle, so that parts of a cell scrolled out of the
    // table's view do not take touches.
    m_sale->setClipRect(rect);
    m_head->setHeaderTouchValidRectInWorldSpace(rect);
}

// ZyProductStore

bool ZyProductStore::init() {
    if (!ZyLayer::init()) return false;
    const float h = zystore::uiSize().height;
    if (engine::Scale9Sprite* top = border(engine::Size(620, 190), engine::Point(320, h - 355)))
        addChild(top, 1);
    if (ZySprite* banner = zystore::picture("store_adv.png")) {
        banner->setAnchorPoint(engine::Point(0.5f, 1));
        banner->setPosition(engine::Point(320, h - 280));
        addChild(banner, 2);
    }
    // Placed by its middle, so its lower edge stays at 100 whatever the height: with 960 it is 420
    // high, centred at 310, and reaches from 100 to 520.
    if (engine::Scale9Sprite* low =
            border(engine::Size(620, h - 540), engine::Point(320, (h - 540) / 2 + 100)))
        addChild(low, 1);
    // On the store's first frame, when it has its navigation controller to wait on.
    runAction(engine::CallFunction::create(
        this, engine::selector<engine::VoidSelector>(&ZyProductStore::requestProducts)));
    return true;
}

ZyProductStore::~ZyProductStore() {
    // peek can give null, so a store destroyed after the data manager does not touch it. The
    // target is compared because another screen may have put its own action there since.
    if (ZyDataManager* d = engine::Singleton<ZyDataManager>::peek())
        if (d->netErrorCancelAction.target == this) d->netErrorCancelAction = {};
}

void ZyProductStore::onEnter() {
    ZyLayer::onEnter();
    ZyNavigationController* controller = getNavigationController();
    if (controller) {
        if (ZyBottomBorder* bar = controller->getBottomBorder()) {
            // Set again on each entry, because the magic-stone shop disables this button and hides
            // its title while it is in front.
            bar->setFuncButtonTitle(disStr(kPayCaption));
            bar->setFuncButtonCallBack(
                this, engine::selector<engine::ObjectSelector>(&ZyProductStore::goMStoneStore),
                nullptr);
            bar->setFuncButtonState(kZyButtonStateNormal);
            bar->setFuncButtonTitleVisible(true);
        }
        setNavigationTitle(disStr(m_kind.title));
        controller->setmainBorderTexture("mainBG004.png");
    }
    data()->setClientNoticeData(disStr(m_kind.notice));
}

void ZyProductStore::onExit() {
    ZyDataManager* d = data();
    // The slot holds a plain target, so it is cleared on leaving, but only while it still points
    // to this store.
    if (d->netErrorCancelAction.target == this) d->netErrorCancelAction = {};
    ZyLayer::onExit();
}

void ZyProductStore::popOperationInRootLayerNotify() {
    // Back is ignored while the list is awaited, so each way a request can end has to reach
    // stopLoading.
    if (m_loading) return;
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

void ZyProductStore::showWait() {
    // The controller shows the wait when there is one; otherwise the store shows its own.
    if (ZyNavigationController* controller = getNavigationController())
        controller->showNetWorkLoading();
    else
        showNetWorkLoading();
}

void ZyProductStore::hideWait() {
    if (ZyNavigationController* controller = getNavigationController())
        controller->hideNetWorkLoading();
    // The store's own wait is ended in both cases, which also covers one begun before there was a
    // controller.
    hideNetWorkLoading();
}

void ZyProductStore::requestProducts() {
    ZyDataManager* d = data();
    // Arrival, refusal and cancelling are all registered before the request goes out, so that no
    // outcome finds its handler missing. The first two are filed under m_kind.caller, which must
    // therefore be the event of m_kind.request.
    d->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyProductStore::productsArrived),
        m_kind.caller);
    d->setRefusalCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyProductStore::productsRefused),
        m_kind.caller);
    // A failed list leaves the store as a refusal does when the player cancels the retry.
    d->netErrorCancelAction.target = this;
    d->netErrorCancelAction.selector =
        engine::selector<engine::ObjectSelector>(&ZyProductStore::productsCancelled);
    (d->*m_kind.request)();
    m_loading = true;
    showWait();
}

void ZyProductStore::stopLoading() {
    m_loading = false;
    ZyDataManager* d = data();
    if (d->netErrorCancelAction.target == this) d->netErrorCancelAction = {};
}

void ZyProductStore::productsArrived(engine::Object* answer) {
    auto* result = dynamic_cast<engine::Integer*>(answer);
    // A failed answer changes nothing here: the wait and m_loading stay, and ending them is left
    // to productsRefused and productsCancelled.
    if (!result || result->getValue() == 0) return;
    hideWait();
    // The products are copied into the store's own array, so the grid does not follow later
    // changes to the data manager's list. Without a list the grid is empty.
    m_products->removeAllObjects();
    if (engine::Array* list = (data()->*m_kind.list)()) m_products->addObjectsFromArray(list);
    rebuildGrid();
    stopLoading();
}

void ZyProductStore::productsRefused(engine::Object* /*nothing*/) {
    hideWait();
    stopLoading();
}

void ZyProductStore::productsCancelled(engine::Object* dialog) {
    // The dialog arrives as the argument and is taken down here, before the same steps as for a
    // refusal.
    if (auto* node = dynamic_cast<engine::Node*>(dialog)) node->removeFromParent(true);
    hideWait();
    stopLoading();
}

void ZyProductStore::rebuildGrid() {
    // One table for the store's life: the scroll bar follows the table it was made for.
    if (!m_table) {
        const engine::Size ui = zystore::uiSize();
        // The table's height follows the screen: a height of 960 gives 360.
        m_table = ZyRowLineTableView::create(this, engine::Size(600, ui.height - 600));
        if (!m_table) return;
        m_table->setDirection(engine::ScrollViewDirection::Vertical);
        m_table->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
        m_table->setAnchorPoint(engine::Point());
        m_table->setPosition(engine::Point(24, 130));
        m_table->setDelegate(this);
        addChild(m_table, kGridZOrder);
        m_scrollBar = ZyScrollBar::create("sliderProgress.png", "scrollBar.png", m_table);
        if (m_scrollBar) {
            m_scrollBar->setPosition(engine::Point(ui.width - 10, ui.height - 470));
            // Keeps the bar in proportion to the table: with a height of 960 it is 360 / 510,
            // about 0.71.
            m_scrollBar->setScale((ui.height - 600) / 510);
            addChild(m_scrollBar, 1);
        }
    }
    // Runs for a new table and for a kept one, so the cells are filled from the current m_products
    // either way.
    m_table->reloadData();
}

engine::Size ZyProductStore::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(ZyMaterialStoreCell::kWidth, ZyMaterialStoreCell::kHeight);
}

unsigned ZyProductStore::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_products->count();
}

engine::TableViewCell* ZyProductStore::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // A cell that has left the view is taken first, and a new one is made only when there is none;
    // the tag is therefore set once, at creation.
    auto* cell = dynamic_cast<ZyMaterialStoreCell*>(table->dequeueCell());
    if (!cell) {
        cell = ZyMaterialStoreCell::create();
        if (!cell) return nullptr;
        cell->setTag(kCellTag);
    }
    // An index past the end gives a cell without a product, which productTapped then ignores.
    cell->setMaterialStoreData(
        idx < m_products->count() ? m_products->objectAtIndexAs<ZyMaterialData>(idx) : nullptr);
    // The cell itself is the parameter, not its product, so a tap finds whatever the cell shows at
    // that moment, even after reuse.
    cell->setButtonCallback(
        this, engine::selector<engine::ObjectSelector>(&ZyProductStore::productTapped), cell);
    // The table's rectangle on the screen, found at the first cell and kept.
    if (m_visibleRect.size.width <= 0 && m_table && m_table->isRunning()) {
        const engine::Size view = m_table->getViewSize();
        const engine::Point low = m_table->convertToWorldSpace(engine::Point());
        const engine::Point high =
            m_table->convertToWorldSpace(engine::Point(view.width, view.height));
        // Lowest corner and absolute lengths keep the size positive even if the conversion swaps
        // the corners: (24, 130) and (624, 490) give 600 by 360.
        m_visibleRect = engine::Rect(std::min(low.x, high.x), std::min(low.y, high.y),
                                     std::fabs(high.x - low.x), std::fabs(high.y - low.y));
    }
    // Until the rectangle is known, cells go without a limit and receive it when they are next
    // filled.
    if (m_visibleRect.size.width > 0) cell->setTouchValidRectInWorldSpace(m_visibleRect);
    return cell;
}

void ZyProductStore::productTapped(engine::Object* sender) {
    auto* cell = dynamic_cast<ZyMaterialStoreCell*>(sender);
    if (!cell || !cell->getMaterialStoreData()) return;
    m_lastTouched = cell;
    openProduct(cell->getMaterialStoreData());
}

void ZyProductStore::openProduct(ZyMaterialData* product) { openBuyPetDetail(product); }

void ZyProductStore::openBuyPetDetail(ZyMaterialData* product) {
    ZyNavigationController* controller = getNavigationController();
    // The detail screen is pushed on the controller, so without one a tap does nothing, and no
    // screen is made.
    if (!controller) return;
    ZyBuyPetDetail* detail = ZyBuyPetDetail::create(product);
    if (!detail) return;
    // Given before the push, so that the detail screen knows its store when it enters.
    detail->setStoreId(m_kind.storeId);
    controller->pushLayer(detail, kZyAnimationHorizontal);
}

void ZyProductStore::goMStoneStore(engine::Object* /*sender*/) {
    ZyNavigationController* controller = getNavigationController();
    if (!controller) return;
    ZyMStoneStore* shop = ZyMStoneStore::create();
    if (!shop) return;
    // Must come before the push: with the flag off the shop would answer home and back by popping
    // a layer itself, instead of leaving them to the controller.
    shop->setInNavigation(true);
    controller->pushLayer(shop, kZyAnimationHorizontal);
}

// ZyMaterialStore

ZyMaterialStore::ZyMaterialStore()
    : ZyProductStore({24, 807, ZyDataManager::kEventMaterialStore,
                      &ZyDataManager::requestGetMaterialStore, &ZyDataManager::getMaterialStoreList,
                      1}) {}

ZyMaterialStore* ZyMaterialStore::create() {
    auto* store = new ZyMaterialStore();
    // By now the constructor has filled m_kind, which requestProducts and onEnter read without any
    // check.
    return engine::finishCreate(store, store->init());
}

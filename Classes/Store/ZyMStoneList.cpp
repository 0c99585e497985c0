// The magic-stone shop's product list and its cells.
#include "Store/ZyMStoneList.h"

#include <vector>

#include "Battle/ZyBattleScene.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyAutoCut.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/ZyAssert.h"
#include "Store/ZyMStoneListData.h"
#include "Store/ZyMStoneStore.h"
#include "Store/ZyStoreParts.h"

using zystore::disStr;

namespace {
// Lists the stone products held by the data manager, one table row each, and passes a tapped row's
// product to a target chosen from outside. The tap runs from the row's button to the cell's own
// handler and from there to that target. Rows copy the target and selector when they are filled,
// so setTouchEventCallback belongs before showList. Over the battle screen the list also takes the
// touches itself and adds a heading, a border and a way back.
ZyLabel* leftLabel(float size, const engine::Point& at) {
    ZyLabel* label = ZyLabel::create("", zystore::kFont, size);
    // Anchored at the left edge, so a longer number or text grows to the right and its start stays
    // in line with the other rows.
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(at);
    return label;
}
}  // namespace

// ZyMStoneListCell

ZyMStoneListCell* ZyMStoneListCell::create() {
    auto* cell = new ZyMStoneListCell();
    return engine::finishCreate(cell, cell->init());
}

bool ZyMStoneListCell::init() {
    if (!engine::TableViewCell::init()) return false;
    m_button =
        zystore::button("zymstone_buy_bg.png", "zymstone_buy_bg.png", this,
                        engine::selector<engine::ObjectSelector>(&ZyMStoneListCell::clicked));
    // The button is the one picture the cell cannot do without, because its size becomes the
    // cell's size and places the parts below. A missing background or icon is simply left out.
    if (!m_button) return false;
    const engine::Size size = m_button->getCurrentImage()->getContentSize();
    setContentSize(size);
    m_button->setPosition(engine::Point(size.width / 2, size.height / 2));
    addChild(m_button);
    if (ZySprite* back = zystore::picture("zymstone_bg.png")) {
        back->setAnchorPoint(engine::Point());
        back->setPosition(engine::Point(10, 10));
        addChild(back, 1);
    }
    if (ZySprite* priceBack = zystore::picture("zymstone_price_bg.png")) {
        priceBack->setAnchorPoint(engine::Point(0, 1));
        priceBack->setPosition(engine::Point(88, 82));
        addChild(priceBack, 1);
    }
    m_price = leftLabel(24, engine::Point(200, 70));
    addChild(m_price, 2);
    m_stones = leftLabel(24, engine::Point(100, 70));
    m_stones->setColor(zystore::kPriceColour);
    addChild(m_stones, 2);
    // The two description lines sit 8 and 28 below the middle, 20 apart: in a cell 100 high, at 42
    // and 22.
    m_lines[0] = leftLabel(kDescriptionFontSize, engine::Point(88, size.height / 2 - 8));
    m_lines[1] = leftLabel(kDescriptionFontSize, engine::Point(88, size.height / 2 - 28));
    addChild(m_lines[0], 2);
    addChild(m_lines[1], 2);
    m_icon = zystore::picture(zystore::kStoneIcon);
    if (m_icon) {
        m_icon->setPosition(engine::Point(40, size.height / 2));
        addChild(m_icon, 2);
    }
    return true;
}

void ZyMStoneListCell::setProduct(ZyMStoneListData* product) {
    m_product = product;
    // Without a product the labels keep their texts, but the stored product is already null, and
    // that is what a tap then passes on.
    if (!product) return;
    setMagicStoneNum(product->getNum());
    setPrice(product->getPrice());
    setDescription(product);
}

void ZyMStoneListCell::setMagicStoneNum(int stones) {
    if (!ZY_ASSERT(m_stones)) return;
    m_stones->setString(ZyFormatDisStr(19, stones));
}

void ZyMStoneListCell::setPrice(double price) {
    if (!ZY_ASSERT(m_price)) return;
    m_price->setString(ZyFormatDisStr(21, ZyMStoneStore::shownPrice(price)));
}

void ZyMStoneListCell::setDescription(const ZyMStoneListData* product) {
    // The default text is set and the second line emptied first, so a reused cell carries nothing
    // over from its previous product when the new one has no description.
    m_lines[0]->setString(disStr(18));
    m_lines[1]->setString("");
    if (!product || !product->hasDesp()) return;
    std::vector<std::string> lines;
    ZyAutoCut(product->getDesp(), zystore::kFont, kDescriptionFontSize,
              static_cast<int>(kDescriptionWidth), lines);
    // The description is cut to the width and just two lines are shown: of three cut lines the
    // third is dropped, and with one the second label stays empty.
    m_lines[0]->setString(lines.empty() ? "" : lines[0]);
    m_lines[1]->setString(lines.size() < 2 ? "" : lines[1]);
}

void ZyMStoneListCell::setTouchTarget(engine::Object* target, engine::ObjectSelector selector) {
    m_target = target;
    m_selector = selector;
}

void ZyMStoneListCell::clicked(engine::Object* /*sender*/) {
    // The receiver gets the product as its argument, not the button or the cell. Until both target
    // and selector are set, a tap does nothing.
    if (m_target && m_selector) (m_target->*m_selector)(m_product);
}

// ZyMStoneList

ZyMStoneList* ZyMStoneList::create(ZyListDataProvider* provider) {
    auto* list = new ZyMStoneList();
    return engine::finishCreate(list, list->initWithProvider(provider));
}

bool ZyMStoneList::initWithProvider(ZyListDataProvider* provider) {
    if (!ZY_ASSERT(provider) || !engine::Layer::init()) return false;
    setListDataSource(ZyDataManager::sharedInstance()->getStoneList());
    return true;
}

void ZyMStoneList::setListDataSource(engine::Array* products) {
    // Changing the array does not redraw anything; a table already on screen needs showList again
    // to build its rows from the new products.
    if (products != m_products.get()) m_products = products;
}

void ZyMStoneList::setTouchEventCallback(engine::Object* target, engine::ObjectSelector selector) {
    m_target = target;
    m_selector = selector;
}

void ZyMStoneList::showList() {
    // The old table goes first, so repeated calls never stack two. If the new one cannot be
    // created, m_table is null and the list stays empty.
    if (m_table) m_table->removeFromParent(true);
    const engine::Size ui = zystore::uiSize();
    // The table takes the screen height less 610, so a height of 960 leaves 350 for the rows.
    m_table = ZyRowLineTableView::create(this, engine::Size(600, ui.height - 610));
    if (!m_table) return;
    m_table->setDirection(engine::ScrollViewDirection::Vertical);
    m_table->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
    m_table->setDelegate(this);
    m_table->setPosition(engine::Point(-30, -116));
    addChild(m_table);
    // Loading comes last, when direction, fill order and delegate are in place.
    m_table->reloadData();
}

void ZyMStoneList::onEnter() {
    // Over the battle screen nothing beneath the shop may take a touch.
    m_overBattle = dynamic_cast<ZyBattleScene*>(
                       SceneManager::sharedInstance()->getCurrentRunningLayer()) != nullptr;
    // Touch priority and mode are set before the base class enters, so they already hold at that
    // point. The back button's tag marks the dressing as done, which keeps a second entry from
    // adding the labels and the button again.
    if (m_overBattle) {
        setTouchPriority(kBattlePriority);
        setTouchMode(engine::TouchMode::OneByOne);
        setTouchEnabled(true);
        if (!getChildByTag(kBackButtonTag)) dressForBattle();
    }
    engine::Layer::onEnter();
}

void ZyMStoneList::onExit() { engine::Layer::onExit(); }

// Accepting every touch is what closes off the screen beneath. The list enables its touches in
// onEnter, and there only over the battle screen.
bool ZyMStoneList::touchBegan(engine::Touch* /*touch*/) { return true; }

void ZyMStoneList::dressForBattle() {
    // The border belongs to the parent, at order -1 behind its other content, and has its own tag
    // so it is added once; the labels and the button go on the list itself. Without a parent the
    // border is skipped.
    if (engine::Node* shop = getParent()) {
        if (!shop->getChildByTag(kBorderTag))
            if (ZyMainBorder* border = ZyMainBorder::create())
                shop->addChild(border, -1, kBorderTag);
    }
    ZyLabel* first = ZyLabel::create(disStr(509), zystore::kFont, 38);
    first->setColor(engine::Color3(255, 210, 0));
    first->setAnchorPoint(engine::Point(0, 0.5f));
    first->setPosition(ZyGetScreenPoint(-45, -350, kZyAlignmentTopLeft));
    addChild(first, 3);
    ZyLabel* second = ZyLabel::create(disStr(510), zystore::kFont, 32);
    second->setAnchorPoint(engine::Point(0, 0.5f));
    second->setPosition(ZyGetScreenPoint(-45, -410, kZyAlignmentTopLeft));
    addChild(second, 3);
    ZyButton* back =
        zystore::button(zystore::kWideButton, zystore::kWideButtonPressed, this,
                        engine::selector<engine::ObjectSelector>(&ZyMStoneList::backToBattle));
    if (back) {
        back->setButtonBMLabelString(disStr(324), engine::Point());
        back->setPosition(ZyGetScreenPoint(-200, -195, kZyAlignmentBottomRight));
        addChild(back, 3, kBackButtonTag);
    }
}

void ZyMStoneList::backToBattle(engine::Object* /*sender*/) {
    auto* battle =
        dynamic_cast<ZyBattleScene*>(SceneManager::sharedInstance()->getCurrentRunningLayer());
    // The battle screen is looked up again at the tap, and nothing happens if another layer is
    // running by then. It is handed the list's parent, not the list.
    if (battle) battle->showBattleCostAndReward(getParent());
}

engine::Size ZyMStoneList::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

unsigned ZyMStoneList::numberOfCellsInTableView(engine::TableView* /*table*/) {
    // A missing product array is reported and counts as no rows, so the table stays empty.
    if (!ZY_ASSERT(m_products)) return 0;
    return m_products->count();
}

engine::TableViewCell* ZyMStoneList::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<ZyMStoneListCell*>(table->dequeueCell());
    if (!cell) cell = ZyMStoneListCell::create();
    if (!cell) return nullptr;
    // The index is checked against the array before the element is read. A row without a valid
    // product is reported and still returned as a cell, since the table asked for one.
    auto* product = m_products && idx < m_products->count()
                        ? dynamic_cast<ZyMStoneListData*>(m_products->objectAtIndex(idx))
                        : nullptr;
    ZY_ASSERT(product);
    cell->setProduct(product);
    // Set on each fill, as a reused cell may still hold an earlier target.
    cell->setTouchTarget(m_target, m_selector);
    return cell;
}

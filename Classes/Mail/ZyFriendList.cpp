// The friend list and its row.
#include "Mail/ZyFriendList.h"

#include <cstdlib>

#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyListHeader.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/StringUtil.h"
#include "Global/Utils/ZyAssert.h"
#include "Mail/ZyFriendParts.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "engine/base/Values.h"

using zyfriend::disStr;
using zyfriend::kFont;
using zyfriend::player;
using zyfriend::sel;
using zyfriend::showLeaderDetail;
using zyfriend::uiSize;
using zyfriend::waitLayerOf;

namespace {
// Shows the data manager's friend array as a table and lets the player re-sort it or remove a
// friend. The list keeps a reference to that array, and the table's row numbers are indexes into
// it, so the two have to change together. A removal starts at a row's button, passes through a
// confirm dialog and a server request, and touches the row, the array and the counts after a
// successful answer. The friend being removed is remembered across those steps, because the order
// of the array may change while the dialog or the request is open.
const int kSortCaptionText = 2;
const int kTitleText = 203;
const int kNoticeText = 828;
const int kHeaderText = 204;
const int kRemoveText = 212;
const int kDeleteText = 213;
const engine::Color3 kDeleteColour(250, 200, 150);

// Falls back to an empty sprite when the named one cannot be created, so a missing image does not
// hand the button a null picture.
ZySprite* picture(const std::string& name) {
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}

// The name of a friend order in the header; none for the bag's own orders.
std::string orderName(int sortType) {
    // Type 3, the order the list starts with, gives text 206. Type 2 and numbers outside 1 to 7
    // give an empty string, which the header's format still accepts as its last argument.
    switch (sortType) {
    case 1: return disStr(205);
    case 3: return disStr(206);
    case 4: return disStr(207);
    case 5: return disStr(208);
    case 6: return disStr(209);
    case 7: return disStr(210);
    default: return std::string();
    }
}
}  // namespace

// The row

ZyFriendListItem* ZyFriendListItem::create() {
    auto* item = new ZyFriendListItem();
    return engine::finishCreate(item, item->init());
}

bool ZyFriendListItem::init() {
    if (!ZyMailItem::init()) return false;
    // The mail row's picture and text are hidden, not removed, so the base class still owns both
    // nodes.
    getSystemPicture()->setVisible(false);
    getContentLabel()->setVisible(false);
    m_deleteButton = ZyButton::create(picture("zyfriendButton_normal.png"),
                                      picture("zyfriendButton_selected.png"), nullptr);
    if (!m_deleteButton) return false;
    // layout() places the button by its content size, so the size is taken from the picture here,
    // before the row is laid out.
    if (engine::Sprite* image = m_deleteButton->getNormalImage())
        m_deleteButton->setContentSize(image->getContentSize());
    m_deleteButton->addButtonText(disStr(kDeleteText), kFont, 32, kDeleteColour, engine::Point());
    addChild(m_deleteButton);
    return true;
}

// The base layout runs first and the positions below then replace its own. A row of 600 by 130
// puts the head at (70, 61), the name at (150, 85), the level at (400, 85) and the login time at
// (150, 45).
void ZyFriendListItem::layout() {
    ZyMailItem::layout();
    const engine::Size row = getContentSize();
    const engine::Size button = m_deleteButton->getContentSize();
    getHeadCell()->setPosition(engine::Point(70, row.height / 2 - 4));
    // Measured from the right edge: in a row 600 wide, a button 160 wide gets x = 600 - 160 + 70 =
    // 510.
    m_deleteButton->setPosition(engine::Point(row.width - button.width + 70, button.height / 2));
    getTitleLabel()->setPosition(engine::Point(150, row.height / 2 + 20));
    getLevelLabel()->setPosition(engine::Point(row.width - 200, row.height / 2 + 20));
    getTimeLabel()->setPosition(engine::Point(150, row.height / 2 - 20));
}

void ZyFriendListItem::setDeleteButtonCallback(engine::Object* target,
                                               engine::ObjectSelector selector,
                                               engine::Object* parameter) {
    if (!ZY_ASSERT(m_deleteButton)) return;
    m_deleteButton->setTouchEventCallBack(target, selector);
    m_deleteButton->setCallbackParamater(parameter);
}

void ZyFriendListItem::setLoginTimeTxt(const std::string& text) {
    // Text that does not start with a number reads as 0, the same value the list passes for a
    // friend without a recorded login.
    const int64_t seconds = std::strtoll(text.c_str(), nullptr, 10);
    setSendTime(compTime(seconds)->getString());
}

// The list

ZyFriendList::ZyFriendList() = default;
ZyFriendList::~ZyFriendList() = default;

ZyFriendList* ZyFriendList::create() {
    auto* list = new ZyFriendList();
    return engine::finishCreate(list, list->init());
}

bool ZyFriendList::init() {
    if (!ZyLayer::init()) return false;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The member holds a counted reference to the array, which is then sorted in place. Later
    // removals edit this same object.
    m_friends = data->getSocialList();
    data->heapSortData(m_friends, m_sortType);
    const engine::Size ui = uiSize();
    m_header = ZyListHeader::create();
    m_header->setPosition(ZyGetScreenPoint(ui.width / 2 - 100, 150, kZyAlignmentBottomLeft));
    addChild(m_header);
    // The table starts at y = 180 and is 460 shorter than the UI, which leaves 280 above it: a UI
    // height of 960 gives a table 500 high, ending at 680.
    m_table = ZyTableView::create(this, engine::Size(kRowWidth, ui.height - 460));
    // Failing here lets the other methods use m_table without a check.
    if (!m_table) return false;
    m_table->setDirection(engine::ScrollViewDirection::Vertical);
    m_table->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
    m_table->setPosition(engine::Point(0, 180));
    m_table->setDelegate(this);
    addChild(m_table, 0, kTableTag);
    // Loading asks this object for row counts and cells, so it comes after the array is sorted and
    // the table is fully set up.
    m_table->reloadData();
    return true;
}

ZyLayer* ZyFriendList::waitLayer() { return waitLayerOf(this); }

void ZyFriendList::onEnter() {
    ZyLayer::onEnter();
    if (ZyNavigationController* controller = getNavigationController()) {
        if (ZyBottomBorder* bar = controller->getBottomBorder()) {
            // The bottom bar is shared between screens, and the hub disables this button and hides
            // its title when it enters. Caption, state, title and callback are therefore set again
            // on each entry.
            bar->setFuncButtonTitle(disStr(kSortCaptionText));
            bar->setFuncButtonState(kZyButtonStateNormal);
            bar->setFuncButtonTitleVisible(true);
            bar->setFuncButtonCallBack(this, sel(&ZyFriendList::sortButtonCallback), nullptr);
        }
    }
    setNavigationTitle(disStr(kTitleText));
    ZyDataManager::sharedInstance()->setClientNoticeData(disStr(kNoticeText));
    updateListHeaderBarInfo();
}

void ZyFriendList::onExit() {
    // A popped screen has left its controller already, but is still its child here.
    auto* controller = dynamic_cast<ZyNavigationController*>(getParent());
    ZyBottomBorder* bar = controller ? controller->getBottomBorder() : nullptr;
    // Cleared only while the button still points at this screen. If the next screen has already
    // put its own callback there, that one is kept.
    if (bar && bar->getFunctionButton() && bar->getFunctionButton()->getTarget() == this)
        bar->setFuncButtonCallBack(nullptr, nullptr, nullptr);
    ZyLayer::onExit();
}

void ZyFriendList::updateListHeaderBarInfo() {
    // The number shown is the array's own count, not the player's stored friend count. Without
    // player data the maximum reads 0.
    ZyPlayerData* p = player();
    m_header->setBarLabel(ZyFormatDisStr(kHeaderText, static_cast<int>(m_friends->count()),
                                         p ? p->getMaxFriendsNum() : 0,
                                         orderName(m_sortType).c_str()));
}

void ZyFriendList::sortButtonCallback(engine::Object* /*sender*/) {
    // One pop-up at a time: a second tap while it is open does nothing.
    if (getChildByTag(zypetSortPop::kPopupTag)) return;
    zypetSortPop* pop = zypetSortPop::create(m_table, kZySortListFriends);
    if (!pop) return;
    pop->setContentSize(engine::Size(640, 960));
    addChild(pop, zypetSortPop::kPopupZOrder, zypetSortPop::kPopupTag);
    pop->setSortButtons();
}

void ZyFriendList::sortableListSorted(int sortType) {
    // No sorting happens here, so the array must already be in the new order. The type is stored
    // before the reload because each cell picks its sorted info by it, and the header names it.
    m_sortType = sortType;
    m_table->reloadData();
    updateListHeaderBarInfo();
}

// Rows

engine::Size ZyFriendList::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kRowWidth, kRowHeight);
}

unsigned ZyFriendList::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_friends->count();
}

engine::TableViewCell* ZyFriendList::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    // A reused cell brings its row item along under the tag, so an item is built and laid out only
    // for a cell that has none. The friend's data is filled in on each call.
    ZyFriendListItem* item =
        cell ? dynamic_cast<ZyFriendListItem*>(cell->getChildByTag(kRowTag)) : nullptr;
    if (!cell) cell = engine::TableViewCell::create();
    if (!item) {
        item = ZyFriendListItem::create();
        if (!item) return cell;
        item->layout();
        cell->addChild(item, 0, kRowTag);
    }
    auto* person = m_friends->objectAtIndexAs<ZyFriendData>(idx);
    if (!person) return cell;
    ZyPetData* leader = person->getLeaderPet();
    if (leader) {
        // The three plus values are shown as one sum: 1, 2 and 3 give 6.
        item->setPetLeaderHead(
            leader->getPetLooks(), leader->getPetProperty(), leader->getPetSubProperty(),
            leader->getHpPlus() + leader->getAtkPlus() + leader->getRecoveryPlus());
        item->setPetLeaderLevel(leader->getPetLevel());
        item->getHeadCell()->setSortedInfo(ZyAllPetList::getSortedInfo(leader, m_sortType));
    }
    item->setSenderName(person->getNickName() ? person->getNickName()->getString() : "");
    item->setSenderLevel(person->getRoleLevel());
    item->setLoginTimeTxt(person->getLastLogin() ? person->getLastLogin()->getString() : "0");
    item->showViewBtn(false);
    // The cell is passed instead of idx, because a cell's index can change when rows are removed
    // or reused. The handler reads it at the moment of the tap.
    item->setDeleteButtonCallback(this, sel(&ZyFriendList::removeFriendCallback), cell);
    // Without a leader the target is null, so a reused row does not keep the card of the friend it
    // showed before.
    item->setPetHeadButtonTouchEvent(leader ? this : nullptr,
                                     sel(&ZyFriendList::showLeaderCallback), leader);
    return cell;
}

void ZyFriendList::tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned idx) {
    // The array loses its entry here, when the table reports the row gone, and not in the answer's
    // handler. Removing it there too would drop a second friend.
    if (idx < m_friends->count()) m_friends->removeObjectAtIndex(idx);
}

void ZyFriendList::showLeaderCallback(engine::Object* card) {
    showLeaderDetail(getNavigationController(), card);
}

// Removing a friend

void ZyFriendList::removeFriendCallback(engine::Object* sender) {
    auto* cell = dynamic_cast<engine::TableViewCell*>(sender);
    if (!cell) return;
    m_removeIndex = static_cast<int>(cell->getIdx());
    // An index past the end gives null, which also clears any earlier pending friend and opens no
    // dialog.
    auto* person =
        m_removeIndex < static_cast<int>(m_friends->count())
            ? m_friends->objectAtIndexAs<ZyFriendData>(static_cast<unsigned>(m_removeIndex))
            : nullptr;
    m_removing = person;
    if (!person) return;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    if (!dialog) return;
    const std::string name = person->getNickName() ? person->getNickName()->getString() : "";
    ZyLabel* text = ZyLabel::create(ZyFormatDisStr(kRemoveText, name.c_str()), kFont, 28);
    text->setColor(engine::Color3(255, 255, 255));
    dialog->addChild(text);
    // Confirm receives the dialog as its parameter so that its handler can close it. Cancel goes
    // straight to the dialog's own removal.
    dialog->addBMFntConfirmCancelButtons(
        this, sel(&ZyFriendList::confirmRemoveFriendCallback), dialog,
        engine::selector<engine::ObjectSelector>(&ZyBattleMenuLayer::removeMenuLayer), dialog,
        dialog);
    dialog->takeScreenPriority();
    addChild(dialog, kRemoveDialogZOrder, kRemoveDialogTag);
}

void ZyFriendList::confirmRemoveFriendCallback(engine::Object* dialog) {
    // Closed before the checks, so the dialog goes away even when no request follows.
    if (auto* node = dynamic_cast<engine::Node*>(dialog)) node->removeFromParent();
    if (m_removeIndex < 0 || m_removeIndex >= static_cast<int>(m_friends->count())) return;
    auto* person = m_friends->objectAtIndexAs<ZyFriendData>(static_cast<unsigned>(m_removeIndex));
    // The index must still lead to the friend named in the dialog. If row 4 held one friend at the
    // tap and a re-sort has put another there, nothing is sent.
    if (!person || person != m_removing || !person->getRoleId()) return;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The handler is registered before the request goes out, so the answer finds its receiver.
    data->setHttpRequetEventCallBack(this, sel(&ZyFriendList::removeFriendSuccessCallback),
                                     ZyDataManager::kEventDeleteFriend);
    data->deleteFriendRequest(person->getRoleId()->getString());
    waitLayer()->showNetWorkLoading();
}

void ZyFriendList::removeFriendSuccessCallback(engine::Object* answer) {
    // The wait ends before the result is looked at, so a refused removal does not leave it up.
    waitLayer()->hideNetWorkLoading();
    auto* result = dynamic_cast<engine::Integer*>(answer);
    // Anything but a non-zero integer counts as a refusal: row, array and counts stay as they
    // were.
    if (!result || result->getValue() == 0) return;
    // The friend's row now, should the list have moved under the answer.
    const int at = m_friends->indexOfObject(m_removing);
    m_removing = nullptr;
    // The friend has already left the array, so there is no row to take out and the player's count
    // is not lowered again.
    if (at < 0) return;
    if (auto* table = dynamic_cast<ZyTableView*>(getChildByTag(kTableTag)))
        table->removeCellAtIndex(static_cast<unsigned>(at));
    if (ZyPlayerData* p = player()) p->setHasFriendsNum(p->getHasFriendsNum() - 1);
    // Comes after the row's removal, since the header counts the array: 12 friends now read 11.
    updateListHeaderBarInfo();
}

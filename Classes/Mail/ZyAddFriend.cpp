// The friend applications and the search result.
#include "Mail/ZyAddFriend.h"

#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyListHeader.h"
#include "Mail/ZyFriendParts.h"
#include "PvE/ZyFriendListViewCell.h"
#include "Store/ZyStore.h"
#include "engine/base/Values.h"

using zyfriend::disStr;
using zyfriend::kFont;
using zyfriend::player;
using zyfriend::sel;
using zyfriend::showLeaderDetail;
using zyfriend::uiSize;
using zyfriend::waitLayerOf;

namespace {
// Shows the data manager's social list as a table and lets the player accept or ignore
// applications or send friend requests. onEnter calls showList, which rebuilds the table; the
// rows' buttons call back into this screen with the row as argument. Accepting and ignoring pass
// through a confirm box to process, while a request goes out directly from requestCallback.
// m_pending notes the row being worked on, and the answers come back through processAnswered and
// requestAnswered.
const int kHeaderText = 194;
const int kTitleText = 196;
const int kNoticeText = 826;
const int kEmptyText = 200;
const int kAcceptText = 65;
const int kIgnoreText = 330;
const int kFriendLimitText = 202;
const int kAccept = 1;
const int kIgnore = 2;
// requestAnswered also sets this value once a request has succeeded, so it covers people who were
// asked from here as well as friends.
const int kAlreadyFriend = 1;

// Button callbacks deliver the row as a plain Object; the result is null when it is no friend row
// or holds no person, and the callers then do nothing.
ZyFriendData* personOf(engine::Object* row) {
    auto* cell = dynamic_cast<ZyFriendListViewCell*>(row);
    return cell ? cell->getFriendData() : nullptr;
}

// A true integer answer.
bool accepted(engine::Object* answer) {
    // A null answer or one of another type gives a null cast and counts as refused.
    auto* value = dynamic_cast<engine::Integer*>(answer);
    return value && value->getValue() != 0;
}
}  // namespace

ZyAddFriend* ZyAddFriend::create() {
    auto* screen = new ZyAddFriend();
    return engine::finishCreate(screen, screen->init());
}

ZyAddFriend::ZyAddFriend() = default;
ZyAddFriend::~ZyAddFriend() = default;

bool ZyAddFriend::init() {
    if (!ZyLayer::init()) return false;
    m_header = ZyListHeader::create();
    ZyPlayerData* p = player();
    // Without player data or a role id the header is still built, with an empty id in its text.
    const std::string roleId = p && p->getRoleId() ? p->getRoleId()->getString() : "";
    m_header->setBarLabel(ZyFormatDisStr(kHeaderText, roleId.c_str()));
    m_header->setPosition(engine::Point(38, uiSize().height - 280));
    addChild(m_header);
    return true;
}

ZyLayer* ZyAddFriend::waitLayer() { return waitLayerOf(this); }

void ZyAddFriend::onEnter() {
    ZyLayer::onEnter();
    setNavigationTitle(disStr(kTitleText));
    ZyDataManager::sharedInstance()->setClientNoticeData(disStr(kNoticeText));
    showList();
}

void ZyAddFriend::showList() {
    // process leaves the loading display up; after an accepted answer it is taken down here.
    waitLayer()->hideNetWorkLoading();
    // Must be set before the table is made and reloaded: numberOfCellsInTableView and
    // tableCellAtIndex read m_persons without a null check.
    m_persons = engine::Array::createWithArray(ZyDataManager::sharedInstance()->getSocialList());
    // showList runs on each entry and after each accepted answer, so without this the old tables
    // would pile up under the new one.
    if (m_table) m_table->removeFromParent();
    const engine::Size ui = uiSize();
    m_table = ZyTableView::create(this, engine::Size(kRowWidth, ui.height - 430));
    if (m_table) {
        m_table->setDirection(engine::ScrollViewDirection::Vertical);
        m_table->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
        m_table->setPosition(engine::Point(-30, 150));
        m_table->setDelegate(this);
        addChild(m_table);
        m_table->reloadData();
    }
    if (m_persons->count() > 0) {
        removeChildByTag(kEmptyLabelTag, true);
    } else if (!getChildByTag(kEmptyLabelTag)) {
        // Made only when no label with this tag is present, so repeated empty lists do not stack
        // labels; the branch above removes it once there are persons.
        ZyLabel* empty = ZyLabel::create(disStr(kEmptyText), kFont, 30);
        empty->setPosition(engine::Point(ui.width / 2, ui.height / 2));
        addChild(empty, 1, kEmptyLabelTag);
    }
}

void ZyAddFriend::processAnswered(engine::Object* answer) {
    m_pending = nullptr;
    if (accepted(answer)) showList();
}

// Rows

engine::Size ZyAddFriend::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kRowWidth, kRowHeight);
}

unsigned ZyAddFriend::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_persons->count();
}

engine::TableViewCell* ZyAddFriend::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // A recycled cell already carries its row under kRowTag, so a row is created only for a new
    // cell or one without it.
    engine::TableViewCell* cell = table->dequeueCell();
    ZyFriendListViewCell* row =
        cell ? dynamic_cast<ZyFriendListViewCell*>(cell->getChildByTag(kRowTag)) : nullptr;
    if (!cell) cell = engine::TableViewCell::create();
    if (!row) {
        row = ZyFriendListViewCell::create();
        if (!row) return cell;
        cell->addChild(row, 0, kRowTag);
    }
    auto* person = m_persons->objectAtIndexAs<ZyFriendData>(idx);
    row->setFriendData(person);
    // Set on every pass, because a recycled row still has the callbacks of the person it showed
    // before. Applications get an accept and an ignore button; everyone else gets the request
    // button alone.
    if (person && person->getListKind() == ZyFriendListViewCell::kListApplications)
        row->setBattleButtonCallBack(this, sel(&ZyAddFriend::acceptCallback), row, this,
                                     sel(&ZyAddFriend::ignoreCallback), row);
    else
        row->setBattleButtonCallBack(this, sel(&ZyAddFriend::requestCallback), row, nullptr,
                                     nullptr, nullptr);
    ZyPetData* leader = person ? person->getLeaderPet() : nullptr;
    // This button hands over the pet, not the row, so showLeaderCallback can pass its argument
    // straight on.
    if (leader) row->setPetHeadButtonCallback(this, sel(&ZyAddFriend::showLeaderCallback), leader);
    return cell;
}

void ZyAddFriend::showLeaderCallback(engine::Object* card) {
    showLeaderDetail(getNavigationController(), card);
}

// Applications

bool ZyAddFriend::atFriendLimit() const {
    ZyPlayerData* p = player();
    // Missing player data counts as being at the limit, so nothing is sent then. With a maximum of
    // 50, 49 friends still leave room and 50 do not.
    return !p || p->getHasFriendsNum() >= p->getMaxFriendsNum();
}

void ZyAddFriend::acceptCallback(engine::Object* row) {
    if (!personOf(row)) return;
    // Tested before the confirm box, so the player is not asked about something that cannot be
    // done; ignoring adds no friend and needs no such test.
    if (atFriendLimit()) {
        ZyBattleMenuLayer::showAlert(disStr(kFriendLimitText), 30);
        return;
    }
    // The row travels through the box as the callback's argument and comes back in
    // acceptConfirmed.
    ZyBattleMenuLayer::showConfirm(disStr(kAcceptText), 32, this,
                                   sel(&ZyAddFriend::acceptConfirmed), row, nullptr, nullptr,
                                   nullptr, false, 0, 1);
}

void ZyAddFriend::ignoreCallback(engine::Object* row) {
    if (!personOf(row)) return;
    ZyBattleMenuLayer::showConfirm(disStr(kIgnoreText), 32, this,
                                   sel(&ZyAddFriend::ignoreConfirmed), row, nullptr, nullptr,
                                   nullptr, false, 0, 1);
}

void ZyAddFriend::acceptConfirmed(engine::Object* row) { process(row, kAccept); }
void ZyAddFriend::ignoreConfirmed(engine::Object* row) { process(row, kIgnore); }

void ZyAddFriend::process(engine::Object* row, int result) {
    ZyFriendData* person = personOf(row);
    // The request names the person by role id, so without one nothing is sent and m_pending keeps
    // its value.
    if (!person || !person->getRoleId()) return;
    m_pending = dynamic_cast<ZyFriendListViewCell*>(row);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // Registered before the request goes out, so that even an immediate answer finds its handler.
    data->setHttpRequetEventCallBack(this, sel(&ZyAddFriend::processAnswered),
                                     ZyDataManager::kEventProcessFriendRequest);
    data->acceptOrIgnoreFriendRequest(person->getRoleId()->getString(), result);
    waitLayer()->showNetWorkLoading();
}

// Friend requests

void ZyAddFriend::requestCallback(engine::Object* row) {
    ZyFriendData* person = personOf(row);
    if (!person) return;
    // Cannot be null here: personOf gives a person only for a row of this type.
    auto* cell = dynamic_cast<ZyFriendListViewCell*>(row);
    m_pending = cell;
    // Already a friend, or already asked: nothing is sent.
    if (person->getHelpType() == kAlreadyFriend) {
        // A row that has sent a request keeps its own mark; only the others are shown as friends.
        if (!cell->hasSentRequest()) cell->setIsFriend();
        return;
    }
    if (atFriendLimit()) {
        ZyBattleMenuLayer::showAlert(disStr(kFriendLimitText), 30);
        return;
    }
    if (!person->getRoleId()) return;
    const std::string roleId = person->getRoleId()->getString();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setHttpRequetEventCallBack(this, sel(&ZyAddFriend::requestAnswered),
                                     ZyDataManager::kEventAddFriend);
    // Receives the address of a local string, which is valid only until this method returns.
    data->requestAddFriend(&roleId);
    waitLayer()->showNetWorkLoading();
}

void ZyAddFriend::requestAnswered(engine::Object* answer) {
    if (!accepted(answer)) return;
    waitLayer()->hideNetWorkLoading();
    ZyStore::showAddFriendSuccess();
    // The success message needs no row; only the marking below does.
    if (!m_pending) return;
    m_pending->setHasSentRequest();
    // Recorded on the person as well as on the row, so another press stops at the help type test
    // in requestCallback and sends nothing.
    if (ZyFriendData* person = m_pending->getFriendData()) person->setHelpType(kAlreadyFriend);
    m_pending = nullptr;
}

// The mail box.
#include "Mail/ZyMailBox.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/ZyNumbers.h"
#include "Mail/ZyMail.h"
#include "Mail/ZyMailContent.h"
#include "Mail/ZyMailDataIndex.h"
#include "Mail/ZyMailHelper.h"
#include "Mail/ZyMailItem.h"
#include "Mail/ZyMailUIFactory.h"
#include "engine/base/Values.h"

namespace {
const char* const kFont = "JLinXin.ttf";
const int kTitleText = 229;
const int kNoticeText = 827;
const int kEmptyText = 232;
const int kDeleteConfirmText = 237;
// The table lies between the bottom bar and the head bar.
const float kTableBottom = 150;
// With a design height of 960 the table is 960 - 150 - 280 = 530 high and its lower edge stands at
// 150.
const float kTableTopMargin = 280;

std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

float designHeight() { return ZyLayout::sharedInstance()->getDesignSize().height; }

// The pop-up is added to this screen and not to the box, which is why the box keeps its own
// reference to it in m_popup.
ZyLayer* runningScreen() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }

// T is deduced from the member function passed in, so a callback reads sel(&ZyMailBox::name)
// without a cast at each call.
template <class T>
engine::ObjectSelector sel(void (T::*f)(engine::Object*)) {
    return engine::selector<engine::ObjectSelector>(f);
}
}  // namespace

ZyMailBox* ZyMailBox::create(ZyMailBoxType type) {
    // The constructor is protected, so a box is made here; once initWithType has succeeded, the
    // request for the list is already out.
    auto* box = new ZyMailBox();
    return engine::finishCreate(box, box->initWithType(type));
}

ZyMailBox::~ZyMailBox() = default;

bool ZyMailBox::initWithType(ZyMailBoxType type) {
    if (!ZyLayer::init()) return false;
    m_type = type;
    ResourceManager::sharedInstance()->loadMailResource();
    // No wait covers the box: it stays empty until the list comes.
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The callback goes in before the request is sent, so the answer finds its receiver. The later
    // requests of this box keep the same order.
    data->setHttpRequetEventCallBack(this, sel(&ZyMailBox::mailListCallback),
                                     ZyDataManager::kEventMailBox);
    data->requestMailBox();
    return true;
}

void ZyMailBox::onEnter() {
    ZyLayer::onEnter();
    setNavigationTitle(disStr(kTitleText));
    ZyDataManager::sharedInstance()->setClientNoticeData(disStr(kNoticeText));
}

void ZyMailBox::onExit() {
    // The pop-up's buttons call this box: they go with it.
    removeMailPopup();
    // The base exit comes last, after the box has taken its dialog off the other screen.
    ZyLayer::onExit();
}

void ZyMailBox::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->addNavigationLayer(ZyMail::create(), true,
                                                       kZyAnimationVertical);
}

ZyLayer* ZyMailBox::waitLayer() {
    // The wait is shown and hidden through this one choice, so both calls reach the same layer as
    // long as the box stays in its controller.
    if (ZyNavigationController* controller = getNavigationController()) return controller;
    return this;
}

// Reads the store afresh and builds a new array, so changes to the read flags or the set of mails
// show only after another call. Rows ask m_mails for their data, so callers reload the table
// afterwards.
void ZyMailBox::loadMails() {
    engine::Array* stored = ZyMailHelper::sharedInstance()->getMailData();
    m_mails = engine::Array::create();
    // The test comes before the decrement: three mails are visited as 2, 1, 0, and an empty store
    // ends the loop at once without using the wrapped index.
    for (unsigned i = stored->count(); i-- > 0;) m_mails->addObject(stored->objectAtIndex(i));
}

// The list

void ZyMailBox::mailListCallback(engine::Object* /*answer*/) {
    // The answer itself is not read here; the rows come from the mail store. The store must
    // therefore hold the new list before this callback runs.
    loadMails();
    m_removed = engine::Array::create();
    const float h = designHeight();
    // A repeated answer replaces the old table, so two tables never carry the same tag. The new
    // one is built from the list loaded above.
    if (m_table) m_table->removeFromParent();
    m_table =
        ZyTableView::create(this, engine::Size(kTableWidth, h - kTableBottom - kTableTopMargin));
    // A table that could not be made leaves m_table null, and the later callbacks test for that
    // before they reload.
    if (m_table) {
        m_table->setDirection(engine::ScrollViewDirection::Vertical);
        m_table->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
        // The height cancels out and y is kTableBottom: for a height of 960, 960 - 280 - 530 =
        // 150.
        m_table->setPosition(
            engine::Point(10, h - kTableTopMargin - (h - kTableBottom - kTableTopMargin)));
        m_table->setDelegate(this);
        addChild(m_table, 0, kTableTag);
        m_table->reloadData();
    }
    // The tag lookup keeps a second empty answer from stacking another label on the first.
    if (m_mails->count() == 0 && !getChildByTag(kEmptyLabelTag)) {
        ZyLabel* empty = ZyLabel::create(disStr(kEmptyText), kFont, 30);
        const engine::Size d = ZyLayout::sharedInstance()->getDesignSize();
        empty->setPosition(engine::Point(d.width / 2, d.height / 2));
        addChild(empty, 1, kEmptyLabelTag);
    }
    SceneManager::sharedInstance()->updateNotifications(0);
}

engine::Size ZyMailBox::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kRowWidth, kRowHeight);
}

unsigned ZyMailBox::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_mails->count();
}

void ZyMailBox::bindRow(ZyMailItem* row) {
    // The row itself is the callback's parameter, so viewMailCallback receives the row that holds
    // the mail.
    row->setMailButtonTouchEvent(this, sel(&ZyMailBox::viewMailCallback), row);
}

engine::TableViewCell* ZyMailBox::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* mail = m_mails->objectAtIndexAs<ZyMailDataIndex>(idx);
    // A cell that scrolled out may come back here still holding the row of another mail, so its
    // data, button and callback are all set again before the layout.
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        if (auto* row = dynamic_cast<ZyMailItem*>(cell->getChildByTag(kRowTag))) {
            row->parseMailData(mail);
            row->parseMailButton(mail);
            bindRow(row);
            row->layout();
        }
        return cell;
    }
    cell = engine::TableViewCell::create();
    // Every mail shows as a normal one, whatever its kind.
    ZyMailUIFactory* factory =
        ZyMailUIFactoryUnion::sharedInstance()->getFactory(ZyMailUIFactoryUnion::kNormal);
    if (ZyMailItem* row = factory ? factory->createMailItem(mail) : nullptr) {
        // A new row is bound like a reused one. If the factory or the row is missing, the cell
        // goes back empty, so the table still gets a cell for the index.
        bindRow(row);
        cell->addChild(row, 0, kRowTag);
    }
    return cell;
}

void ZyMailBox::tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned idx) {
    // The mail enters m_removed before it leaves m_mails, so one of the arrays holds it
    // throughout. The stored file is not touched, and the next loadMails brings the mail back if
    // it is still stored.
    if (idx >= m_mails->count()) return;
    m_removed->addObject(m_mails->objectAtIndex(idx));
    m_mails->removeObjectAtIndex(idx);
}

// Opening a mail

void ZyMailBox::viewMailCallback(engine::Object* sender) {
    auto* row = dynamic_cast<ZyMailItem*>(sender);
    // A sender that is not a row, or a row without a mail, ends the call before a request is made
    // or a wait is shown.
    ZyMailDataIndex* mail = row ? row->getMail() : nullptr;
    if (!mail) return;
    if (row->isReaded()) {
        showMailPopup(mail);
        return;
    }
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setHttpRequetEventCallBack(this, sel(&ZyMailBox::receiveMailCallback),
                                     ZyDataManager::kEventReceiveMail);
    // The pop-up does not open here: receiveMailCallback shows it from the answer, marks the mail
    // read in the store and credits what is due.
    data->requestReceiveMails(mail->getMailId());
    waitLayer()->showNetWorkLoading();
}

void ZyMailBox::showMailPopup(ZyMailDataIndex* mail) {
    ZyLayer* screen = runningScreen();
    if (!screen) return;
    // The old dialog must go before m_popupMailId is replaced below, because its delete button
    // points at the old id without holding it.
    removeMailPopup();
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, true, true);
    ZyMailContent* content = ZyMailContent::create();
    if (!dialog || !content) return;
    content->parseMailData(mail);
    // The delete button does not hold its parameter, so the box does. The same object later goes
    // through deleteMailAsked to deleteMailConfirmed.
    m_popupMailId = engine::Integer::create(mail->getMailId());
    content->ConfirmButtonTouchCallBack(this, sel(&ZyMailBox::closeMailPopup));
    content->DeleteButtonTouchCallBack(this, sel(&ZyMailBox::deleteMailAsked), m_popupMailId);
    content->layout();
    // The board stands in the middle of the design area.
    const engine::Size d = ZyLayout::sharedInstance()->getDesignSize();
    content->setPosition(engine::Point(d.width / 2, d.height / 2));
    dialog->addChild(content, 0, -1);
    dialog->setPosition(engine::Point());
    dialog->takeScreenPriority();
    screen->addChild(dialog, kPopupZOrder, kPopupTag);
    m_popup = dialog;
}

void ZyMailBox::removeMailPopup() {
    // Works from the held reference, since the running screen need not be the one that took the
    // dialog. The parent test covers a dialog that its screen has already dropped.
    if (m_popup && m_popup->getParent()) m_popup->removeFromParent();
    m_popup = nullptr;
}

void ZyMailBox::closeMailPopup(engine::Object* /*sender*/) {
    // Finds the dialog by its tag on the running screen. m_popupMailId is left set on purpose: the
    // delete confirmation still needs the id after the mail pop-up has closed.
    if (ZyLayer* screen = runningScreen()) screen->removeChildByTag(kPopupTag, true);
    m_popup = nullptr;
}

void ZyMailBox::receiveMailCallback(engine::Object* answer) {
    auto* mail = dynamic_cast<ZyMailDataIndex*>(answer);
    if (!mail) return;
    waitLayer()->hideNetWorkLoading();
    // Holds the record to the end of the function, through the new pop-up, the reload and the
    // crediting.
    engine::RefPtr<ZyMailDataIndex> keep(mail);
    showMailPopup(mail);
    // The store is marked before loadMails reads it again; the other way round the row would still
    // show the mail as unread.
    ZyMailHelper::sharedInstance()->updataMailReaded(mail->getMailId());
    loadMails();
    if (m_table) m_table->reloadData();
    // The server says whether the attachment is due: only a mail it had unread until now.
    if (mail->getReadBefore() != 0) return;
    // Reached with a read-before value of 0 alone. A 1, and the -1 of a record not made from an
    // opening answer, have both returned above.
    creditAttachment(mail);
    SceneManager* scenes = SceneManager::sharedInstance();
    scenes->updateAllHeadInfo();
    scenes->updateNotifications(0);
}

// Each amount counts only when it is above zero, so a missing or negative one leaves the balance
// as it was. The cast widens the balance before the addition: 2147483000 + 1000 is 2147484000,
// past the int range, and is formed whole before ZyClampToInt gets it.
void ZyMailBox::creditAttachment(ZyMailDataIndex* mail) {
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    ZyMailAttach* attach = mail->getAttach();
    if (!player || !attach) return;
    // Amounts come from the server: summed in 64 bits.
    if (attach->getCoins() > 0)
        player->setRoleGil(ZyClampToInt(int64_t(player->getRoleGil()) + attach->getCoins()));
    if (attach->getHelpPoint() > 0)
        player->setRoleHelpPoint(
            ZyClampToInt(int64_t(player->getRoleHelpPoint()) + attach->getHelpPoint()));
    if (attach->getMStones() > 0)
        player->setRoleMStone(
            ZyClampToInt(int64_t(player->getRoleMStone()) + attach->getMStones()));
    if (attach->getCards()->count() > 0) player->addNewPets(attach->getCards());
}

// Deleting a mail

void ZyMailBox::deleteMailAsked(engine::Object* mailId) {
    // The confirmation takes over the id object, which m_popupMailId keeps alive after the mail
    // pop-up closes below.
    ZyBattleMenuLayer::showConfirm(disStr(kDeleteConfirmText), 30, this,
                                   sel(&ZyMailBox::deleteMailConfirmed), mailId, this,
                                   sel(&ZyMailBox::deleteMailCancelled), nullptr, false, 0, 1);
    closeMailPopup(nullptr);
}

void ZyMailBox::deleteMailConfirmed(engine::Object* mailId) {
    auto* id = dynamic_cast<engine::Integer*>(mailId);
    if (!id) return;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setHttpRequetEventCallBack(this, sel(&ZyMailBox::deleteMailCallback),
                                     ZyDataManager::kEventDeleteMail);
    // The value is read before m_popupMailId is cleared, since id may be that very object and the
    // box may hold its last reference.
    data->getMailDeleteRequest(id->getValue(), 0);
    waitLayer()->showNetWorkLoading();
    closeMailPopup(nullptr);
    m_popupMailId = nullptr;
}

void ZyMailBox::deleteMailCancelled(engine::Object* /*sender*/) { closeMailPopup(nullptr); }

void ZyMailBox::deleteMailCallback(engine::Object* answer) {
    if (!answer) return;
    // Taken before loadMails replaces the list. The difference is formed in int, so a list that
    // grew gives a negative number and not a huge unsigned one; five mails before and four after
    // give 1, or one row of 130.
    const unsigned before = m_mails->count();
    loadMails();
    if (m_table) {
        const float h = designHeight();
        m_table->setViewSize(engine::Size(kRowWidth, h - kTableBottom - kTableTopMargin));
        m_table->reloadData();
        // The reload keeps the offset: the rows left stay where they stood when the table
        // rises by the rows that went.
        const int gone = static_cast<int>(before) - static_cast<int>(m_mails->count());
        m_table->setPositionY(m_table->getPositionY() + kRowHeight * static_cast<float>(gone));
    }
    SceneManager::sharedInstance()->updateNotifications(0);
    waitLayer()->hideNetWorkLoading();
}

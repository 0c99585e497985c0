// The social hub.
#include "Mail/ZyMail.h"

#include <string>

#include "Global/Data/CGameData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/SafeFormat.h"
#include "Mail/ZyAddFriend.h"
#include "Mail/ZyFriendList.h"
#include "Mail/ZyMailBox.h"
#include "Mail/ZyMailHelper.h"
#include "engine/ui/EditBox.h"

namespace {
// Shows the four buttons of the social hub and opens the screen behind each. The applications and
// the friend list are requested first and their screen is pushed when the answer arrives, a search
// asks for its text before that, and the mailbox opens at once. Applications and search share one
// answer handler, because the screen it opens shows whichever result the data manager holds. A
// search also places a cancel action in the data manager, which has to be taken back once the
// search is answered or cancelled.
const int kCaptions[4] = {215, 217, 218, 219};
// Entry i here, in kCaptions and in init's handler array belongs to the same button, so the three
// must be reordered together.
const float kButtonRows[4] = {-380, -500, -620, -740};
const int kTitleText = 221;
const int kNoticeText = 810;
const int kSearchTitleText = 417;
const int kSearchRefusedText = 418;
const char* const kBackground = "mainBG006.png";

std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

template <class T>
engine::ObjectSelector sel(void (T::*f)(engine::Object*)) {
    return engine::selector<engine::ObjectSelector>(f);
}

// A blinking red count on the button under the tag; none for a count of 0 or less. A badge whose
// text keeps its length only changes its text.
void showBadge(ZyStoreButton* button, int tag, int count) {
    if (!button) return;
    engine::Node* badge = button->getChildByTag(tag);
    if (count <= 0) {
        if (badge) button->removeChildByTag(tag, true);
        return;
    }
    const std::string text = ZySafeFormat("%d", count);
    auto* label = badge ? dynamic_cast<ZyLabel*>(badge->getChildByTag(tag)) : nullptr;
    // Going from 7 to 9 keeps the badge and swaps its text, while 9 to 10 needs a second digit and
    // builds a new one.
    if (label && label->getString().size() == text.size()) {
        label->setString(text);
        createRepeatFadeAction(label);
        createRepeatFadeAction(badge);
        return;
    }
    // The old badge goes first, otherwise two children would share the tag and later lookups could
    // find the wrong one.
    if (badge) button->removeChildByTag(tag, true);
    engine::Node* fresh = createNotification(text.c_str(), tag, true);
    if (!fresh) return;
    const engine::Size size = button->getContentSize();
    fresh->setAnchorPoint(engine::Point(0, 0.5f));
    // With the anchor at the middle of its left edge, the badge starts 175 left of the button's
    // right edge: x = 325 on a button 500 wide.
    fresh->setPosition(engine::Point(size.width - 175, size.height * 0.5f));
    fresh->setScale(0.8f);
    button->addChild(fresh, 10, tag);
}
}  // namespace

ZyMail* ZyMail::create() {
    auto* hub = new ZyMail();
    return engine::finishCreate(hub, hub->init());
}

bool ZyMail::init() {
    if (!ZyLayer::init()) return false;
    ResourceManager::sharedInstance()->loadMailResource();
    const engine::ObjectSelector handlers[4] = {
        sel(&ZyMail::friendApplyCallback), sel(&ZyMail::friendListCallback),
        sel(&ZyMail::addFriendCallback), sel(&ZyMail::mailBoxCallback)};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = ZyStoreButton::create();
        if (!m_buttons[i]) return false;
        m_buttons[i]->setButtonCallback(this, handlers[i], nullptr);
        m_buttons[i]->setButtonLabel(disStr(kCaptions[i]));
    }
    const float designWidth = ZyLayout::sharedInstance()->getDesignSize().width;
    // All four buttons use the first one's width for centring: a design width of 640 and a button
    // of 400 give x = 120. This is why they are placed in a second loop, after they exist.
    const float x = (designWidth - m_buttons[0]->getContentSize().width) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        m_buttons[i]->setPosition(ZyGetScreenPoint(x, kButtonRows[i], kZyAlignmentTopLeft));
        addChild(m_buttons[i]);
    }
    return true;
}

void ZyMail::onEnter() {
    ZyLayer::onEnter();
    SceneManager::sharedInstance()->setIsCurrentLayerWorldMap(false, kAllSenceMail);
    if (ZyNavigationController* controller = getNavigationController()) {
        if (ZyBottomBorder* bar = controller->getBottomBorder()) {
            // The hub has no use for the function button. A screen that needs it, such as the
            // friend list, turns it on again in its own onEnter.
            bar->setFuncButtonState(kZyButtonStateDisabled);
            bar->setFuncButtonTitleVisible(false);
        }
        setNavigationTitle(disStr(kTitleText));
        controller->setmainBorderTexture(kBackground);
    }
    // Counted on each entry, so the badges are brought up to date when the player comes back from
    // a pushed screen.
    updateNotification();
    ZyDataManager::sharedInstance()->setClientNoticeData(disStr(kNoticeText));
}

void ZyMail::popOperationInRootLayerNotify() { SceneManager::sharedInstance()->goHomeMap(nullptr); }

void ZyMail::updateNotification() {
    // Covers a call made before init has built the buttons.
    if (!m_buttons[0]) return;
    showBadge(m_buttons[0], kApplyBadgeTag, ZyDataManager::sharedInstance()->getFriendApplyCount());
    showBadge(m_buttons[3], kMailBadgeTag, ZyMailHelper::sharedInstance()->initNewMailCounts());
}

void ZyMail::fanOutNotification(int type) {
    if (type == 0) updateNotification();
}

ZyLayer* ZyMail::waitLayer() {
    if (ZyNavigationController* controller = getNavigationController()) return controller;
    return this;
}

void ZyMail::push(ZyLayer* screen) {
    ZyNavigationController* controller = getNavigationController();
    // A screen whose create failed arrives as null and is dropped here, so callers pass the result
    // on unchecked.
    if (controller && screen) controller->pushLayer(screen, kZyAnimationHorizontal, kPushZOrder);
}

// The buttons

void ZyMail::friendApplyCallback(engine::Object* /*sender*/) {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setHttpRequetEventCallBack(this, sel(&ZyMail::friendApplyAnswered),
                                     ZyDataManager::kEventFriendApply);
    // Shown before the request is sent, so that even an immediate answer finds the wait in place
    // and can hide it.
    waitLayer()->showNetWorkLoading();
    data->requestFriendApply();
}

void ZyMail::friendListCallback(engine::Object* /*sender*/) {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setHttpRequetEventCallBack(this, sel(&ZyMail::friendListAnswered),
                                     ZyDataManager::kEventFriendList);
    data->requestFriendList();
    waitLayer()->showNetWorkLoading();
}

void ZyMail::addFriendCallback(engine::Object* /*sender*/) {
    ZyBattleMenuLayer::showInputBox(disStr(kSearchTitleText), 34, kMaxSearchBytes, this,
                                    sel(&ZyMail::searchConfirmCallback), "choseborder1.png",
                                    "rolename_textbox.png");
}

void ZyMail::searchConfirmCallback(engine::Object* editBox) {
    auto* box = dynamic_cast<engine::EditBox*>(editBox);
    // A sender that is not an edit box gives empty text and is refused like an empty entry.
    const std::string text = box ? box->getText() : std::string();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The limit counts bytes, not characters: a character that takes three bytes in UTF-8 uses up
    // three of them.
    if (text.empty() || text.size() > static_cast<size_t>(kMaxSearchBytes)) {
        ZyBattleMenuLayer::showAlert(disStr(kSearchRefusedText), 30, this,
                                     sel(&ZyMail::clearCancelAction));
        return;
    }
    data->setHttpRequetEventCallBack(this, sel(&ZyMail::friendApplyAnswered),
                                     ZyDataManager::kEventSearchID);
    // Set before the request, so that cancelling a network error during this search comes back to
    // searchCancelled.
    data->netErrorCancelAction.target = this;
    data->netErrorCancelAction.selector = sel(&ZyMail::searchCancelled);
    waitLayer()->showNetWorkLoading();
    data->requestSearchID(text);
}

void ZyMail::clearCancelAction(engine::Object* /*sender*/) {
    ZyDataManager::sharedInstance()->netErrorCancelAction = ZyDataManager::TargetAction();
}

void ZyMail::searchCancelled(engine::Object* dialog) {
    clearCancelAction(dialog);
    // Only the data manager's own cancel closes the network-error dialog: a screen's must.
    if (auto* menu = dynamic_cast<engine::Node*>(dialog)) menu->removeFromParent();
}

void ZyMail::mailBoxCallback(engine::Object* /*sender*/) {
    // The file names are set through a static call, not on the mailbox, so they must be in place
    // before the mailbox is created.
    ZyMailHelper::setFileName("normalMail", "normalMailInde", "normalMailTemp",
                              "normalMailIndexTemp");
    push(ZyMailBox::create(kZyMailBoxNormal));
}

// The answers

void ZyMail::friendApplyAnswered(engine::Object* /*answer*/) {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // An answer to the applications request also lands here, when no search has set the action.
    // The target check leaves an action set by another object alone.
    if (data->netErrorCancelAction.target == this)
        data->netErrorCancelAction = ZyDataManager::TargetAction();
    // The answer itself is not read: the new screen takes its persons from the data manager.
    push(ZyAddFriend::create());
    waitLayer()->hideNetWorkLoading();
}

void ZyMail::friendListAnswered(engine::Object* answer) {
    if (!answer) return;
    waitLayer()->hideNetWorkLoading();
    // The list takes and sorts the data manager's array while it is being created, so it is
    // created only once the answer is in.
    push(ZyFriendList::create());
}

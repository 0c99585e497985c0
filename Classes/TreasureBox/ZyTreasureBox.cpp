// The summoning box.
#include "TreasureBox/ZyTreasureBox.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Data/ZyStonePrices.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyAutoCut.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyScale9Sprite.h"
#include "Global/UI/ZyScrollView.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTableView.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Store/ZyStore.h"
#include "TreasureBox/ZyTreasurePull.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace {
const int kTitle = 10;
const int kLackOfHelpPoints = 11;
const int kHowManyPulls = 483;
const int kTenPullsCaption = 484;
const int kOnePullCaption = 485;
// The two help point questions are plain texts, while the stone and activity ones are formatted
// with a stone amount before they are shown.
const int kOneHelpPullConfirm = 423;
const int kTenHelpPullsConfirm = 486;
const int kOneStonePullConfirm = 424;
const int kTenStonePullsConfirm = 557;
const int kActivityPullConfirm = 426;
const int kBoxGuideCaption = 553;
const int kNextGuideCaption = 524;
const int kNoticeText = 808;
const char* const kTextFont = "JLinXin.ttf";
const char* const kNumberFont = "Magneto.ttf";
const uint8_t kScrollBarOpacity = 180;

// The summon texts of "box.getData".
const int kHelpPointText = 0;
const int kMStoneText = 1;
const int kActivityText = 2;

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }
ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }
ZyTutorialManager* tutorial() { return ZyTutorialManager::sharedInstance(); }
const std::string& summonText(int n) { return ZyDataManager::sharedInstance()->getSummonText(n); }
float windowHeight() { return engine::Director::getInstance()->getVisibleSize().height; }
float windowWidth() { return engine::Director::getInstance()->getVisibleSize().width; }

// A missing picture gives an empty sprite instead of null, so init can place the result without
// checking it.
ZySprite* picture(const char* file) {
    if (ZySprite* s = ZySprite::create(file)) return s;
    return ZySprite::create();
}

// Anchored at the middle of its left edge, so a longer number grows to the right, away from the
// icon beside it.
ZyLabel* balanceLabel(engine::Node* parent, const engine::Point& at) {
    ZyLabel* label = ZyLabel::create("0", kNumberFont, 30);
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

// Strictly more than the limit: with room for 50, a bag of 50 passes and one of 51 does not.
// Without a player the answer is false.
bool bagOverCapacity() {
    ZyPlayerData* p = player();
    return p && static_cast<int>(p->getPetsBag()->count()) > p->getRoleBagMax();
}
}  // namespace

ZyTreasureBox* ZyTreasureBox::create() {
    auto* box = new ZyTreasureBox();
    return engine::finishCreate(box, box->init());
}

bool ZyTreasureBox::init() {
    if (!ZyLayer::init()) return false;
    ResourceManager::sharedInstance()->loadPetsResource();

    // The order is stone, help point, activity, and showDescriptionOfPage depends on it: these are
    // pages 0, -1 and -2 of the carousel.
    engine::Array* boxes = engine::Array::create();
    boxes->addObject(
        ZyTreasureBoxListCellData::create(kZyTreasureBoxPayMStone, g_zyStoneNumToOpenBox));
    boxes->addObject(
        ZyTreasureBoxListCellData::create(kZyTreasureBoxPayHelpPoint, kHelpPointPrice));
    // The activity box exists only when its text does, so the carousel has two or three boxes.
    // showDescriptionOfPage tests the same text.
    if (!summonText(kActivityText).empty())
        boxes->addObject(
            ZyTreasureBoxListCellData::create(kZyTreasureBoxPayActivity, g_zyStoneNumToOpenBox));

    // The description panel.
    if (ZyScale9Sprite* board = ZyScale9Sprite::create("choseborder1.png")) {
        board->setPreferredSize(engine::Size(500, 200));
        board->setPosition(ZyGetScreenPoint(0, -227, kZyAlignmentCenter));
        addChild(board);
    }
    engine::Node* content = engine::Node::create();
    // The height of 0 is only a start; setStingResettingScrollView sets the real size with every
    // text.
    m_description = ZyLabel::create("", kTextFont, kTextFontSize, engine::Size(kTextWidth, 0),
                                    engine::TextAlignment::Left);
    m_description->setAnchorPoint(engine::Point(0, 1));
    content->addChild(m_description);
    m_scrollView = ZyScrollView::create();
    // The scroll view is required because setStingResettingScrollView uses it unchecked. The bar
    // further down may be missing, and is tested wherever it is used.
    if (!m_scrollView) return false;
    m_scrollView->setContainer(content);
    m_scrollView->setViewSize(engine::Size(kViewWidth, kViewHeight));
    m_scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    m_scrollView->setPosition(ZyGetScreenPoint(-240, -320, kZyAlignmentCenter));
    addChild(m_scrollView);
    m_scrollBar =
        ZyScrollBar::create("TreasureBox_slider.png", "TreasureBox_scrollBar.png", m_scrollView);
    if (m_scrollBar) {
        m_scrollBar->setOpacity(kScrollBarOpacity);
        m_scrollBar->setPosition(ZyGetScreenPoint(235, -154, kZyAlignmentCenter));
        addChild(m_scrollBar, 1);
    }
    // This touches the label, the scroll view and the bar, so it must follow all three. The stone
    // text belongs to page 0, the first box in the array.
    setStingResettingScrollView(summonText(kMStoneText));

    m_carousel = ZyTreasureBoxList::create(boxes);
    if (!m_carousel) return false;
    m_carousel->setPosition(ZyGetScreenPoint(-25, 47, kZyAlignmentCenter));
    // The callback's sender is the pressed box's ZyTreasureBoxListCellData, from which
    // buttonCallback reads the price and the way of paying.
    m_carousel->setTouchEventCallback(
        this, engine::selector<engine::ObjectSelector>(&ZyTreasureBox::buttonCallback));
    addChild(m_carousel);

    ZySprite* stone = picture("zystorestone2.png");
    stone->setPosition(ZyGetScreenPoint(120, -300, kZyAlignmentTopLeft));
    addChild(stone, 1);
    m_stoneLabel = balanceLabel(this, ZyGetScreenPoint(160, -300, kZyAlignmentTopLeft));
    ZySprite* friendPoint = picture("zyfriend2.png");
    friendPoint->setPosition(ZyGetScreenPoint(420, -300, kZyAlignmentTopLeft));
    addChild(friendPoint, 1);
    m_helpLabel = balanceLabel(this, ZyGetScreenPoint(460, -300, kZyAlignmentTopLeft));
    // The setters assert that their labels exist, so this comes after both are made. Without a
    // player both stay at "0".
    if (ZyPlayerData* p = player()) {
        setHelpPointer(p->getRoleHelpPoint());
        setMagicStone(p->getRoleMStone());
    }

    if (tutorial()->isTutorialRunning()) {
        // Step 902 is completed before the action is queued, so that updateTutorialShow finds the
        // step that follows. The observer is not registered until onEnter, so the screen does not
        // hear of this change by notification.
        if (tutorial()->getCurrentStep() == 902) tutorial()->completeCurrentStep();
        // Run as an action, not called directly: the guide mask needs the navigation controller,
        // which the layer does not have yet during init. The action waits until the layer is
        // running.
        runAction(engine::CallFunction::create(
            this, engine::selector<engine::ObjectSelector>(&ZyTreasureBox::updateTutorialShow),
            nullptr));
    }
    return true;
}

void ZyTreasureBox::onEnter() {
    ZyLayer::onEnter();
    setNavigationTitle(text(kTitle));
    if (ZyNavigationController* controller = getNavigationController())
        controller->setmainBorderTexture("mainBG003.png");
    SceneManager::sharedInstance()->setIsCurrentLayerWorldMap(false, kAllSenceTreasureBox);
    // m_observing keeps a second entry from registering twice and tells onExit whether there is
    // anything to remove.
    if (tutorial()->isTutorialRunning() && !m_observing) {
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            engine::selector<engine::NotificationSelector>(&ZyTreasureBox::updateTutorialShow),
            kTutorialNextStepNotification);
        m_observing = true;
    }
    // The badge is worked out anew on each entry, since help points may have changed while the
    // screen was away.
    updateNotification();
    ZyDataManager::sharedInstance()->setClientNoticeData(text(kNoticeText));
}

void ZyTreasureBox::onExit() {
    // Goes by the flag, not by whether the tutorial is running: the tutorial may have ended since
    // onEnter, and the observer must still be removed.
    if (m_observing) {
        engine::NotificationCenter::getInstance()->removeObserver(this,
                                                                  kTutorialNextStepNotification);
        m_observing = false;
    }
    ZyLayer::onExit();
}

void ZyTreasureBox::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

// The description and the balances.

void ZyTreasureBox::setStingResettingScrollView(const std::string& description) {
    // The text is cut into lines first because the height of the scrolled content follows from
    // their number: lines times the font size, plus 72. Label and scroll view get the same size,
    // so they have to change together.
    std::vector<std::string> lines;
    ZyAutoCut(description, kTextFont, kTextFontSize, static_cast<int>(kTextWidth), lines);
    std::string cut;
    for (const std::string& line : lines) cut += (cut.empty() ? "" : "\n") + line;
    const engine::Size size(kTextWidth, static_cast<float>(lines.size()) * kTextFontSize + 72);
    m_description->setDimensions(size);
    m_description->setString(cut);
    // The label is anchored at its top left corner, so this puts its top 5 below the top of the
    // content.
    m_description->setPosition(engine::Point(15, size.height - 5));
    m_scrollView->setContentSize(size);
    // The offset is measured from the bottom, so showing the start of the text takes a negative
    // value: a view of 150 over content of 350 needs -200. Each new text therefore opens at its
    // top.
    m_scrollView->setContentOffset(engine::Point(0, kViewHeight - size.height));
    if (m_scrollBar) m_scrollBar->setVisible(lines.size() > kLinesWithoutBar);
}

// Pages count downwards from 0. With three boxes the last is -2, the activity, and -1 is the help
// point box. With two boxes, when the activity text is empty, the last is -1 and falls through to
// the help point text. Any other index leaves the description as it is.
void ZyTreasureBox::showDescriptionOfPage(int pageIndex, unsigned boxCount) {
    const int last = 1 - static_cast<int>(boxCount);
    if (pageIndex == 0)
        setStingResettingScrollView(summonText(kMStoneText));
    else if (pageIndex == last && !summonText(kActivityText).empty())
        setStingResettingScrollView(summonText(kActivityText));
    else if (pageIndex == (boxCount == 3 ? -1 : last))
        setStingResettingScrollView(summonText(kHelpPointText));
}

void ZyTreasureBox::setMagicStone(int n) {
    if (!ZY_ASSERT(m_stoneLabel)) return;
    m_stoneLabel->setString(ZySafeFormat("%d", n));
}

void ZyTreasureBox::setHelpPointer(int n) {
    if (!ZY_ASSERT(m_helpLabel)) return;
    m_helpLabel->setString(ZySafeFormat("%d", n));
}

void ZyTreasureBox::updateNotification() {
    ZyPlayerData* p = player();
    if (!m_carousel || !p) return;
    // Whole pulls only, by integer division: at a price of 200, 1150 points make 5. Below one pull
    // there is no badge at all.
    const int n = p->getRoleHelpPoint() / kHelpPointPrice;
    engine::Node* badge = m_carousel->getChildByTag(kBadgeTag);
    if (n <= 0) {
        if (badge) m_carousel->removeChildByTag(kBadgeTag, true);
        return;
    }
    const std::string count = ZySafeFormat("%d", n);
    // The number inside the badge carries the same tag as the badge itself, one level further
    // down.
    auto* label = badge ? dynamic_cast<ZyLabel*>(badge->getChildByTag(kBadgeTag)) : nullptr;
    // The badge is kept while the number has as many digits as before: 5 to 7 only rewrites the
    // label, whereas 9 to 10 builds a new badge.
    if (label && label->getString().size() == count.size()) {
        label->setString(count);
        createRepeatFadeAction(badge);
        createRepeatFadeAction(label);
        return;
    }
    if (badge) m_carousel->removeChildByTag(kBadgeTag, true);
    engine::Node* fresh = createNotification(count.c_str(), kBadgeTag, true);
    if (!fresh) return;
    fresh->setAnchorPoint(engine::Point(0, 0.5f));
    fresh->setScale(0.8f);
    // At that point of the window, in the carousel's own space.
    fresh->setPosition(ZyGetScreenPoint(-256, -52, kZyAlignmentTopRight) -
                       m_carousel->getPosition());
    m_carousel->addChild(fresh, 10, kBadgeTag);
}

// A press and its dialogs.

void ZyTreasureBox::buttonCallback(engine::Object* sender) {
    // A press passes the bag check, then the price check for its way of paying, and only then
    // reaches a dialog. From there the path is askPulls, confirmPull and requestTeasure; the
    // activity box skips the first and the tutorial's stone pull skips both dialogs.
    auto* box = dynamic_cast<ZyTreasureBoxListCellData*>(sender);
    ZyPlayerData* p = player();
    if (!box || !p) return;
    if (tutorial()->isTutorialRunning() && tutorial()->getCurrentStep() == 903)
        tutorial()->completeCurrentStep();
    // A bag exactly full may still summon.
    if (bagOverCapacity()) return ZyStore::showPetFullPopMenu();
    const int price = box->getPrice();
    switch (box->getPayType()) {
    case kZyTreasureBoxPayHelpPoint: {
        if (p->getRoleHelpPoint() < price) {
            ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
            if (!dialog) return;
            ZyLabel* message = ZyLabel::create(text(kLackOfHelpPoints), kTextFont, 30);
            message->setColor(engine::Color3(255, 255, 255));
            dialog->addChild(message);
            // The dialog is its own target for cancelling, so that button just removes it, while
            // confirming leads to the home map.
            dialog->addBMFntConfirmCancelButtons(
                SceneManager::sharedInstance(),
                engine::selector<engine::ObjectSelector>(&SceneManager::goHomeMap), dialog,
                engine::selector<engine::ObjectSelector>(&ZyBattleMenuLayer::removeMenuLayer),
                dialog, dialog);
            showOnScreen(dialog);
            return;
        }
        // The dialogs' callbacks do not carry the box, so it is stored now for requestTeasure,
        // which does nothing without one.
        setCurrentBoxData(box);
        // The ten-pull button works only when the balance covers ten pulls: at a price of 5, 49 is
        // too little and 50 is enough. The product is taken in long long so that a large price
        // cannot overflow an int.
        askPulls(kHowManyPulls, kOnePullCaption, kTenPullsCaption,
                 engine::selector<engine::ObjectSelector>(&ZyTreasureBox::onceGacha),
                 engine::selector<engine::ObjectSelector>(&ZyTreasureBox::ContinuityGacha),
                 static_cast<long long>(p->getRoleHelpPoint()) >=
                     static_cast<long long>(kTenPulls) * price);
        return;
    }
    case kZyTreasureBoxPayMStone:
        if (p->getRoleMStone() < price) return ZyStore::showMstoneLack();
        setCurrentBoxData(box);
        // The tutorial's summon goes out at once, a single pull.
        if (tutorial()->isTutorialRunning()) return requestTeasure(nullptr);
        askPulls(kHowManyPulls, kOnePullCaption, kTenPullsCaption,
                 engine::selector<engine::ObjectSelector>(&ZyTreasureBox::MagiconceGacha),
                 engine::selector<engine::ObjectSelector>(&ZyTreasureBox::MagicContinuityGacha),
                 static_cast<long long>(p->getRoleMStone()) >=
                     static_cast<long long>(kTenPulls) * price);
        return;
    // The activity box is paid in stones too, hence the same balance and the same lack dialog as
    // the stone box.
    case kZyTreasureBoxPayActivity:
        if (p->getRoleMStone() < price) return ZyStore::showMstoneLack();
        setCurrentBoxData(box);
        // The activity box has no ten-pull.
        confirmPull(false, ZyFormatDisStr(kActivityPullConfirm, g_zyStoneNumToOpenBox));
        return;
    default: return;
    }
}

void ZyTreasureBox::showOnScreen(engine::Node* dialog) {
    if (auto* modal = dynamic_cast<ZyBattleMenuLayer*>(dialog)) modal->takeScreenPriority();
    // The old dialog under this tag goes first, so there is never more than one and hidePopMenu
    // removes the right one.
    removeChildByTag(kPayDialogTag);
    addChild(dialog, kDialogZOrder, kPayDialogTag);
}

// Shared by the help point and stone boxes, which differ only in the two selectors. The last
// target and selector pair closes the dialog without a choice.
void ZyTreasureBox::askPulls(int question, int once, int ten, engine::ObjectSelector onceSelector,
                             engine::ObjectSelector tenSelector, bool tenEnabled) {
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    if (!dialog) return;
    dialog->addChild(
        ZyBattleMenuLayer::textBlock(text(question), 30, false, 1, dialog->getContentSize().width));
    dialog->addLableBMFntConfirmCancelButtons(
        text(once), text(ten), this, onceSelector, this, tenSelector, this,
        engine::selector<engine::ObjectSelector>(&ZyTreasureBox::hidePopMenu), tenEnabled);
    showOnScreen(dialog);
}

void ZyTreasureBox::hidePopMenu(engine::Object* /*sender*/) { removeChildByTag(kPayDialogTag); }

void ZyTreasureBox::confirmPull(bool tenPull, const std::string& question) {
    // The question of how many pulls must go before the confirmation opens. For the activity box
    // no such dialog is open and this does nothing.
    hidePopMenu(nullptr);
    // Kept in a member because requestTeasure gets only a sender. It is read again when the answer
    // arrives, so it must not change in between.
    m_tenPull = tenPull;
    ZyBattleMenuLayer::showConfirm(
        question, 30, this,
        engine::selector<engine::ObjectSelector>(&ZyTreasureBox::requestTeasure), nullptr, nullptr,
        nullptr, nullptr, false, 0, 1);
}

void ZyTreasureBox::onceGacha(engine::Object* /*sender*/) {
    confirmPull(false, text(kOneHelpPullConfirm));
}

void ZyTreasureBox::ContinuityGacha(engine::Object* /*sender*/) {
    confirmPull(true, text(kTenHelpPullsConfirm));
}

// The stone price is a variable, not a constant, so it is put into the question when asked; the
// help point questions need no number.
void ZyTreasureBox::MagiconceGacha(engine::Object* /*sender*/) {
    confirmPull(false, ZyFormatDisStr(kOneStonePullConfirm, g_zyStoneNumToOpenBox));
}

void ZyTreasureBox::MagicContinuityGacha(engine::Object* /*sender*/) {
    // The question names the whole sum: at 5 stones a pull, ten pulls ask for 50.
    confirmPull(true, ZyFormatDisStr(kTenStonePullsConfirm,
                                     static_cast<long long>(kTenPulls) * g_zyStoneNumToOpenBox));
}

// The pull.

void ZyTreasureBox::requestTeasure(engine::Object* /*sender*/) {
    if (!m_currentBox) return;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The callback is set before the request is made, so the answer cannot arrive without a
    // receiver.
    data->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyTreasureBox::openTreasureBoxSuccess),
        ZyDataManager::kEventOpenBox);
    // Only the way of paying and the number of pulls are sent. Nothing is deducted here; the
    // balances are read again from the player's record once the answer is in.
    data->requestOpenTreasureBox(m_currentBox->getPayType(), m_tenPull ? kTenPulls : 1);
    if (ZyNavigationController* controller = getNavigationController())
        controller->showNetWorkLoading();
}

void ZyTreasureBox::openTreasureBoxSuccess(engine::Object* answer) {
    auto* bundle = dynamic_cast<ZyTreasureData*>(answer);
    // Held in a member while the effect plays; summonEffectFinish lets it go.
    m_bundle = bundle;
    // The qualified name matters: this calls the function in zytreasure, not this method of the
    // same name, which would call itself.
    const bool played = zytreasure::openTreasureBoxSuccess(
        this, bundle, m_currentBox, m_tenPull, this,
        engine::selector<engine::ObjectSelector>(&ZyTreasureBox::summonEffectFinish));
    // When nothing plays, summonEffectFinish cannot be counted on, so the bundle and the loading
    // sign are both cleared here, and the balances shown stay as they were.
    if (!played) {
        m_bundle = nullptr;
        if (ZyNavigationController* controller = getNavigationController())
            controller->hideNetWorkLoading();
        return;
    }
    if (ZyPlayerData* p = player()) {
        setHelpPointer(p->getRoleHelpPoint());
        setMagicStone(p->getRoleMStone());
    }
    updateNotification();
}

void ZyTreasureBox::summonEffectFinish(engine::Object* answer) {
    // The local reference is taken before m_bundle is cleared, since the member may hold the last
    // one and the bundle is still needed to show the cards.
    engine::RefPtr<ZyTreasureData> bundle = dynamic_cast<ZyTreasureData*>(answer);
    m_bundle = nullptr;
    zytreasure::showSummonedCard(
        this, bundle, this, engine::selector<engine::ObjectSelector>(&ZyTreasureBox::finishSummon));
}

// Called through the selector given to showSummonedCard, so step 904 lasts from the summon until
// that has finished.
void ZyTreasureBox::finishSummon(engine::Object* /*bundle*/) {
    if (tutorial()->isTutorialRunning() && tutorial()->getCurrentStep() == 904)
        tutorial()->completeCurrentStep();
}

// The tutorial.

void ZyTreasureBox::addGuideMask(float width, float height, const engine::Point& at, int arrow,
                                 int caption, int frame, bool completesStep) {
    ZyNavigationController* controller = getNavigationController();
    ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
    if (!controller || !mask) return;
    mask->setHoleCompletesStep(completesStep);
    const std::string captionText = text(caption);
    mask->onSetSpriteAndPosition(width, height, at, arrow, captionText.c_str(), frame);
    // Any earlier mask under this tag is replaced, so updateTutorialShow may run more than once in
    // the same step without stacking masks.
    controller->removeChildByTag(kGuideMaskTag);
    controller->addChild(mask, kGuideMaskZOrder, kGuideMaskTag);
}

// Reached in two ways, from the action queued in init and from the notification of a next step, so
// it goes by the current step and ignores its argument.
void ZyTreasureBox::updateTutorialShow(engine::Object* /*notification*/) {
    if (!tutorial()->isTutorialRunning()) return;
    ZyNavigationController* controller = getNavigationController();
    switch (tutorial()->getCurrentStep()) {
    case 903: {
        // At a height of 960, y is -600. Taller windows move the hole further down: 1136 adds
        // 0.1833 * 470, giving about -686.
        const float y = -600 - (windowHeight() / 960 - 1) * 470;
        // The last argument is false because pressing the box completes step 903 in
        // buttonCallback; a mask that did so too would finish a step twice.
        addGuideMask(500, 335, ZyGetScreenPoint(55, y, kZyAlignmentTopLeft), kZyArrowBottom,
                     kBoxGuideCaption, kZyMaskFrameDimmed, false);
        break;
    }
    case 904:
        // The mask from step 903 has to go here, as this step brings no new one to replace it.
        if (controller) controller->removeChildByTag(kGuideMaskTag);
        break;
    case 905:
        // Here the mask completes the step itself, since no method of this screen does so for 905.
        // In a window 640 wide, x comes to 320 - 315 = 5.
        addGuideMask(100, 100, engine::Point(windowWidth() / 2 - 315, 0), kZyArrowTop,
                     kNextGuideCaption, kZyMaskFrameCircle, true);
        break;
    default: break;
    }
}

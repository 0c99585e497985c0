// The sale screen and its bar.
#include "Pets/ZySellPets.h"

#include <cstdint>

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Global/Utils/ZyNumbers.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyPetSortPop.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {
// Sells a group of chosen cards for coins. The grid holds the choice, and every change of it
// redraws the count, the price and the caption colour in the bar. A press on the sell button
// either sends the request at once or first puts a dialog on the running root layer, whose confirm
// button leads to the same request. The chosen cards are copied when the request goes out, and
// only a successful answer removes those cards and pays for them. The screen also borrows the
// function button of the navigation border for sorting and gives it back on exit.
const char* const kLayoutFile = "pet_sell_list_down_bar.ccbi";
const char* const kBoardImage = "zysellpetboardleft.png";
const char* const kTextFont = "JLinXin.ttf";
const int kSellCaption = 188;
const int kTitleText = 190;
const int kRareText = 191;
const int kSoldText = 192;
const int kSortCaption = 2;
const int kNoticeText = 820;
// A negative order places the button and the left board behind those children of the layout that
// have a higher one, so the layout's labels are not covered by them.
const int kBarZOrder = -3;
// This is the coins paid for one plus point. The next constant has the same value but only governs
// how a price is written, so the two can change independently.
const int kPlusPrice = 10000;
const int kPlainPriceLimit = 10000;
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kGrey(166, 166, 166);

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

// Looks for a loaded sprite frame first, then for an image file, and ends with an empty sprite,
// because the callers use the result without testing it.
ZySprite* picture(const std::string& name) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}

// The real UI size, or the window while none is recorded.
engine::Size uiSize() {
    const engine::Size& real = ZyLayout::sharedInstance()->getRealUISize();
    if (real.width > 0 && real.height > 0) return real;
    return engine::Director::getInstance()->getWinSize();
}
}  // namespace

// ZySellPetListDownBar

ZySellPetListDownBar* ZySellPetListDownBar::create() {
    auto* bar = new ZySellPetListDownBar();
    return engine::finishCreate(bar, bar->init());
}

ZySellPetListDownBar::~ZySellPetListDownBar() {
    // The destructor body runs before the base class is torn down, so the bar is still a whole
    // node when its layout leaves it. m_root is a counted reference, which keeps the node valid up
    // to this point.
    if (m_root) m_root->removeFromParent();
}

bool ZySellPetListDownBar::init() {
    if (!engine::Layer::init()) return false;
    m_root = ZyEffectManager::GET_CCBI_Node(kLayoutFile);
    if (!m_root) {
        // Without its layout the bar still sells; the labels are left out.
        engine::log("ZySellPetListDownBar: cannot read %s", kLayoutFile);
        m_root = engine::Node::create();
    }
    addChild(m_root);
    m_count = dynamic_cast<ZyLabel*>(m_root->getChildByTag(kCountTag));
    m_price = dynamic_cast<ZyLabel*>(m_root->getChildByTag(kPriceTag));
    // This sprite serves only to measure the board. The button gets two sprites of its own, since
    // a node can have only one parent.
    const engine::Size board = picture(kBoardImage)->getContentSize();
    m_sellButton = ZyButton::create(picture(kBoardImage), picture(kBoardImage), nullptr, nullptr);
    if (m_sellButton) {
        m_sellButton->setButtonBMLabelString(text(kSellCaption), engine::Point());
        m_sellButton->setPosition(engine::Point(board.width / 2 + 70, board.height / 2 + 80),
                                  kZyAlignmentBottom);
        m_root->addChild(m_sellButton, kBarZOrder);
    }
    ZySprite* left = picture(kBoardImage);
    // For a board 100 wide the sell button is placed at x = 100 / 2 + 70 = 120 and this one at
    // -122 - 50 = -172, both measured with the bottom alignment.
    left->setPosition(engine::Point(-122 - board.width / 2, board.height / 2 + 80),
                      kZyAlignmentBottom);
    m_root->addChild(left, kBarZOrder);
    return true;
}

void ZySellPetListDownBar::setSelectedNum(const std::string& count) {
    if (m_count) m_count->setString(count);
}

std::string ZySellPetListDownBar::priceText(int total) {
    // The limit itself is still written out: 10000 gives "10000", while 10001 gives "1W" and 25999
    // gives "2W", as the integer division drops the rest. Only the text is shortened; the sale
    // pays the exact total.
    if (total <= kPlainPriceLimit) return ZySafeFormat("%d", total);
    // The whole ten-thousands, as a double: "%.0f" of an integer would read garbage.
    return ZySafeFormat("%.0fW", static_cast<double>(total / kPlainPriceLimit));
}

void ZySellPetListDownBar::setTotalPrice(int total) {
    if (m_price) m_price->setString(priceText(total));
}

void ZySellPetListDownBar::setSellButtonCallback(engine::Object* target,
                                                 engine::ObjectSelector selector) {
    if (m_sellButton) m_sellButton->setTouchEventCallBack(target, selector);
}

void ZySellPetListDownBar::setReselectButtonCallback(engine::Object* target,
                                                     engine::ObjectSelector selector) {
    if (m_reselectButton) m_reselectButton->setTouchEventCallBack(target, selector);
}

void ZySellPetListDownBar::setSellCaptionColor(const engine::Color3& color) {
    if (m_sellButton && m_sellButton->getBMLabel()) m_sellButton->getBMLabel()->setColor(color);
}

// ZySellPets

ZySellPets* ZySellPets::create() {
    auto* screen = new ZySellPets();
    return engine::finishCreate(screen, screen->init());
}

bool ZySellPets::init() {
    if (!ZyLayer::init()) return false;
    // The grid takes the UI height less 520 units, so a height of 960 leaves it 440.
    m_grid = ZyAllPetList::create(kPetListSale, uiSize().height - 520);
    if (!m_grid) return false;
    m_grid->setPosition(ZyGetScreenPoint(30, 240, kZyAlignmentBottomLeft));
    m_grid->setSelectMode(kPetListSelectMultiple);
    // The same limit is checked again in sellPetCallback. The bar's "/10" texts are written by
    // hand and must follow any change of it.
    m_grid->setMaxCount(kMaximum);
    m_grid->setTouchCallback(
        this, engine::selector<engine::ObjectSelector>(&ZySellPets::selectPetCallback));
    addChild(m_grid, 0, kGridTag);
    m_bar = ZySellPetListDownBar::create();
    if (!m_bar) return false;
    m_bar->setPosition(ZyGetScreenPoint(25, 48, kZyAlignmentBottomLeft));
    m_bar->setSellButtonCallback(
        this, engine::selector<engine::ObjectSelector>(&ZySellPets::sellPetCallback));
    addChild(m_bar, 1);
    resetDownBarInfo();
    return true;
}

// Prices.

int ZySellPets::salePrice(const ZyCardData* card) {
    if (!card) return 0;
    // Widening the first term makes the whole sum 64-bit, and the products below are widened
    // likewise, so large values cannot overflow before the clamp. A level 20 card with a price of
    // 150 and plus points 3, 2 and 0 sells for 20 x 150 + 5 x 10000 = 53000.
    const int64_t plus =
        static_cast<int64_t>(card->getHpPlus()) + card->getAtkPlus() + card->getRecoveryPlus();
    return ZyClampToInt(static_cast<int64_t>(card->getPetLevel()) * card->getPetPrice() +
                        plus * kPlusPrice);
}

// Adds in 64 bits and clamps once more at the end, since several prices that each fit an int may
// not fit together. An entry that is not a card adds 0, and a null array gives 0.
int ZySellPets::totalPrice(engine::Array* cards) {
    int64_t total = 0;
    if (cards)
        for (engine::Object* o : *cards) total += salePrice(dynamic_cast<ZyCardData*>(o));
    return ZyClampToInt(total);
}

bool ZySellPets::needsConfirmation(engine::Array* cards) {
    if (!cards) return false;
    for (engine::Object* o : *cards) {
        // One card is enough to ask. With kRareStars at 2, a card of 3 stars triggers the question
        // unless the helper lists its configuration id as a reinforcement material; a card of 2
        // stars never does.
        auto* card = dynamic_cast<ZyCardData*>(o);
        if (card && card->getPetStartLev() > kRareStars &&
            !ZyReinforceMaterialsHelper::sharedInstance()->isReinforceIndex(card->getPetConfId()))
            return true;
    }
    return false;
}

// The bar.

void ZySellPets::selectPetCallback(engine::Object* /*grid*/) { setDownBarInfo(); }

// The bar and the payment both use totalPrice, so the previewed price follows the same rule as the
// coins credited later.
void ZySellPets::setDownBarInfo() {
    engine::Array* chosen = m_grid->getSelectedPets();
    const int count = chosen ? static_cast<int>(chosen->count()) : 0;
    m_bar->setSellCaptionColor(count > 0 ? kWhite : kGrey);
    m_bar->setSelectedNum(ZySafeFormat("%d/10", count));
    m_bar->setTotalPrice(totalPrice(chosen));
}

void ZySellPets::resetDownBarInfo() {
    m_bar->setTotalPrice(0);
    m_bar->setSelectedNum("0/10");
    m_bar->setSellCaptionColor(kGrey);
}

// The sale.

engine::Node* ZySellPets::getConfirmation() {
    ZyLayer* root = SceneManager::sharedInstance()->getCurrentRunningLayer();
    return root ? root->getChildByTag(kConfirmTag) : nullptr;
}

void ZySellPets::sellPetCallback(engine::Object* /*sender*/) {
    engine::Array* chosen = m_grid->getSelectedPets();
    if (!ZY_ASSERT(chosen)) return;
    // The grey caption is only a colour and does not disable the button, so a press with nothing
    // chosen has to end here.
    if (chosen->count() == 0) return;
    if (!ZY_ASSERT(chosen->count() <= static_cast<unsigned>(kMaximum))) return;
    if (!needsConfirmation(chosen)) {
        sendSale();
        return;
    }
    ZyLayer* root = SceneManager::sharedInstance()->getCurrentRunningLayer();
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    if (!root || !dialog) return;
    ZyLabel* warning = ZyLabel::create(text(kRareText), kTextFont, 24);
    warning->setColor(kWhite);
    dialog->addChild(warning);
    dialog->addBMFntConfirmCancelButtons(
        this, engine::selector<engine::ObjectSelector>(&ZySellPets::sellConfirmCallback), this,
        engine::selector<engine::ObjectSelector>(&ZySellPets::sellCancelCallback), nullptr,
        nullptr);
    dialog->takeScreenPriority();
    // An earlier dialog with this tag is taken away first, so repeated presses leave a single one
    // on the root.
    root->removeChildByTag(kConfirmTag);
    root->addChild(dialog, kConfirmZOrder, kConfirmTag);
}

void ZySellPets::sellConfirmCallback(engine::Object* /*sender*/) {
    // Removing the dialog happens inside a callback started by its own button. The extra reference
    // keeps this screen alive until sendSale has returned.
    engine::RefPtr<ZySellPets> keep(this);
    if (ZyLayer* root = SceneManager::sharedInstance()->getCurrentRunningLayer())
        root->removeChildByTag(kConfirmTag);
    sendSale();
}

void ZySellPets::sellCancelCallback(engine::Object* /*sender*/) {
    if (ZyLayer* root = SceneManager::sharedInstance()->getCurrentRunningLayer())
        root->removeChildByTag(kConfirmTag);
}

void ZySellPets::sendSale() {
    engine::Array* chosen = m_grid->getSelectedPets();
    // The selection is read again, because the confirmed path arrives here some time after the
    // press that opened the dialog.
    if (!chosen || chosen->count() == 0) return;
    // A copy is kept because the grid's choice can change before the answer comes. The same copy
    // is sent, priced and removed from the bag.
    m_selling = engine::Array::create();
    m_selling->addObjectsFromArray(chosen);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The callback is bound before the request is made, so that the answer finds its receiver.
    data->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZySellPets::sellPetSuccessCallback),
        ZyDataManager::kEventSellPet);
    data->requestSellPetData(m_selling);
    if (ZyNavigationController* controller = getNavigationController())
        controller->showNetWorkLoading();
}

void ZySellPets::sellPetSuccessCallback(engine::Object* answer) {
    engine::RefPtr<ZySellPets> keep(this);
    // The loading sign goes away for any answer, before the answer is examined, so a refused sale
    // does not leave it on the screen.
    if (ZyNavigationController* controller = getNavigationController())
        controller->hideNetWorkLoading();
    // Only an Integer answer counts as success. Otherwise the bag and the coins stay as they were,
    // and the next sendSale replaces the pending list.
    if (!dynamic_cast<engine::Integer*>(answer) || !m_selling) return;
    engine::RefPtr<engine::Array> sold = m_selling;
    // The pending list is emptied before anything is paid, so a second answer to the same sale
    // stops at the test above and cannot credit the coins twice. The local reference keeps the
    // cards for the steps below.
    m_selling = nullptr;
    const int total = totalPrice(sold);
    if (ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData()) {
        player->removePets(sold);
        // The sum is formed in 64 bits and then clamped: 2147480000 coins plus 10000 would pass
        // the int limit and end at 2147483647.
        if (total != 0)
            player->setRoleGil(ZyClampToInt(static_cast<int64_t>(player->getRoleGil()) + total));
    }
    ZyUiPort::current()->showAlert(ZyFormatDisStr(kSoldText, total), 30, false);
    // The choice is cleared before the list is reloaded, so the grid does not go on holding cards
    // that have just left the bag. The bar is reset last to match the empty choice.
    m_grid->removeAllSelectedPets();
    m_grid->reloadPetsList();
    m_grid->updataListBar();
    resetDownBarInfo();
}

void ZySellPets::sortDataPopLayer(engine::Object* /*sender*/) {
    // An open popup is recognised by its tag, so a second press does not add another.
    if (getChildByTag(zypetSortPop::kPopupTag)) return;
    zypetSortPop* pop = zypetSortPop::create(m_grid);
    if (!pop) return;
    pop->setContentSize(engine::Size(640, 960));
    pop->setPosition(engine::Point());
    addChild(pop, zypetSortPop::kPopupZOrder, zypetSortPop::kPopupTag);
    pop->setSortButtons();
}

// Life.

void ZySellPets::onEnter() {
    ZyLayer::onEnter();
    SceneManager::sharedInstance()->setIsCurrentLayerWorldMap(false, 1);
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        // A counted reference is stored because onExit needs this same bar when the controller can
        // no longer be reached.
        m_navBar = bar;
        bar->setFuncButtonTitle(text(kSortCaption));
        bar->setFuncButtonTitleVisible(true);
        bar->setFuncButtonState(kZyButtonStateNormal);
        bar->setFuncButtonCallBack(
            this, engine::selector<engine::ObjectSelector>(&ZySellPets::sortDataPopLayer), nullptr);
    }
    setNavigationTitle(text(kTitleText));
    ZyDataManager::sharedInstance()->setClientNoticeData(text(kNoticeText));
    // The bar is redrawn from the grid instead of being reset, so cards still chosen when the
    // screen is entered again keep their count and price.
    setDownBarInfo();
}

void ZySellPets::onExit() {
    // A popped screen has lost its controller by now; the bar it bound is kept for this.
    if (m_navBar) {
        // The callback is cleared only while it still points at this screen, so a binding that
        // another screen has made in the meantime survives.
        if (m_navBar->getFunctionButton()->getTarget() == this)
            m_navBar->setFuncButtonCallBack(nullptr, nullptr, nullptr);
        m_navBar->setFuncButtonTitle("");
        m_navBar->setFuncButtonTitleVisible(false);
        m_navBar = nullptr;
    }
    ZyLayer::onExit();
}

void ZySellPets::popOperationInRootLayerNotify() {
    // The flag is false unless the opener sets it, so the pet scene is the default way back.
    if (m_openedFromHome)
        SceneManager::sharedInstance()->goHomeMap(nullptr);
    else
        SceneManager::sharedInstance()->goPetReinforceScene(nullptr);
}

// The store pop-ups.
#include "Store/ZyStore.h"

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyBoard.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZySummonPetEffect.h"
#include "Store/ZyStoreParts.h"

using zystore::disStr;
using zystore::fromMiddle;

namespace {
// Builds the store's modal dialogs row by row and passes them to show(), which puts them on the
// running screen. Plain notices go through showAlert instead, and the card summon is added to the
// screen directly. A row is a sized layer whose contents are placed from its middle by
// fromMiddle(), and addAt() skips a picture or label that could not be made. Buttons call
// ZyDataManager or SceneManager, usually with the dialog as their parameter, so paying and
// changing scene happen there. The only game data changed directly here is the player's bag, in
// showBuyMstoneRewardMenu.
const engine::ObjectSelector kClose =
    engine::selector<engine::ObjectSelector>(&ZyBattleMenuLayer::removeMenuLayer);
const float kNoticeFontSize = 30;

ZyLayer* row(float width, float height) {
    ZyLayer* layer = ZyLayer::create();
    layer->setContentSize(engine::Size(width, height));
    return layer;
}

// Null when the label cannot be created, which is why the colour is set behind a check; addAt()
// accepts that null.
ZyLabel* label(const std::string& text, const char* font, float size,
               const engine::Color3& colour = zystore::kWhite) {
    ZyLabel* l = ZyLabel::create(text, font, size);
    if (l) l->setColor(colour);
    return l;
}

// A null child is skipped, so callers can pass the result of label(), picture() or a head factory
// straight in and lose only that item, not the whole row.
void addAt(engine::Node* parent, engine::Node* child, const engine::Point& at, int z = 0) {
    if (!child) return;
    child->setPosition(at);
    parent->addChild(child, z);
}

ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
ZyPlayerData* player() { return data()->getPlayerData(); }

// A dialog with its own board, one 30-pt text and the confirm and cancel row.
ZyBattleMenuLayer* confirmDialog(int text, engine::Object* target,
                                 engine::ObjectSelector selector) {
    // Created with true as the first argument, unlike the offers, which pass false and add their
    // own board image to a row.
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    if (!dialog) return nullptr;
    dialog->addChild(label(disStr(text), zystore::kFont, kNoticeFontSize));
    dialog->addBMFntConfirmCancelButtons(target, selector, dialog, kClose, dialog, dialog);
    return dialog;
}

// The reward list's amounts: coins, magic stones, friend points, those that are not 0.
engine::Node* amountsRow(ZyTreasureData* reward) {
    struct Amount {
        int value;
        int text;
        const char* icon;
        float shift;
    };
    const Amount all[] = {{reward->getCoin(), 54, "ui_coin.png", 70},
                          {reward->getMStone(), 55, zystore::kStoneIcon, 70},
                          {reward->getFriendPoint(), 56, "zyfriend2.png", 84}};
    int count = 0;
    for (const Amount& a : all) count += a.value != 0;
    // With nothing to show the row is 0 x 0, so it adds no size of its own to the dialog. The
    // count is needed before placing starts because amountStart() depends on it.
    ZyLayer* layer = count ? row(540, 100) : row(0, 0);
    const engine::Size size = layer->getContentSize();
    int n = 0;
    for (const Amount& a : all) {
        if (a.value == 0) continue;
        // n advances only for amounts that are shown, so a zero amount leaves no gap. With coins
        // and stones only, the starts are -156 and 14 and the shift of 70 puts them at -86 and 84
        // from the row's middle.
        const float x = ZyStore::amountStart(n++, count) + a.shift;
        addAt(layer, label(ZyFormatDisStr(a.text, a.value), zystore::kFont, 30),
              fromMiddle(size, x, -32));
        addAt(layer, zystore::picture(a.icon), fromMiddle(size, x, 30));
    }
    return layer;
}

engine::Node* cardsRow(engine::Array* cards) {
    const float n = static_cast<float>(cards->count());
    ZyLayer* layer = row(120 * n - 10, 130);
    const engine::Size size = layer->getContentSize();
    // The running x starts left of the first head, because each head's width is added before it is
    // placed and a gap of 10 after it. Two heads 110 wide give a row of 230, start at -165 and
    // land at -55 and 65.
    float x = -(60 * n + 45);
    for (engine::Object* o : *cards) {
        auto* card = dynamic_cast<ZyCardData*>(o);
        if (!card) continue;
        ZySprite* head =
            ZyHeadCellFactory::createSprite(card->getPetLooks(), card->getPetProperty(),
                                            card->getPetSubProperty(), card->getPlusSum());
        // Without a head x does not move by a width, but the card's name is still drawn at the
        // current x.
        if (head) x += head->getContentSize().width;
        addAt(layer, head, fromMiddle(size, x, 12));
        const engine::String* name = card->getPetName();
        addAt(layer, label(name ? name->getString() : "", zystore::kNumberFont, 30),
              fromMiddle(size, x, -62));
        x += 10;
    }
    return layer;
}

engine::Node* soulsRow(int gold, int silver) {
    ZyLayer* layer = row(540, 132);
    const engine::Size size = layer->getContentSize();
    // The two kinds stand 90 either side of the middle when both are present; a single kind takes
    // the middle itself.
    const bool both = gold != 0 && silver != 0;
    const struct {
        int count;
        ZySoulItemType type;
        int text;
        float x;
    } souls[] = {{gold, kZySoulGold, 57, both ? -90.0f : 0.0f},
                 {silver, kZySoulSilver, 58, both ? 90.0f : 0.0f}};
    for (const auto& soul : souls) {
        if (soul.count == 0) continue;
        addAt(layer, ZySoulItem::create(soul.type, soul.count), fromMiddle(size, soul.x, 20));
        addAt(layer, label(ZyFormatDisStr(soul.text, soul.count), zystore::kNumberFont, 30),
              fromMiddle(size, soul.x, -60));
    }
    return layer;
}
}  // namespace

// The three priced offers differ only in these.
struct ZyStore::Offer {
    int title;
    int price;
    // Points at the global that holds the price; showOffer() reads it when it makes the price
    // text.
    const int* stones;
    int note;
    float iconScale;
    // Run on the data manager with the dialog as its parameter once the player confirms.
    void (ZyDataManager::*confirm)(engine::Object*);
};

// Accepts null, so a caller can pass the result of confirmDialog() without checking it.
void ZyStore::show(ZyBattleMenuLayer* dialog) {
    if (!dialog) return;
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    if (!screen) return;  // nothing holds it: it is freed with the pool
    // Modal over every pop-up already open: its buttons register below their priorities.
    dialog->takeScreenPriority();
    screen->addChild(dialog, kDialogZOrder);
}

void ZyStore::showOffer(const Offer& offer) {
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, true, true);
    if (!dialog) return;
    // The panel holds the board and the texts placed from its middle; the dialog stacks it as
    // 540 x 140 until the price text is made, then as 500 x 50.
    ZyLayer* panel = row(540, 140);
    const engine::Size stacked(500, 50);
    // Everything in the panel is placed from the middle of the 500 x 50 size, (250, 25), even
    // while the panel is still 540 x 140. The board therefore lands at (-20, -115), and its z of
    // -1 keeps it behind the texts.
    addAt(panel, ZyBoard::createWithBackground(zystore::kBoardImage, engine::Size(540, 300)),
          fromMiddle(stacked, -270, -140), -1);
    dialog->addChild(panel);
    addAt(panel, label(disStr(offer.title), zystore::kFont, 36, zystore::kTitleColour),
          fromMiddle(stacked, 0, 112));
    ZyLabel* price = label(ZyFormatDisStr(offer.price, *offer.stones), zystore::kFont, 32);
    // Must come after dialog->addChild(panel): the dialog has to take the panel in at its larger
    // size first. Children already placed keep their positions, as those were worked out from this
    // size.
    panel->setContentSize(stacked);
    addAt(panel, price, fromMiddle(stacked, -30, 48));
    // A missing stone picture costs only the icon; the price still shows as text.
    if (ZySprite* icon = zystore::picture(zystore::kStoneIcon)) {
        icon->setScale(offer.iconScale);
        addAt(panel, icon, fromMiddle(stacked, 60, 48));
    }
    addAt(panel, label(disStr(offer.note), zystore::kFont, 32), fromMiddle(stacked, 0, -10));
    dialog->addBMFntConfirmCancelButtons(data(),
                                         engine::selector<engine::ObjectSelector>(offer.confirm),
                                         dialog, kClose, dialog, dialog);
    show(dialog);
}

void ZyStore::showRecoverPowerPopMenu() {
    ZyPlayerData* p = player();
    // At or above the maximum there is nothing to refill, so a notice replaces the offer. Without
    // player data the check is skipped and the offer is shown.
    if (p && p->getRolePower() >= p->getRolePowerMax()) {
        ZyBattleMenuLayer::showAlert(disStr(477), kNoticeFontSize);
        return;
    }
    showOffer(
        {38, 39, &g_zyStoneNumToRecoveryPower, 40, 0.5f, &ZyDataManager::goRecoveryPowerCallback});
}

void ZyStore::showExpandPackagePopMenu() {
    // Checked before the offer is built, so a bag that cannot grow never reaches the confirm
    // button that would start the purchase.
    if (data()->bagAtItsMaximum()) {
        ZyBattleMenuLayer::showAlert(disStr(ZyDataManager::kBagAtMaximumString), kNoticeFontSize);
        return;
    }
    showOffer(
        {42, 43, &g_zyStoneNumToExtendPackage, 44, 1.0f, &ZyDataManager::goExtendPackageCallback});
}

void ZyStore::showExpandMaxFriendNumPopMenu() {
    // No limit is checked here, unlike the stamina and bag offers. The price text, 43, is the one
    // the bag offer uses.
    showOffer(
        {427, 43, &g_zyStoneNumToExtendFriend, 428, 1.0f, &ZyDataManager::goExtendFriendCallback});
}

void ZyStore::showRoleMaxPowerLack() {
    show(confirmDialog(41, SceneManager::sharedInstance(),
                       engine::selector<engine::ObjectSelector>(&SceneManager::goHomeMap)));
}

void ZyStore::showMstoneLack() {
    show(confirmDialog(53, SceneManager::sharedInstance(),
                       engine::selector<engine::ObjectSelector>(&SceneManager::goStoreScene)));
}

void ZyStore::showAddFriendSuccess() { ZyBattleMenuLayer::showAlert(disStr(52), kNoticeFontSize); }

void ZyStore::showPetFullPopMenu() {
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, true, true);
    if (!dialog) return;
    // The first row has no height and serves only to carry the board. From its middle at (290, 0)
    // the board is placed at (0, -320), at z -1 so that it stays behind.
    ZyLayer* top = row(580, 0);
    addAt(top, ZyBoard::createWithBackground(zystore::kBoardImage, engine::Size(580, 326)),
          fromMiddle(top->getContentSize(), -290, -320), -1);
    dialog->addChild(top);
    dialog->addChild(label(disStr(45), zystore::kFont, 30, zystore::kTitleColour));
    typedef void (SceneManager::*GoTo)(engine::Object*);
    const struct {
        int text;
        float x;
        int caption;
        GoTo goTo;
    } rows[] = {{46, -100, 47, &SceneManager::goExtendPetBarracks},
                {48, -100, 49, &SceneManager::goPetReinforceScene},
                {50, -112, 51, &SceneManager::goPetSellScene}};
    // One line per way out: the explanation on the left, the button 180 right of the middle. A
    // button that cannot be made leaves its explanation standing alone.
    for (const auto& r : rows) {
        ZyLayer* line = row(500, 56);
        const engine::Size size = line->getContentSize();
        addAt(line, label(disStr(r.text), zystore::kFont, 24), fromMiddle(size, r.x, 0));
        ZyButton* go = zystore::button(
            "zysortbutton_normal-139x36.png", "zysortbutton_selected-139x36.png",
            SceneManager::sharedInstance(), engine::selector<engine::ObjectSelector>(r.goTo));
        if (go) {
            // The scene change receives this dialog as its argument, in place of the button's
            // default parameter.
            go->setCallbackParamater(dialog);
            go->setButtonBMLabelString(disStr(r.caption), engine::Point());
            addAt(line, go, fromMiddle(size, 180, 0));
        }
        dialog->addChild(line);
    }
    show(dialog);
}

float ZyStore::amountStart(int n, int count) {
    // Three entries need a start of their own: -78 x 3 would be -234, while -260 leaves room for
    // the wider row. Two entries start at -156 and 14, and a single one at -78.
    const float first = count == 3 ? -260.0f : -78.0f * static_cast<float>(count);
    return first + 170.0f * static_cast<float>(n);
}

void ZyStore::showTreasureDataAttach(ZyTreasureData* reward, const std::string& title) {
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    if (!dialog) return;
    dialog->addChild(label(title, zystore::kFont, 32));
    // A null reward still gives a dialog with its title and receive button, so the pending action
    // can be run even when there is nothing to list.
    if (reward) {
        dialog->addChild(amountsRow(reward));
        // A promotion sum other than 0 keeps the cards off the list. This dialog only shows cards;
        // it does not put them in the bag.
        if (reward->getPets()->count() > 0 && reward->getPromotionSum() == 0)
            dialog->addChild(cardsRow(reward->getPets()));
        if (reward->getGoldSoul() != 0 || reward->getSilverSoul() != 0)
            dialog->addChild(soulsRow(reward->getGoldSoul(), reward->getSilverSoul()));
    }
    ZyLayer* line = row(200, 50);
    ZyButton* receive = zystore::button(
        zystore::kWideButton, zystore::kWideButtonPressed, data(),
        engine::selector<engine::ObjectSelector>(&ZyDataManager::callback_repeatPreOrderEvent));
    if (receive) {
        // The data manager's callback gets the dialog through this parameter.
        receive->setCallbackParamater(dialog);
        receive->setButtonBMLabelString(disStr(59), engine::Point());
        addAt(line, receive, fromMiddle(line->getContentSize(), 0, 0));
    }
    dialog->addChild(line);
    show(dialog);
}

void ZyStore::showBuyMstoneRewardMenu(ZyTreasureData* reward) {
    // An empty card list has to stop here, because the last card is read below at index count() -
    // 1.
    if (!ZY_ASSERT(reward && reward->getPets()->count() > 0)) return;
    engine::Array* cards = reward->getPets();
    // The cards go into the bag before the effect is made, so the player has them even if the
    // summon cannot be created or no screen is running.
    if (ZyPlayerData* p = player()) p->addNewPets(cards);
    auto* last = dynamic_cast<ZyCardData*>(cards->objectAtIndex(cards->count() - 1));
    // The effect takes its star level from the last card in the list, or 1 when that entry is not
    // a card.
    ZySummonPetEffect* effect = ZySummonPetEffect::create(last ? last->getPetStartLev() : 1, true);
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    if (!effect || !screen) return;
    effect->setEndAction(nullptr, nullptr, reward);
    // Z-order 100 puts the summon above the store dialogs, which sit at 20.
    screen->addChild(effect, kSummonZOrder);
}

// The welfare page and the gift code.
#include "Activity/ZyActivitySpecial.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/SafeFormat.h"
#include "TreasureBox/ZyTreasurePull.h"
#include "engine/scene/Director.h"
#include "engine/ui/EditBox.h"

namespace {
const int kTitle = 475;
const int kNoticeText = 812;
const int kHelpPointCaption = 481;
const int kMStoneCaption = 469;
const int kMonthCardCaption = 608;
const int kEquipCaption = 472;
const int kCodeCaption = 511;
const int kCodeTitle = 512;
const int kBadCode = 418;
const int kRewardHeading = 513;
// The ids from here on are formats given to ZyFormatDisStr with one argument each: an int, except
// for kPetLine, which takes the name as a C string. A text and its argument have to change
// together.
const int kCoinLine = 514;
const int kMStoneLine = 515;
const int kHelpPointLine = 516;
const int kPetLine = 517;
const int kCardLine = 518;

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }
ZyDataManager* data() { return ZyDataManager::sharedInstance(); }

// Accepts null, so the result of a failed cast can be passed straight in; a missing card or name
// gives an empty text.
std::string nameOf(const ZyCardData* card) {
    engine::String* name = card ? card->getPetName() : nullptr;
    return name ? name->getString() : std::string();
}

// 1 less the claim counter; the counters come from the server and may be anything.
int unclaimed(int counter) { return static_cast<int>(1 - static_cast<long long>(counter)); }
}  // namespace

ZyActivitySpecial* ZyActivitySpecial::create() {
    auto* page = new ZyActivitySpecial();
    return engine::finishCreate(page, page->init());
}

bool ZyActivitySpecial::init() {
    if (!ZyLayer::init()) return false;
    const float w = engine::Director::getInstance()->getVisibleSize().width;
    // One row per button: the member that receives it, its caption, the object and method its
    // press calls, and its offset from the top. The four gifts call the data manager directly;
    // only the code button calls this page.
    struct Button {
        ZyStoreButton** field;
        int caption;
        engine::Object* target;
        engine::ObjectSelector selector;
        float y;
    };
    // The rows are 112 apart, from -400 to -848, so a sixth button would go to -960.
    const Button buttons[] = {
        {&m_helpPoint, kHelpPointCaption, data(),
         engine::selector<engine::ObjectSelector>(&ZyDataManager::getActivityHelpPoint), -400},
        {&m_mstone, kMStoneCaption, data(),
         engine::selector<engine::ObjectSelector>(&ZyDataManager::getActivityMStone), -512},
        {&m_monthCard, kMonthCardCaption, data(),
         engine::selector<engine::ObjectSelector>(&ZyDataManager::getActivityMonth), -624},
        {&m_equip, kEquipCaption, data(),
         engine::selector<engine::ObjectSelector>(&ZyDataManager::getActivityEquip), -736},
        {&m_code, kCodeCaption, this,
         engine::selector<engine::ObjectSelector>(&ZyActivitySpecial::getRewards), -848},
    };
    for (const Button& b : buttons) {
        ZyStoreButton* button = ZyStoreButton::create();
        // One missing button fails the whole page, so after a successful init all five members are
        // set.
        if (!button) return false;
        button->setButtonLabel(text(b.caption));
        button->setButtonCallback(b.target, b.selector, nullptr);
        // x is the button's left edge, which suits the bottom-left alignment below: a width of 640
        // and a button of 400 give 120.
        const float x = (w - button->getContentSize().width) / 2;
        button->setPosition(ZyGetScreenPoint(x, b.y, kZyAlignmentTopLeft), kZyAlignmentBottomLeft);
        addChild(button);
        *b.field = button;
    }
    return true;
}

void ZyActivitySpecial::onEnter() {
    ZyLayer::onEnter();
    SceneManager::sharedInstance()->setIsCurrentLayerWorldMap(false, kAllSenceWelfare);
    setNavigationTitle(text(kTitle));
    if (ZyNavigationController* controller = getNavigationController())
        controller->setmainBorderTexture("mainBG005.png");
    // Repeated on each entry, so the badges follow counters that changed while the page was away.
    updateNotification();
    data()->setClientNoticeData(text(kNoticeText));
}

void ZyActivitySpecial::onExit() {
    ZyDataManager* manager = data();
    // The data manager has a single cancel action, which another screen may have taken over since;
    // it is cleared only while it still points here.
    if (manager->netErrorCancelAction.target == this)
        manager->netErrorCancelAction = ZyDataManager::TargetAction();
    // The callback registered in ConfirmCallback targets this page and must not outlive its time
    // on screen.
    manager->clearCallback(ZyDataManager::kEventGiftCode);
    ZyLayer::onExit();
}

void ZyActivitySpecial::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

// The badges.

void ZyActivitySpecial::updateNotification() {
    ZyPlayerData* player = data()->getPlayerData();
    // init sets all the buttons or fails, so testing one of them covers the rest.
    if (!m_helpPoint || !player) return;
    struct Badge {
        ZyStoreButton* button;
        int tag;
        int count;
    };
    // A counter of 0 gives a badge of 1; a counter of 1 gives 0 and one of 2 gives -1, both
    // meaning no badge. Without a running month card its count is 0 whatever the counter says.
    const Badge badges[] = {
        {m_helpPoint, kHelpPointBadgeTag, unclaimed(player->getActivity_HelpPoint())},
        {m_mstone, kMStoneBadgeTag, unclaimed(player->getActivity_Mstone())},
        {m_equip, kEquipBadgeTag, unclaimed(player->getActivity_Equip())},
        {m_monthCard, kMonthCardBadgeTag,
         player->hasMonthCard() ? unclaimed(player->getMonthCardMstoneDaily()) : 0},
    };
    for (const Badge& b : badges) {
        // The same tag is used at two levels: for the badge on the button and, below, for the text
        // label inside the badge.
        engine::Node* badge = b.button->getChildByTag(b.tag);
        if (b.count <= 0) {
            if (badge) b.button->removeChildByTag(b.tag, true);
            continue;
        }
        const std::string count = ZySafeFormat("%d", b.count);
        auto* label = badge ? dynamic_cast<ZyLabel*>(badge->getChildByTag(b.tag)) : nullptr;
        // An existing badge is reused only while the text keeps its length: 1 to 3 just changes
        // the label, while 9 to 10 falls through and builds a new badge.
        if (label && label->getString().size() == count.size()) {
            label->setString(count);
            createRepeatFadeAction(badge);
            createRepeatFadeAction(label);
            continue;
        }
        // The old badge goes before the new one is added, so that the tag stays unique on the
        // button.
        if (badge) b.button->removeChildByTag(b.tag, true);
        engine::Node* fresh = createNotification(count.c_str(), b.tag, true);
        if (!fresh) continue;
        const engine::Size size = b.button->getContentSize();
        // With the anchor at the left middle, the position below is the badge's left edge: a
        // button 500 wide puts it at 325, centred vertically.
        fresh->setAnchorPoint(engine::Point(0, 0.5f));
        fresh->setPosition(engine::Point(size.width - 175, size.height / 2));
        fresh->setScale(0.8f);
        b.button->addChild(fresh, 10, b.tag);
    }
}

// The gift code.

void ZyActivitySpecial::getRewards(engine::Object* /*sender*/) {
    // Only opens the box; the code itself is read in ConfirmCallback, which checks the length
    // again.
    ZyBattleMenuLayer::showInputBox(
        text(kCodeTitle), 34, static_cast<int>(kMaxCodeBytes), this,
        engine::selector<engine::ObjectSelector>(&ZyActivitySpecial::ConfirmCallback),
        "choseborder1.png", "rolename_textbox.png");
}

void ZyActivitySpecial::ConfirmCallback(engine::Object* sender) {
    auto* box = dynamic_cast<engine::EditBox*>(sender);
    if (!box) return;
    const std::string code = box->getText();
    // size() counts bytes, not characters: of three-byte UTF-8 characters, 42 make 126 bytes and
    // pass, 43 make 129 and are refused. Nothing has been registered or sent at this point, so the
    // return has nothing to undo.
    if (code.empty() || code.size() > kMaxCodeBytes) {
        ZyBattleMenuLayer::showAlert(
            text(kBadCode), 30, this,
            engine::selector<engine::ObjectSelector>(&ZyActivitySpecial::checkCDKeyErrorCallback));
        return;
    }
    ZyDataManager* manager = data();
    // The answer callback and the cancel action are both in place before the request goes out, so
    // either outcome finds its handler.
    manager->setHttpRequetEventCallBack(
        this,
        engine::selector<engine::ObjectSelector>(&ZyActivitySpecial::searchCDKeySuccessCallback),
        ZyDataManager::kEventGiftCode);
    manager->netErrorCancelAction.target = this;
    manager->netErrorCancelAction.selector =
        engine::selector<engine::ObjectSelector>(&ZyActivitySpecial::checkCDKeyErrorCallback);
    // Hidden again at the end of searchCDKeySuccessCallback.
    if (ZyNavigationController* controller = getNavigationController())
        controller->showNetWorkLoading();
    manager->requestCheckCDKey(code);
}

// Serves three callers: the network-error menu's cancel, the button of the page's own alerts, and
// searchCDKeySuccessCallback, which passes null. The cast decides whether there is a menu to
// close; with null only the cancel action is cleared.
void ZyActivitySpecial::checkCDKeyErrorCallback(engine::Object* sender) {
    ZyDataManager* manager = data();
    if (manager->netErrorCancelAction.target == this)
        manager->netErrorCancelAction = ZyDataManager::TargetAction();
    // The network-error menu stays open after its cancel unless its action closes it.
    if (auto* menu = dynamic_cast<ZyBattleMenuLayer*>(sender)) menu->removeMenuLayer(nullptr);
}

void ZyActivitySpecial::searchCDKeySuccessCallback(engine::Object* answer) {
    // The check has been answered: no network error can come of it any more.
    checkCDKeyErrorCallback(nullptr);
    // An answer of another type, or a missing player, credits nothing and shows no alert, but the
    // loading display is still hidden at the end.
    auto* reward = dynamic_cast<ZyCDKeyRewardData*>(answer);
    ZyPlayerData* player = data()->getPlayerData();
    if (reward && player) {
        // One notice for the whole credit.
        ZyPlayerNoticeHold hold(player);
        // The alert's text grows along with the credit: the heading first, then one entry per
        // reward, each ended by a full stop.
        std::string message = text(kRewardHeading) + ".";
        auto line = [&message](const std::string& added) { message += added + "."; };
        // Only amounts above 0 are credited and listed; the same test guards the magic stones and
        // help points below, so an absent reward leaves no line.
        if (reward->getCoin() > 0) {
            player->setRoleGil(player->getRoleGil() + reward->getCoin());
            line(ZyFormatDisStr(kCoinLine, reward->getCoin()));
        }
        if (reward->getMStone() > 0) {
            player->setRoleMStone(player->getRoleMStone() + reward->getMStone());
            line(ZyFormatDisStr(kMStoneLine, reward->getMStone()));
        }
        if (reward->getHelpPoint() > 0) {
            player->setRoleHelpPoint(player->getRoleHelpPoint() + reward->getHelpPoint());
            line(ZyFormatDisStr(kHelpPointLine, reward->getHelpPoint()));
        }
        engine::Array* pets = reward->getCards();
        for (engine::Object* o : *pets)
            line(ZyFormatDisStr(kPetLine, nameOf(dynamic_cast<ZyCardData*>(o)).c_str()));
        // Together: the bag is sorted once.
        if (pets->count() > 0) player->addNewPets(pets);
        ZyCardData* card = reward->getFeaturedCard();
        // The line depends on the count alone, while the summon below also needs the card; a count
        // without a card is listed and gets the plain alert.
        if (reward->getCardCount() >= 1) line(ZyFormatDisStr(kCardLine, reward->getCardCount()));
        if (reward->getCardCount() >= 1 && card) {
            // The card is wrapped as the result of a single pull, the form openTreasureBoxSuccess
            // expects. The bundle travels as the alert's last argument and reaches that method
            // when the button is pressed.
            ZyTreasureData* bundle = ZyTreasureData::create();
            engine::Array* cards = engine::Array::create();
            cards->addObject(card);
            bundle->setPets(cards);
            bundle->setCardDropIndex(zytreasure::kNotPaidDropIndex);
            bundle->setTimes(1);
            ZyBattleMenuLayer::showAlert(message, 25, this,
                                         engine::selector<engine::ObjectSelector>(
                                             &ZyActivitySpecial::openTreasureBoxSuccess),
                                         bundle);
        } else {
            // With no card to summon, the button only closes the alert.
            ZyBattleMenuLayer::showAlert(message, 25, this,
                                         engine::selector<engine::ObjectSelector>(
                                             &ZyActivitySpecial::checkCDKeyErrorCallback));
        }
        // Runs after all the credits, so the head displays are refreshed once with the final
        // amounts.
        SceneManager::sharedInstance()->updateAllHeadInfo();
    }
    // Outside the reward test on purpose: an answer that could not be used must end the waiting
    // too.
    if (ZyNavigationController* controller = getNavigationController())
        controller->hideNetWorkLoading();
}

// First half of the summon: the shared treasure code runs the opening on this page and is given
// summonEffectFinish as the callback that goes on to show the card.
void ZyActivitySpecial::openTreasureBoxSuccess(engine::Object* answer) {
    zytreasure::openTreasureBoxSuccess(
        this, dynamic_cast<ZyTreasureData*>(answer), nullptr, m_tenPull, this,
        engine::selector<engine::ObjectSelector>(&ZyActivitySpecial::summonEffectFinish));
}

// Second half of the summon, given the bundle again so that the card can be shown.
void ZyActivitySpecial::summonEffectFinish(engine::Object* answer) {
    zytreasure::showSummonedCard(this, dynamic_cast<ZyTreasureData*>(answer), nullptr, nullptr);
}

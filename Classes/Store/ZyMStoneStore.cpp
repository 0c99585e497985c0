// The magic-stone shop.
#include "Store/ZyMStoneStore.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "Battle/ZyBattleScene.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyUserInfoData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/SafeFormat.h"
#include "Platform/RuneDashActivity.h"
#include "Store/ZyMStoneList.h"
#include "Store/ZyMStoneListData.h"
#include "Store/ZyStoreParts.h"
#include "engine/platform/Clock.h"
#include "engine/sprites/Scale9Sprite.h"

using zystore::disStr;

// Runs the shop screen from the first request to the start of the payment. init builds the
// month-card offer and asks for the product list, and the answer builds the grid. A tap on a
// product or on the month card leads to buyConfirmCallback, which parks the product in the data
// manager and asks for a token refresh; qiHu360Buy then takes the product back and calls the
// payment SDK. The day count here is shared by all instances and outlives each shop.
int ZyMStoneStore::sm_lastShownDays = 0;

namespace {
const int kDaySeconds = 86400;
// The 36 characters match the % 36 in generateOrderID; change both together, or the closing zero
// byte could be picked.
const char kOrderCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
ZyLayer* runningScreen() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }

std::string text(const engine::String* s) { return s ? s->getString() : std::string(); }

// The identity a login left; none before one (the record is there from the start, empty).
ZyUserInfoData* loginIdentity() {
    ZyUserInfoData* identity = data()->getUserInfoData();
    // An empty user id counts as no login, so both purchase steps stop on it.
    return identity && !text(identity->getUserId()).empty() ? identity : nullptr;
}

engine::Scale9Sprite* border(const engine::Size& size) {
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(zystore::kBoardImage);
    if (frame) frame->setPreferredSize(size);
    return frame;
}
}  // namespace

ZyMStoneStore* ZyMStoneStore::create() {
    auto* store = new ZyMStoneStore();
    return engine::finishCreate(store, store->init());
}

bool ZyMStoneStore::init() {
    if (!ZyLayer::init()) return false;
    const float h = zystore::uiSize().height;
    ZyDataManager* d = data();
    // The month card is not part of the server's list: it is made here from the data manager's
    // values, so that it can go through the same purchase steps as a listed product.
    m_monthCard = ZyMStoneListData::create();
    m_monthCard->setIndex(ZyMStoneListData::kMonthCardIndex);
    m_monthCard->setPrice(static_cast<float>(d->getMonthCardPrice()));
    m_monthCard->setNum(d->getMonthCardMstoneFirstTime());

    m_monthButton =
        zystore::button("buy_month_normal.png", "buy_month_selected.png", this,
                        engine::selector<engine::ObjectSelector>(&ZyMStoneStore::buyMonthCallback));
    if (m_monthButton) {
        m_monthButton->setCallbackParamater(m_monthCard);
        m_monthButton->setAnchorPoint(engine::Point(0.5f, 1));
        m_monthButton->setPosition(engine::Point(320, h - 290));
        addChild(m_monthButton, kButtonZOrder);
        m_countdown = ZyLabel::create("", zystore::kFont, 22);
        m_countdown->setAnchorPoint(engine::Point(0, 0.5f));
        m_countdown->setPosition(engine::Point(163, -113));
        ZyPlayerData* player = d->getPlayerData();
        // The value is compared with the server time, so it is the moment the card ends and not a
        // length of time. Text 618 set here stays, as updateMonthCardTime leaves the label alone
        // once that moment has passed.
        if (player && player->getMonthCardRemainTime() < d->getServerTime())
            m_countdown->setString(disStr(618));
        m_monthButton->addChild(m_countdown, kCountdownZOrder);
        // The 0 forces the label to be written. Without it a shop opened again on the same day
        // count would stay blank, since sm_lastShownDays already holds that number.
        updateMonthCardTime(0);
    }
    if (engine::Scale9Sprite* frame = border(engine::Size(620, 190))) {
        frame->setPosition(engine::Point(320, h - 355));
        addChild(frame, 1);
    }
    d->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyMStoneStore::requestStoneListCallback),
        ZyDataManager::kEventStoneListType);
    d->requestGetStoneListType();
    m_listAwaited = true;
    return true;
}

ZyLayer* ZyMStoneStore::waitHolder() const {
    // The running screen: the data manager's refusal and network-error dialog end its wait.
    ZyLayer* screen = runningScreen();
    return screen ? screen : const_cast<ZyMStoneStore*>(this);
}

void ZyMStoneStore::onEnter() {
    ZyNavigationController* controller = getNavigationController();
    // Straight on the battle screen the shop holds every touch back from the battle, and its
    // buttons register above that.
    if (!controller && dynamic_cast<ZyBattleScene*>(runningScreen())) {
        setTouchPriority(ZyMStoneList::kBattlePriority);
        setTouchMode(engine::TouchMode::OneByOne);
        setTouchEnabled(true);
    }
    ZyLayer::onEnter();
    if (controller) {
        if (ZyBottomBorder* bar = controller->getBottomBorder()) {
            // The product stores use this same button to open the shop, so it is switched off
            // while the shop is in front.
            bar->setFuncButtonState(kZyButtonStateDisabled);
            bar->setFuncButtonTitleVisible(false);
        }
        setNavigationTitle(disStr(kTitleText));
    }
    data()->setClientNoticeData(disStr(kNoticeText));
    // The wait is tied to the first entry only, and is skipped when the answer came before it, as
    // no later answer would end it.
    if (!m_enteredOnce) {
        m_enteredOnce = true;
        if (m_listAwaited) waitHolder()->showNetWorkLoading();
    }
    schedule(engine::selector<engine::TickSelector>(&ZyMStoneStore::updateMonthCardTime), 1.0f);
}

void ZyMStoneStore::onExit() {
    unschedule(engine::selector<engine::TickSelector>(&ZyMStoneStore::updateMonthCardTime));
    ZyLayer::onExit();
}

void ZyMStoneStore::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

// Returning 0 leaves the event to the navigation controller; 1 says that the shop has popped its
// own layer.
int ZyMStoneStore::handleHomeMenuEvent() {
    if (m_inNavigation) return 0;
    SceneManager::sharedInstance()->popLayer();
    return 1;
}

int ZyMStoneStore::handlePopMenuEvent() { return handleHomeMenuEvent(); }

// Works in three ranges: a passed end changes nothing, up to one day counts down by the second,
// and more shows whole days. So 3725 seconds gives 01:02:05, 86400 still gives 24:00:00, and 86401
// gives 1 day.
void ZyMStoneStore::updateMonthCardTime(float elapsed) {
    ZyDataManager* d = data();
    ZyPlayerData* player = d->getPlayerData();
    if (!player || !m_countdown) return;
    // Widened to 64 bits before subtracting, so that the difference cannot overflow an int.
    const int64_t seconds = int64_t(player->getMonthCardRemainTime()) - d->getServerTime();
    if (seconds <= 0) return;
    if (seconds <= kDaySeconds) {
        const int s = static_cast<int>(seconds);
        m_countdown->setString(
            ZyFormatDisStr(620, ZySafeFormat("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60)));
        return;
    }
    const int days = static_cast<int>(seconds / kDaySeconds);
    // A timer tick rewrites the label only when the day count changes; a call with 0 gets past
    // this test.
    if (days == sm_lastShownDays && elapsed >= 0.0001f) return;
    sm_lastShownDays = days;
    m_countdown->setString(ZyFormatDisStr(619, days));
}

void ZyMStoneStore::requestStoneListCallback(engine::Object* answer) {
    // The wait ends before the answer is looked at, so a failed request ends it too and leaves the
    // list that was there.
    m_listAwaited = false;
    waitHolder()->hideNetWorkLoading();
    auto* result = dynamic_cast<engine::Integer*>(answer);
    if (!result || result->getValue() == 0) return;
    // The node tree holds the list and m_list only points to it, so the pointer is replaced at
    // once, by null if no new list can be made.
    if (m_list) m_list->removeFromParent(true);
    m_list = ZyMStoneList::create(Zy_iOS_AppStore_ListDataProvider::create());
    if (!m_list) return;
    m_list->setTouchEventCallback(
        this, engine::selector<engine::ObjectSelector>(&ZyMStoneStore::buyCallback));
    m_list->showList();
    m_list->setPosition(engine::Point(66, 260));
    addChild(m_list, kListZOrder);
    // The frame is found by its tag and added once, so a second answer replaces the list without
    // stacking another frame. With a height of 960 it is 410 high.
    if (!getChildByTag(kListBorderTag)) {
        const float h = zystore::uiSize().height;
        if (engine::Scale9Sprite* frame = border(engine::Size(620, h - 550))) {
            frame->setAnchorPoint(engine::Point(0.5f, 0));
            frame->setPosition(engine::Point(320, 110));
            addChild(frame, 1, kListBorderTag);
        }
    }
}

// Players whose first-buy value is not zero go straight on. With zero, or without player data, a
// notice comes first and its confirmation carries the same product to buyConfirmCallback.
void ZyMStoneStore::buyCallback(engine::Object* product) {
    ZyPlayerData* player = data()->getPlayerData();
    if (player && player->getIsFirstBuyMstone() != 0) {
        buyConfirmCallback(product);
        return;
    }
    ZyBattleMenuLayer::showConfirm(
        disStr(kNewcomerText), 30, this,
        engine::selector<engine::ObjectSelector>(&ZyMStoneStore::buyConfirmCallback), product,
        nullptr, nullptr, nullptr, true, 0, 1);
}

void ZyMStoneStore::buyMonthCallback(engine::Object* product) {
    ZyDataManager* d = data();
    ZyPlayerData* player = d->getPlayerData();
    // A player who still has a month card gets an alert, and the purchase ends here.
    if (player && player->hasMonthCard()) {
        ZyBattleMenuLayer::showAlert(disStr(621), 30);
        return;
    }
    ZyBattleMenuLayer::showConfirm(
        ZyFormatDisStr(610, d->getMonthCardPrice(), d->getMonthCardMstoneFirstTime(),
                       d->getMonthCardMstoneEveryday(), d->getMonthCardFreeRebornTimes(),
                       d->getMonthCardFreeBigPowerTimes()),
        30, this, engine::selector<engine::ObjectSelector>(&ZyMStoneStore::buyConfirmCallback),
        product, nullptr, nullptr, nullptr, true, 0, 1);
}

void ZyMStoneStore::buyConfirmCallback(engine::Object* object) {
    auto* product = dynamic_cast<ZyMStoneListData*>(object);
    // This check and the login check return before the wait is shown, so neither leaves a wait
    // that nothing would end.
    if (!product) return;
    m_chosenIndex = product->getIndex();
    ZyDataManager* d = data();
    ZyUserInfoData* identity = loginIdentity();
    if (!identity) return;
    waitHolder()->showNetWorkLoading();
    // Kept in the data manager because qiHu360Buy ignores its answer and needs to find the product
    // again.
    d->setQiHuStoneListData(product);
    d->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyMStoneStore::qiHu360Buy),
        ZyDataManager::kEventQiHuRefreshToken);
    d->thirdPartyQiHuRefToken(text(identity->getRefreshToken()));
}

void ZyMStoneStore::qiHu360Buy(engine::Object* /*answer*/) {
    // Whatever follows, the wait ends: nothing else would end it.
    waitHolder()->hideNetWorkLoading();
    ZyDataManager* d = data();
    ZyMStoneListData* product = d->getQiHuStoneListData();
    ZyUserInfoData* identity = loginIdentity();
    // Both are read afresh, as either may have changed while the refresh was under way.
    if (!product || !identity) return;
    // The SDK takes its numbers as text, and the amount in hundredths: a price of 6 is sent as
    // "600".
    const std::string amount = ZySafeFormat("%d", paymentAmount(product->getPrice()));
    const std::string index = ZySafeFormat("%d", product->getIndex());
    const std::string name = ZyFormatDisStr(590, product->getNum());
    // The order id can hold a dash of its own, so code that splits this text must not count on
    // three parts.
    const std::string payText =
        ZySafeFormat("%s-%s-%s", generateOrderID(kOrderIdLength), index, d->getServerIP());
    // Stored before the SDK is called, so that the order text is on record when the payment
    // starts.
    d->setPendingOrderText(kZyPayChannelQiHu, payText);
    SDK_PAY_360(text(identity->getUserId()), amount, index, name, payText,
                text(identity->getExtensionId()), text(identity->getExtensionName()),
                text(identity->getAccessToken()));
}

std::string ZyMStoneStore::generateOrderID(int n) {
    ZyPlayerData* player = data()->getPlayerData();
    if (!player) return std::string();
    const std::string role = text(player->getRoleId());
    const std::string now =
        ZySafeFormat("%ld", static_cast<long>(engine::Clock::getInstance()->wallSeconds()));
    const int random = n - static_cast<int>(now.size()) - static_cast<int>(role.size()) - 3;
    if (random == 0 || n == 0) return now + role;
    std::string id = now;
    // A count below zero adds nothing: with n 15, a ten-digit time and a four-digit role, it is 15
    // - 10 - 4 - 3 = -2, and the id is time, dash and role.
    for (int i = 0; i < random; ++i) id += kOrderCharacters[lrand48() % 36];
    return id + "-" + role;
}

int ZyMStoneStore::paymentAmount(double price) {
    // Rounded, not truncated: 0.29 x 100 is 28.999999999999996 in any precision.
    const double hundredths = std::round(price * 100);
    // Written as a negated range so that a NaN, which fails both comparisons, also gives 0. The
    // two limits themselves are excluded.
    if (!(hundredths > static_cast<double>(INT_MIN) && hundredths < static_cast<double>(INT_MAX)))
        return 0;
    return static_cast<int>(hundredths);
}

int ZyMStoneStore::shownPrice(double price) {
    // The limits lie one beyond the int range because the cast drops the fraction: 2147483647.5
    // still fits as 2147483647, and 6.99 is shown as 6. A NaN gives 0 here too.
    if (!(price > static_cast<double>(INT_MIN) - 1.0 && price < static_cast<double>(INT_MAX) + 1.0))
        return 0;
    return static_cast<int>(price);
}

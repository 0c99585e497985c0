// The home screen's countdowns: the bought big-power boost and the online-time reward with its
// preview and claim.
#include <cstdint>

#include "Activity/ZyActivitySignInData.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyNumbers.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"

namespace {
const char* const kFont = "JLinXin.ttf";
const engine::Color3 kTitleColour(255, 214, 135);
const engine::Color3 kAmountColour(0, 255, 64);
const engine::Color3 kTextColour(53, 255, 255);
const float kTickSeconds = 1.0f;
// Direct calls to updateOnlineRewardsTime pass 0, while scheduled ticks pass about a second, so a
// dt below this bound tells the two apart.
const float kDirectCall = 0.0001f;
// What the online clock's file record is asked with (the scheduler's period; the record writes
// the clock's own figure).
const float kRecordInterval = 30;
const float kRowWidth = 500;

ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
ZyPlayerData* player() { return data()->getPlayerData(); }

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

engine::TickSelector tick(void (ZyHomeMap::*f)(float)) {
    return engine::selector<engine::TickSelector>(f);
}

// The online rewards, and how many are claimed; zero of each before the daily data.
unsigned rewardCount() {
    engine::Array* list = data()->getOnlineRewardList();
    return list ? list->count() : 0;
}

int claimedCount() {
    ZyPlayerData* p = player();
    return p ? p->getOnlineRewardsCount() : 0;
}

// The reward due next; none when every one is claimed or there are none.
ZyOnlineRewardData* dueReward() {
    const int claimed = claimedCount();
    // The claimed count doubles as the index of the next reward: with 2 of 5 claimed, entry 2 is
    // due, and with 5 of 5 nothing is. The test also covers a missing list, which counts as 0 and
    // so returns before the list is read below.
    if (claimed < 0 || static_cast<unsigned>(claimed) >= rewardCount()) return nullptr;
    return dynamic_cast<ZyOnlineRewardData*>(
        data()->getOnlineRewardList()->objectAtIndex(static_cast<unsigned>(claimed)));
}

// Hours are not wrapped into days: 3725 gives 01:02:05 and 90000 gives 25:00:00. Both callers pass
// more than zero seconds.
std::string clockText(int64_t seconds) {
    return ZySafeFormat("%02d:%02d:%02d", ZyClampToInt(seconds / 3600),
                        static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

ZyLayer* row(float height) {
    ZyLayer* layer = ZyLayer::create();
    layer->setContentSize(engine::Size(kRowWidth, height));
    return layer;
}

// A row of help points, magic stones or coins: its icon, amount and text.
ZyLayer* amountRow(const char* icon, float iconDx, float amountDx, int amount, int text) {
    // With a height of 130 the icon and the amount sit at y 30 and the text at y -40, below the
    // row's own origin. A picture or label that cannot be made is left out and the rest of the row
    // still shows.
    const float h = 130;
    ZyLayer* layer = row(h);
    const float middle = kRowWidth / 2;
    if (ZySprite* sprite = ZySprite::createWithSpriteFrameName(icon)) {
        sprite->setPosition(engine::Point(middle + iconDx, h - 100));
        layer->addChild(sprite);
    }
    if (ZyLabel* label = ZyLabel::create(ZySafeFormat("x%d", amount), kFont, 22)) {
        label->setColor(kAmountColour);
        label->setPosition(engine::Point(middle + amountDx, h - 100));
        layer->addChild(label);
    }
    if (ZyLabel* label = ZyLabel::create(CGameData::sharedInstance()->GetDisStr(text), kFont, 26,
                                         engine::Size(430, 150), engine::TextAlignment::Left)) {
        label->setColor(kTextColour);
        label->setPosition(engine::Point(middle, h - 170));
        layer->addChild(label);
    }
    return layer;
}

// A row of pet heads, four to a line: centred with up to four cards, else lines from the left.
ZyLayer* petRow(engine::Array* pets) {
    const unsigned n = pets ? pets->count() : 0;
    // Up to eight heads fill at most two lines and use 190; from nine on the row is 240 high. A
    // null or empty array still gives a row of 190, with nothing in it.
    const float h = n < 9 ? 190 : 240;
    ZyLayer* layer = row(h);
    const float middle = kRowWidth / 2;
    for (unsigned i = 0; i < n; ++i) {
        auto* card = dynamic_cast<ZyCardData*>(pets->objectAtIndex(i));
        // Positions come from the index, so an entry that is not a card leaves its place empty
        // instead of shifting the others.
        if (!card) continue;
        ZySprite* head = ZyHeadCellFactory::createSprite(
            card->getPetLooks(), card->getPetProperty(), card->getPetSubProperty(), 0);
        head->setScale(0.9f);
        // The box is read after the scaling, so the spacing follows the drawn size: a head 90 wide
        // once scaled gives a step of 105.
        const engine::Size icon = head->boundingBox().size;
        const float step = static_cast<float>(static_cast<int>(icon.width + 15));
        const float column = static_cast<float>(i % 4);
        const float line = static_cast<float>(i / 4 + 1);
        const engine::Point at =
            n > 4 ? engine::Point(middle + column * step - 150, h - 50 - line * icon.height)
                  : engine::Point(middle + step * (column - (static_cast<float>(n) - 1) / 2),
                                  h - 60 - line * icon.height);
        head->setPosition(at);
        layer->addChild(head);
    }
    return layer;
}
}  // namespace

// Builds the widgets without starting any timer. The big-power icon and label begin hidden and
// updateBigPowerRecoverTime shows them; whether the online button shows is settled later by
// startCountdowns or startOnlineClock.
void ZyHomeMap::initOnlineRewards() {
    const engine::Size win = winSize();
    m_bigPowerIcon = ZySprite::createWithSpriteFrameName("bigpower.png");
    const float iconWidth = m_bigPowerIcon ? m_bigPowerIcon->getContentSize().width : 0;
    if (m_bigPowerIcon) {
        m_bigPowerIcon->setPosition(engine::Point(win.width - iconWidth / 2 - 5, win.height - 340));
        m_bigPowerIcon->setScale(0.8f);
        m_bigPowerIcon->setVisible(false);
        addChild(m_bigPowerIcon, 1);
    }
    m_bigPowerLabel = ZyLabel::create("", kFont, 20);
    if (m_bigPowerLabel) {
        m_bigPowerLabel->setPosition(
            engine::Point(win.width - iconWidth / 2 - 5, win.height - 388));
        m_bigPowerLabel->setVisible(false);
        addChild(m_bigPowerLabel, 1);
    }
    m_onlineButton =
        ZyDoubleCallBackButton::create(ZySprite::create("freshman_online_reward_0.png"),
                                       ZySprite::create("freshman_online_reward_1.png"), nullptr);
    // Without the button its label is not made either, so the other methods test both pointers
    // before use.
    if (!m_onlineButton) return;
    m_onlineButton->setTouchEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyHomeMap::showOnlineRewards),
        engine::selector<engine::ObjectSelector>(&ZyHomeMap::leijiGiftcallback));
    m_onlineButton->setAnchorPoint(engine::Point(0.5f, 0));
    m_onlineButton->setPosition(engine::Point(160, win.height - 399), kZyAlignmentBottomLeft);
    addChild(m_onlineButton, 1);
    m_onlineLabel = ZyLabel::create("", kFont, 22);
    if (m_onlineLabel) {
        m_onlineLabel->setColor(kTitleColour);
        m_onlineLabel->setPosition(engine::Point(0, -6));
        // As a child of the button, the label moves and hides with it.
        m_onlineButton->addChild(m_onlineLabel);
    }
}

void ZyHomeMap::startCountdowns() {
    // The boost countdown does not depend on the online button, so it is scheduled before the
    // returns below.
    schedule(tick(&ZyHomeMap::updateBigPowerRecoverTime), kTickSeconds);
    if (!m_onlineButton) return;
    // During the tutorial the reward stays hidden until step 1100, when startOnlineClock shows it.
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning()) {
        m_onlineButton->setVisible(false);
    } else if (rewardCount() > 0) {
        // With no rewards at all the button keeps the look it had.
        m_onlineButton->setVisible(claimedCount() >= 0 &&
                                   static_cast<unsigned>(claimedCount()) < rewardCount());
    }
    if (!m_onlineButton->isVisible()) return;
    // The direct call fills in the text without waiting for the first tick. It is also the call
    // that restarts the blink when a reward is already waiting, which a scheduled tick does not
    // do.
    updateOnlineRewardsTime(0);
    schedule(tick(&ZyHomeMap::updateOnlineRewardsTime), kTickSeconds);
}

void ZyHomeMap::startOnlineClock() {
    // The begin time has to be set before the direct update below: a negative value left there
    // would be read as a reward ready to claim.
    data()->setThisOnlineBeginTime(ZyClampToInt(data()->getServerTime()));
    if (!m_onlineButton) return;
    m_onlineButton->setVisible(true);
    updateOnlineRewardsTime(0);
    schedule(tick(&ZyHomeMap::updateOnlineRewardsTime), kTickSeconds);
}

// Only the ticks stop. The begin time and the online duration live in the data manager and are
// left as they are.
void ZyHomeMap::stopCountdowns() {
    unschedule(tick(&ZyHomeMap::updateBigPowerRecoverTime));
    unschedule(tick(&ZyHomeMap::updateOnlineRewardsTime));
}

void ZyHomeMap::updateBigPowerRecoverTime(float /*dt*/) {
    ZyPlayerData* p = player();
    bool shown = false;
    if (p && p->getBigPowerState()) {
        // The value is used as an end moment, not as a length: with an end of 10000 and a server
        // time of 6400, 3600 seconds are left and the label reads 01:00:00. It is widened to 64
        // bits before the subtraction. At zero or below, icon and label both hide.
        const int64_t left = int64_t(p->getBigPowerRemainTime()) - data()->getServerTime();
        shown = left > 0;
        if (shown && m_bigPowerLabel) m_bigPowerLabel->setString(clockText(left));
    }
    if (m_bigPowerIcon) m_bigPowerIcon->setVisible(shown);
    if (m_bigPowerLabel) m_bigPowerLabel->setVisible(shown);
}

// The tagged action on the label is the only record of the blink; no separate flag has to be kept
// in step with it.
bool ZyHomeMap::isOnlineBlinking() const {
    return m_onlineLabel && m_onlineLabel->getActionByTag(kOnlineBlinkActionTag);
}

void ZyHomeMap::setOnlineLabelText(const std::string& text) {
    // The ready text is asked for again at each tick, so an unchanged text is not set a second
    // time.
    if (m_onlineLabel && m_onlineLabel->getString() != text) m_onlineLabel->setString(text);
}

// Works in three cases: a negative begin time means a reward is waiting to be claimed, an online
// time below the wait shows the countdown, and otherwise the wait has just ended. With no label or
// no reward due it does nothing.
void ZyHomeMap::updateOnlineRewardsTime(float dt) {
    ZyOnlineRewardData* due = dueReward();
    if (!m_onlineLabel || !due) return;
    const std::string ready = CGameData::sharedInstance()->GetDisStr(622);
    // One cycle lasts 1.4 seconds, 0.75 out and 0.65 in. The tag is what isOnlineBlinking and the
    // stop below find it by.
    auto blink = [this] {
        engine::Action* action = engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeOut::create(0.75f), engine::FadeIn::create(0.65f)}));
        action->setTag(kOnlineBlinkActionTag);
        m_onlineLabel->runAction(action);
    };
    ZyDataManager* d = data();
    if (d->getThisOnlineBeginTime() < 0) {
        setOnlineLabelText(ready);
        if (dt < kDirectCall && !isOnlineBlinking()) blink();
        return;
    }
    const int wait = due->getWaitTotalTime();
    const int online = d->getOnlineDuration();
    if (online < wait) {
        // With a wait of 300 and 240 seconds online the label reads 00:01:00.
        setOnlineLabelText(clockText(int64_t(wait) - online));
        if (isOnlineBlinking()) {
            m_onlineLabel->stopActionByTag(kOnlineBlinkActionTag);
            // A fade stopped halfway leaves the label partly transparent, so full opacity is put
            // back for the countdown.
            m_onlineLabel->setOpacity(255);
        }
        return;
    }
    // The wait is over: the clock pauses until the reward is claimed.
    setOnlineLabelText(ready);
    // From here on the negative value sends later ticks into the first case, so this part runs
    // once for each wait.
    d->setThisOnlineBeginTime(-1);
    // Time beyond the wait is dropped: 305 seconds online against a wait of 300 are kept as 300.
    d->setLastOnlineDuration(wait);
    if (isOnlineBlinking()) return;
    blink();
    // The record comes after the begin time and duration are updated, so it is not asked for with
    // the old figures.
    d->recordOnlineDuration(kRecordInterval);
}

bool ZyHomeMap::isOnlineRewardReady() const {
    // Both parts are needed: once all rewards are claimed none is due, whatever the begin time
    // says.
    return dueReward() != nullptr && data()->getThisOnlineBeginTime() < 0;
}

void ZyHomeMap::showOnlineRewards(engine::Object* /*sender*/) {
    // The tag keeps a second touch from stacking another preview over an open one.
    if (getChildByTag(kOnlinePreviewTag)) return;
    ZyOnlineRewardData* due = dueReward();
    engine::Array* rewards = due ? due->getRewards() : nullptr;
    if (!rewards) return;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, false, false);
    if (!dialog) return;
    ZyLayer* titleRow = row(80);
    // The title carries the key of the due reward, and its x of 250 is the middle of the 500-wide
    // row.
    if (ZyLabel* title = ZyLabel::create(ZyFormatDisStr(623, due->getKey()), kFont, 28)) {
        title->setColor(kTitleColour);
        title->setPosition(engine::Point(250, 46));
        titleRow->addChild(title);
    }
    dialog->addChild(titleRow);
    // Each reward item becomes one row, in list order. Entries of another class or of an unlisted
    // type add no row.
    for (engine::Object* o : *rewards) {
        auto* item = dynamic_cast<ZyActivitySignInData*>(o);
        if (!item) continue;
        switch (item->getSignInRewardType()) {
        case kZySignInRewardHelpPoint:
            dialog->addChild(
                amountRow("zyfriend2.png", -50, 35, item->getSignInRewardHelpPointNum(), 574));
            break;
        case kZySignInRewardMStone:
            dialog->addChild(
                amountRow("zystorestone2.png", -40, 20, item->getSignInRewardMStoneNum(), 575));
            break;
        case kZySignInRewardCoins:
            dialog->addChild(
                amountRow("zystorecoin.png", -50, 45, item->getSignInRewardCoinNum(), 576));
            break;
        case kZySignInRewardPetCard: dialog->addChild(petRow(item->getPets())); break;
        default: break;
        }
    }
    addChild(dialog, kOnlinePreviewZOrder, kOnlinePreviewTag);
}

void ZyHomeMap::leijiGiftcallback(engine::Object* /*sender*/) {
    // The preview goes before the readiness test, so lifting the finger closes it even when there
    // is nothing to claim.
    if (getChildByTag(kOnlinePreviewTag)) removeChildByTag(kOnlinePreviewTag, true);
    // The state decides, not the label's text: a ready text that is empty or missing must not
    // let a release claim what is not due.
    if (!isOnlineRewardReady()) return;
    if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
        screen->showNetWorkLoading();
    ZyDataManager* d = data();
    // The handler is registered before the request goes out, so that it is in place when the
    // answer arrives. It is also what takes down the loading display.
    d->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyHomeMap::leijiGiftSuccCallback),
        ZyDataManager::kEventOnlineReward);
    // The reward number counts from one: with 2 claimed, number 3 is asked for. The local count
    // rises only in leijiGiftSuccCallback.
    d->requestOnlineRewards(claimedCount() + 1);
}

void ZyHomeMap::leijiGiftSuccCallback(engine::Object* /*answer*/) {
    if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
        screen->hideNetWorkLoading();
    ZyPlayerData* p = player();
    // Raising the count makes dueReward move on to the next entry. The sum is done in 64 bits and
    // clamped, so it cannot overflow.
    if (p) p->setOnlineRewardsCount(ZyClampToInt(int64_t(p->getOnlineRewardsCount()) + 1));
    ZyDataManager* d = data();
    // A fresh begin time ends the ready state, so a second release claims nothing and the next
    // tick goes back to comparing online time with the new wait. If the label still blinks, that
    // countdown case stops it.
    d->setThisOnlineBeginTime(ZyClampToInt(d->getServerTime()));
    ZyBattleMenuLayer::showAlert(CGameData::sharedInstance()->GetDisStr(513), 30);
    if (!m_onlineButton) return;
    const bool more = claimedCount() >= 0 && static_cast<unsigned>(claimedCount()) < rewardCount();
    m_onlineButton->setVisible(more);
    // After the last reward, for instance the fifth of 5, the button hides and its tick has
    // nothing left to update.
    if (!more) unschedule(tick(&ZyHomeMap::updateOnlineRewardsTime));
}

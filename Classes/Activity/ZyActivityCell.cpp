// The row of the activity screen and of the gift lists.
#include "Activity/ZyActivityCell.h"

#include <cmath>

#include "Global/Data/CGameData.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyRemainTime.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/ZyAssert.h"

namespace {
// Lays out one table row and runs its countdown while the row is reused for different records.
// init places the labels and marks once; setActivityData then decides by kind which labels are
// visible and hands a timed activity to showTimedActivity, which starts the tick. updateRemainTime
// lowers m_secondsLeft and schedules itself again until the time is up. The ended text also serves
// as state: the next setActivityData compares the countdown label with it to know that the row
// needs clearing.
const int kMissionText = 388;
const int kEndedText = 430;
const char* const kFont = "JLinXin.ttf";
const float kNameFontSize = 26;
const float kSmallFontSize = 22;
// The multipliers stand right-anchored this far left of the row's right edge.
const float kMultiplierRight = 70;

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

ZySprite* picture(const char* file) {
    if (ZySprite* s = ZySprite::create(file)) return s;
    return ZySprite::create();
}

// The anchor decides which way a text grows: left-anchored labels extend to the right of their
// point, right-anchored ones to the left.
ZyLabel* label(engine::Node* cell, float fontSize, const engine::Point& anchor,
               const engine::Point& at) {
    ZyLabel* label = ZyLabel::create("", kFont, fontSize);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    cell->addChild(label, 1);
    return label;
}
}  // namespace

ZyActivityCell* ZyActivityCell::create() {
    auto* cell = new ZyActivityCell();
    return engine::finishCreate(cell, cell->init());
}

bool ZyActivityCell::init() {
    if (!engine::TableViewCell::init()) return false;
    ZySprite* normal = picture("zyactivitybutton_normal.png");
    // Kept in a member because showTimedActivity needs the row's width again when it shows the
    // multipliers.
    m_size = normal->getContentSize();
    const float w = m_size.width, h = m_size.height;
    m_button = ZyButton::create(normal, picture("zyactivitybutton_selected.png"), nullptr, nullptr);
    if (!m_button) return false;
    // A drag that starts on a row scrolls the list.
    m_button->setSwallowTouches(false);
    m_button->setPosition(engine::Point(w / 2, h / 2));
    addChild(m_button);

    const engine::Point leftMiddle(0, 0.5f), rightMiddle(1, 0.5f);
    m_name = label(this, kNameFontSize, leftMiddle, engine::Point(100, h / 2 + 5));
    m_clear = picture("clear.png");
    m_new = picture("new.png");
    for (ZySprite* mark : {m_clear, m_new}) {
        mark->setAnchorPoint(leftMiddle);
        mark->setPosition(engine::Point(90, h / 2 + 35));
        mark->setVisible(false);
        addChild(mark, 1);
    }
    m_countdown = label(this, kSmallFontSize, leftMiddle, engine::Point(w - 180, 40));
    const engine::Point multiplierAt(w - kMultiplierRight, h / 2 + 25);
    // The three multipliers and the mission text begin at the same point, so they start hidden,
    // and a timed activity hides the mission text while other kinds hide the multipliers.
    m_dropRate = label(this, kSmallFontSize, rightMiddle, multiplierAt);
    m_coins = label(this, kSmallFontSize, rightMiddle, multiplierAt);
    m_stamina = label(this, kSmallFontSize, rightMiddle, multiplierAt);
    for (ZyLabel* multiplier : {m_dropRate, m_coins, m_stamina}) multiplier->setVisible(false);
    m_mission = label(this, kSmallFontSize, rightMiddle, multiplierAt);
    m_mission->setHorizontalAlignment(engine::TextAlignment::Right);
    m_mission->setString(text(kMissionText));
    m_mission->setColor(zyactivity::kLightBlue);
    m_mission->setVisible(false);
    return true;
}

bool ZyActivityCell::setActivityData(ZyActivityData* record) {
    if (!ZY_ASSERT(record)) return false;
    // A row whose countdown has ended takes the new record whole: the ended text goes with the
    // multipliers it belonged to.
    if (m_countdown->getString() == text(kEndedText)) {
        m_countdown->setString("");
        for (ZyLabel* multiplier : {m_dropRate, m_coins, m_stamina}) multiplier->setVisible(false);
    }
    m_record = record;
    const ZyActivityType type = record->getActivityType();
    if (type != kActivityTypeBattle) {
        // A reused row may still be ticking for its last record; left running, the tick would go
        // on writing that record's time into the label.
        stopCountdown();
        for (ZyLabel* multiplier : {m_dropRate, m_coins, m_stamina}) setVisible(multiplier, false);
    }
    switch (type) {
    // A record of this kind that is no ZyActivityTimeData arrives as null, which leaves the
    // countdown empty and stopped.
    case kActivityTypeBattle: showTimedActivity(dynamic_cast<ZyActivityTimeData*>(record)); break;
    case kActivityTypeBuyStones:
    case kActivityTypeTask:
    case kActivityTypeWorldMap:
    case kActivityTypeEvolve:
    case 108:
    case 109:
        setVisible(m_countdown, false);
        // The store task's mission text is shown by its gift list.
        setVisible(m_mission, type != kActivityTypeBuyStones);
        break;
    default:
        // Gift lists, prizes and any other kind show only their name.
        setVisible(m_countdown, false);
        setVisible(m_mission, false);
        break;
    }
    engine::String* name = record->getMapName();
    m_name->setString(name ? name->getString() : std::string());
    return true;
}

void ZyActivityCell::showTimedActivity(const ZyActivityTimeData* timed) {
    setVisible(m_countdown, true);
    setVisible(m_mission, false);
    // Hidden before anything is known about the new record, so that a null one, which returns
    // before zybonus::show, leaves no multiplier of the last record.
    for (ZyLabel* multiplier : {m_dropRate, m_coins, m_stamina}) multiplier->setVisible(false);
    engine::String* left = timed ? timed->getRemainTimeText() : nullptr;
    m_countdown->setString(left ? left->getString() : std::string());
    // The colour is set again because a countdown that ran out has left the label red.
    m_countdown->setColor(zyactivity::kLightBlue);
    // Only a non-empty text starts the tick; an empty one also stops a tick left from the row's
    // last record.
    if (left && !left->getString().empty()) {
        m_secondsLeft = timed->getRemainSeconds();
        scheduleRemainTime(
            m_secondsLeft, this,
            engine::selector<engine::TickSelector>(&ZyActivityCell::updateRemainTime));
    } else {
        stopCountdown();
    }
    if (!timed) return;
    // The order of the labels matches the order of the rates after them: stamina with power, then
    // coins, then drops.
    zybonus::show({m_stamina, m_coins, m_dropRate}, timed->getPowerRate(), timed->getCoinRate(),
                  timed->getDropRate(), m_size.width);
}

void ZyActivityCell::updateRemainTime(float elapsed) {
    // The added 0.1 keeps a slightly late tick from costing a second: from 90 with 1.02 elapsed,
    // 89.08 rounds down to 89, where 88.98 would have given 88. A long gap is taken off at once:
    // 60 elapsed gives 30.
    const int left = static_cast<int>(std::floor(m_secondsLeft - elapsed + 0.1f));
    if (left > 0) {
        m_countdown->setString(transformTime(left)->getString());
        // The whole remainder becomes the start of the next step, so the next elapsed time is
        // subtracted from it and not from the first value.
        m_secondsLeft = left;
        scheduleRemainTime(
            left, this, engine::selector<engine::TickSelector>(&ZyActivityCell::updateRemainTime));
        return;
    }
    // Reached at zero or below, for example from 1 with 1.0 elapsed, where 0.1 rounds down to 0; a
    // negative remainder is stored as 0 too.
    m_secondsLeft = 0;
    m_countdown->setString(text(kEndedText));
    m_countdown->setColor(zyactivity::kRed);
    stopCountdown();
}

void ZyActivityCell::stopCountdown() {
    // The selector must be the one given to scheduleRemainTime, since the tick is found by it.
    unschedule(engine::selector<engine::TickSelector>(&ZyActivityCell::updateRemainTime));
}

void ZyActivityCell::setActivityType(ZyActivityType type) {
    if (!m_record) return;
    m_record->setActivityType(type);
    // setActivityData assigns its argument to m_record, which already holds it; the local
    // reference keeps the record alive across that assignment.
    engine::RefPtr<ZyActivityData> record = m_record;
    setActivityData(record);
}

void ZyActivityCell::setActivityPassed(bool passed) {
    if (!m_clear || !m_new) return;
    m_clear->setVisible(passed);
    m_new->setVisible(!passed);
}

void ZyActivityCell::setButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                                         engine::Object* parameter) {
    if (!m_button) return;
    m_button->setTouchEventCallBack(target, selector);
    m_button->setCallbackParamater(parameter);
}

// Overrides the choice made by setActivityData, so it has to be called after it; the next fill of
// the row sets the visibility anew.
void ZyActivityCell::setMissionLackVisible(bool visible) { setVisible(m_mission, visible); }

void ZyActivityCell::setVisible(engine::Node* node, bool visible) {
    if (node && node->isVisible() != visible) node->setVisible(visible);
}

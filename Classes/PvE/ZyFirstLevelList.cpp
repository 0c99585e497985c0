// The map list of a chapter and its rows.
#include "PvE/ZyFirstLevelList.h"

#include <cmath>

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyActivityData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBonusLabels.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyRemainTime.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/ZyAssert.h"
#include "PvE/ZyFriendPicker.h"
#include "PvE/ZyLevel.h"
#include "PvE/ZyMapInfoHelper.h"
#include "PvE/ZyMapLevelList.h"
#include "PvE/ZySecondLevelList.h"
#include "engine/base/NotificationCenter.h"

namespace {
const int kFunctionCaption = 617;
const int kTutorialTitle = 436;
const int kNoticeText = 801;
const int kWindowText = 388;
// The last chapter of the principal track opens for any step past its first map.
const int kLastPrincipalChapter = 6;
// Starting low bound for mapRange, paired with a high bound of 0. A chapter without maps keeps the
// range 100000 to 0, which no step can lie between.
const int kNoMapId = 100000;
const int kGuideMaskTag = 302;
const float kNameX = 100;
const float kMarksX = 90;
const char* const kNumberFont = "Magneto.ttf";
const char* const kTextFont = "JLinXin.ttf";
const engine::Color3 kWhite(255, 255, 255);
// 7 * 24 * 3600. The test in showWindow is strict, so a window exactly a week away starts no
// timer.
const int kSecondsPerWeek = 604800;

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

bool tutorialRunning() { return ZyTutorialManager::sharedInstance()->isTutorialRunning(); }

// Adds a label that stays hidden until showWindow has something to put in it. The row becomes its
// parent, and the members keep plain pointers to it.
ZyLabel* hiddenLabel(engine::Node* cell, const char* font, const engine::Point& at) {
    ZyLabel* label = ZyLabel::create("", font, 22);
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(at);
    label->setVisible(false);
    cell->addChild(label, 1);
    return label;
}

// The smallest and largest map id of a chapter.
void mapRange(const ZyLevelData* chapter, int& lo, int& hi) {
    // The bounds start crossed over so that the first map replaces both: ids 7, 9 and 8 give 7 to
    // 9. The maps need not be sorted for this.
    lo = kNoMapId;
    hi = 0;
    if (!chapter->getMaps()) return;
    for (engine::Object* o : *chapter->getMaps()) {
        const int id = static_cast<ZyFirstLevel*>(o)->getLevelId();
        if (id < lo) lo = id;
        if (id > hi) hi = id;
    }
}
}  // namespace

// ZyFirstLevelListCell

ZyFirstLevelListCell* ZyFirstLevelListCell::create() {
    auto* cell = new ZyFirstLevelListCell();
    return engine::finishCreate(cell, cell->init());
}

bool ZyFirstLevelListCell::init() {
    if (!engine::TableViewCell::init()) return false;
    const engine::Size size(ZyFirstLevelList::kCellWidth, ZyFirstLevelList::kCellHeight);
    setContentSize(size);
    m_row.build(this, size, kNameX, false, kMarksX);
    // The labels of a weekly window: the countdown above, the multipliers right-anchored below.
    const engine::Point right = m_row.origin + engine::Point(m_row.size.width - 220, 0);
    // Vertical centre of the row. The upper line sits 25 points above it and the multipliers 25
    // below.
    const float middle = m_row.origin.y + m_row.size.height / 2;
    m_countdown = hiddenLabel(this, kNumberFont, engine::Point(right.x, middle + 25));
    const engine::Point multipliers(m_row.origin.x + m_row.size.width, middle - 25);
    // All three multiplier labels start at the same point on the row's right edge. showWindow
    // hands that edge to zybonus::show together with the labels.
    m_cost = hiddenLabel(this, kTextFont, multipliers);
    m_coins = hiddenLabel(this, kTextFont, multipliers);
    m_dropRate = hiddenLabel(this, kTextFont, multipliers);
    for (ZyLabel* label : {m_cost, m_coins, m_dropRate})
        label->setAnchorPoint(engine::Point(1, 0.5f));
    m_windowText = hiddenLabel(this, kTextFont, engine::Point(right.x, middle + 25));
    m_windowText->setString(text(kWindowText));
    return true;
}

void ZyFirstLevelListCell::setButtonTouchEvent(engine::Object* target,
                                               engine::ObjectSelector selector,
                                               engine::Object* parameter) {
    m_row.setButtonTouchEvent(target, selector, parameter);
}

void ZyFirstLevelListCell::setFirstLevelData(ZyFirstLevel* map) {
    if (!ZY_ASSERT(map)) return;
    // The map is held, because the timers and onEnter fill the row from it again long after the
    // table supplied it.
    m_map = map;
    engine::String* name = map->getLevelName();
    m_row.name->setString(name ? name->getString() : std::string());
    m_row.name->setColor(kWhite);
    // Rows are reused, so what the previous map displayed has to go first. showWindow only turns
    // labels on and would otherwise leave an old countdown standing.
    for (ZyLabel* label : {m_countdown, m_cost, m_coins, m_dropRate, m_windowText})
        label->setVisible(false);
    m_secondsLeft = 0;
    // Reset before showWindow, which returns early for a map without windows or with none open;
    // such a row must cost the plain amount.
    m_costMultiplier = 1.0f;
    // Strictly below the step of the map's own track: at step 12, map 11 carries the cleared mark
    // and map 12, the one being played, the new mark.
    setPassed(map->getLevelId() < zylevellist::mapStepOfTrack(map->getLevelId()));
    showWindow();
}

// Walks the windows in order and stops at the first open one. On the way it remembers the shortest
// wait among the closed ones, and that wait is used only when the loop ends without an open
// window. At most one of the two timers is therefore started per call.
void ZyFirstLevelListCell::showWindow() {
    // A reused row may still have a timer running for its former map, which would later overwrite
    // or refill the new one.
    stopTimers();
    engine::Array* windows = m_map->getActivityTimeLimits();
    if (!windows) return;
    int nearest = -1;
    for (engine::Object* o : *windows) {
        auto* window = dynamic_cast<ZyWeeklyWindowData*>(o);
        if (!window) continue;
        int remain = -1;
        // A window at its last second counts as closed: the next one is looked for.
        if (!window->isOpenNow(remain) || remain == 0) {
            // Waits of zero or less are ignored. With waits of 7200 and 3600 seconds, nearest ends
            // at 3600; -1 means none was found yet.
            const int until = window->secondsUntilOpen();
            if (until > 0 && (nearest < 0 || until < nearest)) nearest = until;
            continue;
        }
        // Kept for enterSecondLevelCallback, which passes it on to the stage list.
        m_costMultiplier = window->getPowerRate();
        zybonus::show({m_cost, m_coins, m_dropRate}, window->getPowerRate(), window->getCoinRate(),
                      window->getDropRate(), m_row.origin.x + m_row.size.width);
        // An always-open window has no end to count down to.
        if (remain < 0) return;
        m_secondsLeft = remain;
        m_countdown->setString(transformTime(remain)->getString());
        m_countdown->setColor(zyactivity::kLightBlue);
        m_countdown->setVisible(true);
        // Asks for the next tick only after m_secondsLeft is set, since updateRemainTime subtracts
        // the elapsed time from it.
        scheduleRemainTime(
            remain, this,
            engine::selector<engine::TickSelector>(&ZyFirstLevelListCell::updateRemainTime));
        return;
    }
    if (nearest > 0 && nearest < kSecondsPerWeek)
        scheduleOnce(engine::selector<engine::TickSelector>(&ZyFirstLevelListCell::refillWindow),
                     static_cast<float>(nearest));
}

// Takes the elapsed time off the stored seconds and rounds down. The added 0.1 absorbs a slightly
// late tick: 90 seconds less 1.02 gives 89.08, so 89 is shown, where plain rounding down would
// jump to 88. At zero or below the row is filled again from its map.
void ZyFirstLevelListCell::updateRemainTime(float elapsed) {
    const int left = static_cast<int>(std::floor(m_secondsLeft - elapsed + 0.1f));
    if (left > 0) {
        m_secondsLeft = left;
        m_countdown->setString(transformTime(left)->getString());
        // The timer is requested anew with the reduced time after each tick, so scheduleRemainTime
        // sees the current remainder rather than the one at the start.
        scheduleRemainTime(
            left, this,
            engine::selector<engine::TickSelector>(&ZyFirstLevelListCell::updateRemainTime));
        return;
    }
    refillWindow(0);
}

void ZyFirstLevelListCell::onEnter() {
    engine::TableViewCell::onEnter();
    // Rows whose map has no time limits need nothing here: no timer of theirs was stopped by
    // leaving. A new row without a map is skipped as well.
    if (m_map && m_map->getActivityTimeLimits() && m_map->getActivityTimeLimits()->count() > 0)
        refillWindow(0);
}

void ZyFirstLevelListCell::refillWindow(float /*elapsed*/) {
    stopTimers();
    // The local reference keeps the map alive while setFirstLevelData assigns m_map again. A row
    // that has no map yet merely loses its timers.
    if (engine::RefPtr<ZyFirstLevel> map = m_map) setFirstLevelData(map);
}

// Cancels both the countdown and the wait for the next window, as the callers do not know which of
// them is running.
void ZyFirstLevelListCell::stopTimers() {
    unschedule(engine::selector<engine::TickSelector>(&ZyFirstLevelListCell::updateRemainTime));
    unschedule(engine::selector<engine::TickSelector>(&ZyFirstLevelListCell::refillWindow));
}

void ZyFirstLevelListCell::setPassed(bool passed) { m_row.showMark(passed); }

// ZyFirstLevelList

ZyFirstLevelList* ZyFirstLevelList::create() {
    // Looks through the chapters in the order of the map's keys and takes the first that fits the
    // principal step. The result is none when the chapters cannot be read or none of them fits.
    const ZyMapInfoHelper::ChapterMap* chapters =
        ZyMapInfoHelper::sharedInstance()->readAllMapInfo();
    if (!chapters) return nullptr;
    const int step = zylevellist::principalMapStep();
    const ZyLevelData* picked = nullptr;
    for (const auto& entry : *chapters) {
        if (!entry.second) continue;
        int lo = 0, hi = 0;
        mapRange(entry.second, lo, hi);
        // With maps 7 to 12 a chapter fits steps 7 to 12 and not 13. The chapter with key 6 has no
        // upper limit: if its maps start at 31, step 50 still picks it.
        if ((lo <= step && step <= hi) || (entry.first == kLastPrincipalChapter && step >= lo)) {
            picked = entry.second;
            break;
        }
    }
    if (!picked) return nullptr;
    // The maps are gathered in a new array, so the list is not given the chapter's own one. A
    // chapter without maps yields an empty list, not a failure.
    engine::Array* maps = engine::Array::create();
    if (picked->getMaps()) maps->addObjectsFromArray(picked->getMaps());
    ZyFirstLevelList* list = create(maps);
    // Set here because the other create cannot tell who called it; popOperationInRootLayerNotify
    // depends on it.
    if (list) list->m_openedWithoutMaps = true;
    return list;
}

ZyFirstLevelList* ZyFirstLevelList::create(engine::Array* maps) {
    auto* list = new ZyFirstLevelList();
    return engine::finishCreate(list, list->initWithMaps(maps));
}

// Takes the chapter's id and name from the first map, then keeps the reached maps in reverse
// order. A null array fails the creation, while an empty one gives a list with chapter id 0 and no
// rows.
bool ZyFirstLevelList::initWithMaps(engine::Array* maps) {
    if (!ZyLayer::init() || !maps) return false;
    if (maps->count() > 0) {
        if (auto* first = maps->objectAtIndexAs<ZyFirstLevel>(0)) {
            m_chapterId = first->getChapterId();
            if (first->getChapterName()) m_chapterName = first->getChapterName()->getString();
        }
    }
    // The branch and principal tracks advance separately, so the map ids have to be compared with
    // the step of the track this chapter belongs to.
    const int step = zylevellist::isBranchChapter(m_chapterId) ? zylevellist::branchMapStep()
                                                               : zylevellist::principalMapStep();
    // Counts down to put the newest map on top: ids 1 to 5 at step 3 are listed as 3, 2, 1. The
    // index is unsigned, so it is tested before it is lowered, which ends the loop after index 0
    // and skips an empty array.
    for (unsigned i = maps->count(); i-- > 0;) {
        auto* map = maps->objectAtIndexAs<ZyFirstLevel>(i);
        if (map && map->getLevelId() <= step) m_maps->addObject(map);
    }
    // Made after m_maps is filled, because the list is the table's data source and may be asked
    // for its row count at once.
    m_table = zylevellist::createTable(this, this, kCellWidth);
    if (!m_table) return false;
    addChild(m_table);
    return true;
}

void ZyFirstLevelList::gotoMapLevelCallback(engine::Object* /*sender*/) {
    SceneManager::sharedInstance()->addNavigationLayer(ZyMapLevelList::create(), true,
                                                       kZyAnimationNone);
}

void ZyFirstLevelList::enterSecondLevelCallback(engine::Object* sender) {
    auto* cell = dynamic_cast<ZyFirstLevelListCell*>(sender);
    if (!cell) return;
    if (tutorialRunning()) {
        // The guide's mask goes on any tap during the tutorial, even when the current step is not
        // one this list completes.
        if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
            screen->removeChildByTag(kGuideMaskTag);
        ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
        // Completing step 501 or 801 is all a tap does in the tutorial. The follow-up happens in
        // updateTutorialShow, which acts on 502 and 802. The return keeps the normal stage list
        // from opening.
        if (tutorial->getCurrentStep() == 501 || tutorial->getCurrentStep() == 801)
            tutorial->completeCurrentStep();
        return;
    }
    // The index is read from the row at the moment of the tap, since a reused row may have moved
    // to another map, and it is checked against the list's length.
    const unsigned idx = cell->getIdx();
    ZyFirstLevel* map =
        idx < m_maps->count() ? m_maps->objectAtIndexAs<ZyFirstLevel>(idx) : nullptr;
    ZyNavigationController* controller = getNavigationController();
    if (!map || !controller) return;
    // Filled again before the multiplier is read: a window may have opened or closed since the row
    // was last drawn, and the stage list must get the current cost.
    cell->setFirstLevelData(map);
    if (ZySecondLevelList* stages = ZySecondLevelList::create(map, cell->getCostMultiplier()))
        controller->pushLayer(stages, kZyAnimationHorizontal,
                              ZyNavigationController::kScreenZOrder);
}

void ZyFirstLevelList::updateTutorialShow(engine::Object* /*notification*/) {
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (!tutorial->isTutorialRunning()) return;
    const ZyTutorialStep step = tutorial->getCurrentStep();
    // Step 502 loads the tutorial's dungeon and step 802 opens the helper choice. Both first
    // remove the guide's touch layer; other steps leave the list as it is.
    if (step == 502) {
        ZyTutorialGuide::sharedInstance()->removeTouchLayer();
        tutorial->loadTutorialDungeon();
    } else if (step == 802) {
        ZyTutorialGuide::sharedInstance()->removeTouchLayer();
        // The tutorial's helpers are created before the picker, so they exist when the picker is
        // built.
        ZyDataManager::sharedInstance()->createTutorialHelpers();
        ZyNavigationController* controller = getNavigationController();
        ZyFriendPicker* picker = ZyFriendPicker::create();
        if (controller && picker)
            controller->pushLayer(picker, kZyAnimationHorizontal,
                                  ZyNavigationController::kScreenZOrder);
    }
}

void ZyFirstLevelList::onEnter() {
    ZyLayer::onEnter();
    // The bottom bar belongs to the controller and is shared by its screens, so caption, callback
    // and state are set again each time this list enters.
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        bar->setFuncButtonTitle(text(kFunctionCaption));
        bar->setFuncButtonCallBack(
            this, engine::selector<engine::ObjectSelector>(&ZyFirstLevelList::gotoMapLevelCallback),
            nullptr);
        bar->setFuncButtonState(kZyButtonStateNormal);
        bar->setFuncButtonTitleVisible(true);
    }
    if (tutorialRunning()) {
        setNavigationTitle(text(kTutorialTitle));
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            engine::selector<engine::NotificationSelector>(&ZyFirstLevelList::updateTutorialShow),
            kTutorialNextStepNotification);
        // Remembered so that onExit removes the observer exactly when one was added. The tutorial
        // may end while the list is shown, and asking it again at that point would give a
        // different answer.
        m_observing = true;
    } else {
        setNavigationTitle(m_chapterName);
    }
    ZyDataManager::sharedInstance()->setClientNoticeData(text(kNoticeText));
}

void ZyFirstLevelList::onExit() {
    if (m_observing) {
        engine::NotificationCenter::getInstance()->removeObserver(this,
                                                                  kTutorialNextStepNotification);
        m_observing = false;
    }
    ZyLayer::onExit();
}

void ZyFirstLevelList::popOperationInRootLayerNotify() {
    // Only a list opened by the create without maps brings up the chapter list here; one made from
    // a given array does nothing.
    if (m_openedWithoutMaps)
        SceneManager::sharedInstance()->addNavigationLayer(ZyMapLevelList::create(), true,
                                                           kZyAnimationNone);
}

engine::Size ZyFirstLevelList::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

unsigned ZyFirstLevelList::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_maps->count();
}

engine::TableViewCell* ZyFirstLevelList::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // A row taken from the table's reuse queue still carries its former map's state, which
    // setFirstLevelData replaces. A new row is made only when the queue offers none.
    auto* cell = dynamic_cast<ZyFirstLevelListCell*>(table->dequeueCell());
    if (!cell) cell = ZyFirstLevelListCell::create();
    if (!cell) return nullptr;
    cell->setFirstLevelData(idx < m_maps->count() ? m_maps->objectAtIndexAs<ZyFirstLevel>(idx)
                                                  : nullptr);
    // The row itself is the parameter, so enterSecondLevelCallback can ask it for its index and
    // its cost multiplier.
    cell->setButtonTouchEvent(
        this, engine::selector<engine::ObjectSelector>(&ZyFirstLevelList::enterSecondLevelCallback),
        cell);
    return cell;
}

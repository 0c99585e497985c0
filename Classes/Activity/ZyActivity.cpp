// The activity screen.
#include "Activity/ZyActivity.h"

#include "Activity/ZyActivityBattleList.h"
#include "Activity/ZyActivityCell.h"
#include "Activity/ZyActivityList.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyActivityData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyNavigationController.h"
#include "engine/actions/ActionInstant.h"

namespace {
// Fetches the activity list through the data manager and shows it as a table, one row for each
// record. Entering the screen leads to requestActivityData, whose answer fills m_activities and
// then makes or reloads the table; the table reads that array back through the data source
// methods. A row's button carries the row's record as its parameter, so a tap reaches
// enterActivityBattleCallback with the record itself and pushes the next screen on the navigation
// controller.
const int kTitle = 385;
}  // namespace

ZyActivity* ZyActivity::create() {
    auto* screen = new ZyActivity();
    return engine::finishCreate(screen, screen->init());
}

bool ZyActivity::init() {
    if (!ZyLayer::init()) return false;
    // Made once and refilled by later answers, so numberOfCellsInTableView can count it without a
    // null check.
    m_activities = engine::Array::create();
    return m_activities != nullptr;
}

void ZyActivity::onEnter() {
    ZyLayer::onEnter();
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        bar->setFuncButtonState(kZyButtonStateDisabled);
        bar->setFuncButtonTitleVisible(false);
    }
    setNavigationTitle(CGameData::sharedInstance()->GetDisStr(kTitle));
    runAction(engine::CallFunction::create(
        this, engine::selector<engine::VoidSelector>(&ZyActivity::requestActivityData)));
}

void ZyActivity::requestActivityData() {
    if (ZyNavigationController* controller = getNavigationController())
        controller->showNetWorkLoading();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The callback is registered before the request goes out, so that the answer finds its
    // receiver.
    data->setHttpRequetEventCallBack(
        this,
        engine::selector<engine::ObjectSelector>(&ZyActivity::requestActivityDataSuccessCallback),
        ZyDataManager::kEventActivityData);
    data->requestActivityData();
}

void ZyActivity::requestActivityDataSuccessCallback(engine::Object* answer) {
    ZyNavigationController* controller = getNavigationController();
    if (answer) {
        if (controller) controller->hideNetWorkLoading();
        // The records are copied into the screen's own array, which must be full before the table
        // is made or reloaded, because the row methods read it.
        m_activities->removeAllObjects();
        m_activities->addObjectsFromArray(ZyDataManager::sharedInstance()->getActivityList());
        // The table takes the design height less a fixed part: a height of 960 gives 960 - 430 =
        // 530.
        const engine::Size view(
            kCellWidth, ZyLayout::sharedInstance()->getDesignSize().height - kTableHeightLess);
        if (!m_table) {
            m_table =
                ZyTableView::createList(this, this, view, engine::Point(kTableLeft, kTableBottom));
            if (m_table) addChild(m_table);
        } else {
            // The table stays where it stands: only its rows change.
            m_table->setViewSize(view);
            m_table->reloadData();
        }
    }
    if (controller && controller->getBottomBorder())
        controller->getBottomBorder()->setVisible(true);
}

void ZyActivity::enterActivityBattleCallback(engine::Object* sender) {
    // The sender is the row's record, not the button or the cell; anything else casts to null and
    // the tap ends here.
    auto* record = dynamic_cast<ZyActivityData*>(sender);
    ZyNavigationController* controller = getNavigationController();
    if (!record || !controller) return;
    ZyLayer* next = nullptr;
    if (record->getActivityType() == kActivityTypeBattle)
        next = ZyActivityBattleList::create(record);
    else if (record->getActivityType() == kActivityTypeGiftList)
        next = ZyActivityList::create(record);
    if (next)
        controller->pushLayer(next, kZyAnimationHorizontal, ZyNavigationController::kScreenZOrder);
}

void ZyActivity::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goWorldMap(nullptr);
}

bool ZyActivity::isActivityPassed(const ZyActivityData* activity) {
    if (!activity || !activity->getEntries()) return true;
    for (engine::Object* o : *activity->getEntries()) {
        auto* dungeon = dynamic_cast<ZyActivityBattleData*>(o);
        // One open dungeon decides: with passed, open, passed the loop stops at the second and
        // returns false.
        if (dungeon && !dungeon->isPassed()) return false;
    }
    return true;
}

engine::Size ZyActivity::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

unsigned ZyActivity::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_activities->count();
}

engine::TableViewCell* ZyActivity::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // The cast gives null both when the table has no row to reuse and when the row is of another
    // class; a new cell is made in either case.
    auto* cell = dynamic_cast<ZyActivityCell*>(table->dequeueCell());
    if (!cell) cell = ZyActivityCell::create();
    if (!cell) return nullptr;
    auto* record =
        idx < m_activities->count() ? m_activities->objectAtIndexAs<ZyActivityData>(idx) : nullptr;
    cell->setActivityData(record);
    // A reused row still has the callback parameter of its last record, so the button is bound
    // again whenever the row is filled.
    cell->setButtonTouchEvent(
        this, engine::selector<engine::ObjectSelector>(&ZyActivity::enterActivityBattleCallback),
        record);
    cell->setActivityPassed(isActivityPassed(record));
    return cell;
}

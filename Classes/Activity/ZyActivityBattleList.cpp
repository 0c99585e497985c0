// A timed activity's dungeon list and its rows.
#include "Activity/ZyActivityBattleList.h"

#include "Activity/ZyActivityCell.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "PvE/ZyFriendPicker.h"
#include "PvE/ZyLevel.h"
#include "Store/ZyStore.h"

namespace {
// Lists the dungeons of one activity and leads from a tapped one to the helper choice.
// initWithActivity filters the activity's entries into m_dungeons, from which the table fills its
// reused rows. A tap runs enterBattleCallback, which checks the player, stores the dungeon in
// m_chosen and asks for the helpers. The answer comes later to requestHelperSuccessCallback, which
// builds the battle stage from m_chosen and m_activity, so those two members carry the choice from
// the request to its answer.
const int kTitle = 392;
const int kCostCaption = 473;
const int kFloorsCaption = 474;
const char* const kTextFont = "JLinXin.ttf";
const char* const kNumberFont = "Magneto.ttf";
const float kTableLeft = 15;
const float kTableBottom = 150;
const float kTableHeightLess = 430;

// Falls back to a sprite without a picture when the file gives none, so the callers use the result
// without a null check.
ZySprite* picture(const char* file) {
    if (ZySprite* s = ZySprite::create(file)) return s;
    return ZySprite::create();
}

// The anchor is the middle of the left edge, so a longer text grows to the right from the given
// point. The label goes in at order 1, above the button, which is added without an order.
ZyLabel* leftLabel(engine::Node* cell, const std::string& text, const char* font, float size,
                   const engine::Point& at) {
    ZyLabel* label = ZyLabel::create(text, font, size);
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(at);
    cell->addChild(label, 1);
    return label;
}
}  // namespace

// ZyActivityBattleCell

ZyActivityBattleCell* ZyActivityBattleCell::create() {
    auto* cell = new ZyActivityBattleCell();
    return engine::finishCreate(cell, cell->init());
}

bool ZyActivityBattleCell::init() {
    if (!engine::TableViewCell::init()) return false;
    ZySprite* normal = picture("zyactivitybutton_normal.png");
    // The whole row is laid out from the normal picture's size. With 600 by 120 the button centres
    // at (300, 60), the captions stand at x 430 with y 80 and 40, and the two numbers at x 490
    // with y 84 and 34.
    const engine::Size size = normal->getContentSize();
    const float w = size.width, h = size.height;
    m_button = ZyButton::create(normal, picture("zyactivitybutton_selected.png"), nullptr, nullptr);
    if (!m_button) return false;
    // The button lets touches through, so a drag that begins on it can still scroll the table.
    m_button->setSwallowTouches(false);
    m_button->setPosition(engine::Point(w / 2, h / 2));
    addChild(m_button);
    CGameData* strings = CGameData::sharedInstance();
    leftLabel(this, strings->GetDisStr(kCostCaption), kTextFont, 25,
              engine::Point(w - 170, h / 2 + 20));
    leftLabel(this, strings->GetDisStr(kFloorsCaption), kTextFont, 22,
              engine::Point(w - 170, h / 2 - 20));
    // The zeros here and the name below are placeholders until setActivityBattleData writes the
    // dungeon's values.
    m_cost = leftLabel(this, "0", kNumberFont, 22, engine::Point(w - 110, h - 36));
    m_floors = leftLabel(this, "0", kNumberFont, 22, engine::Point(w - 110, 34));
    for (ZyLabel* value : {m_cost, m_floors}) value->setColor(zyactivity::kLightBlue);
    m_name = leftLabel(this, "Name", kTextFont, 26, engine::Point(100, h / 2 + 5));
    m_clear = picture("clear.png");
    m_new = picture("new.png");
    // Both marks share one spot and start hidden; setActivityBattleData later shows exactly one of
    // them.
    for (ZySprite* mark : {m_clear, m_new}) {
        mark->setAnchorPoint(engine::Point(0, 0.5f));
        mark->setPosition(engine::Point(90, h / 2 + 35));
        mark->setVisible(false);
        addChild(mark, 1);
    }
    return true;
}

void ZyActivityBattleCell::setActivityBattleData(ZyActivityBattleData* dungeon) {
    if (!ZY_ASSERT(dungeon)) return;
    m_dungeon = dungeon;
    m_cost->setString(ZySafeFormat("%d", dungeon->getPowerCost()));
    m_floors->setString(ZySafeFormat("%d", dungeon->getSteps()));
    engine::String* name = dungeon->getName();
    // A dungeon without a name clears the label, so a reused row does not keep the name of its
    // last dungeon.
    m_name->setString(name ? name->getString() : std::string());
    m_clear->setVisible(dungeon->isPassed());
    m_new->setVisible(!dungeon->isPassed());
}

void ZyActivityBattleCell::setButtonTouchEvent(engine::Object* target,
                                               engine::ObjectSelector selector,
                                               engine::Object* parameter) {
    // The button hands the parameter to the selector; for this list it is the dungeon, which
    // enterBattleCallback casts back.
    m_button->setTouchEventCallBack(target, selector);
    m_button->setCallbackParamater(parameter);
}

// ZyActivityBattleList

ZyActivityBattleList* ZyActivityBattleList::create(ZyActivityData* activity) {
    auto* list = new ZyActivityBattleList();
    return engine::finishCreate(list, list->initWithActivity(activity));
}

bool ZyActivityBattleList::initWithActivity(ZyActivityData* activity) {
    if (!ZyLayer::init()) return false;
    m_activity = activity;
    m_dungeons = engine::Array::create();
    // Entries of other classes are left out here and the order is kept, so a table index is
    // directly an index into m_dungeons.
    if (activity && activity->getEntries()) {
        for (engine::Object* o : *activity->getEntries())
            if (dynamic_cast<ZyActivityBattleData*>(o)) m_dungeons->addObject(o);
    }
    const float height = ZyLayout::sharedInstance()->getDesignSize().height - kTableHeightLess;
    // The list is its own data source, so m_dungeons is filled before the table that reads it is
    // made.
    m_table = ZyTableView::createList(this, this, engine::Size(kCellWidth, height),
                                      engine::Point(kTableLeft, kTableBottom));
    if (!m_table) return false;
    addChild(m_table);
    return true;
}

void ZyActivityBattleList::onEnter() {
    ZyLayer::onEnter();
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        bar->setFuncButtonState(kZyButtonStateDisabled);
        bar->setFuncButtonTitleVisible(false);
    }
    setNavigationTitle(CGameData::sharedInstance()->GetDisStr(kTitle));
    // This only reports a list made without an activity; such a list has no rows, and
    // enterBattleCallback returns early without one.
    ZY_ASSERT(m_activity);
}

void ZyActivityBattleList::enterBattleCallback(engine::Object* sender) {
    auto* dungeon = dynamic_cast<ZyActivityBattleData*>(sender);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyPlayerData* player = data->getPlayerData();
    if (!dungeon || !player || !m_activity) return;
    // A bag exactly full may still fight.
    if (static_cast<int>(player->getPetsBag()->count()) > player->getRoleBagMax())
        return ZyStore::showPetFullPopMenu();
    // Set once the bag check has passed but before the stamina checks, so a dungeon refused for
    // stamina stays the chosen one until another tap replaces it.
    m_chosen = dungeon;
    const int cost = dungeon->getPowerCost();
    // The maximum is checked first, because stamina refilled to a maximum below the cost would
    // still not be enough. With a cost of 30, a maximum of 25 stops here, while a maximum of 40
    // with 10 left goes on to the recovery pop-up.
    if (player->getRolePowerMax() < cost) return ZyStore::showRoleMaxPowerLack();
    if (player->getRolePower() < cost) return ZyStore::showRecoverPowerPopMenu();
    // The answer's receiver is registered before the request is sent. The request itself names the
    // dungeon by the activity's map id together with the battle id.
    data->setHttpRequetEventCallBack(this,
                                     engine::selector<engine::ObjectSelector>(
                                         &ZyActivityBattleList::requestHelperSuccessCallback),
                                     ZyDataManager::kEventHelpers);
    data->requestHelpersData(m_activity->getMapId(), dungeon->getBattleId());
    if (ZyNavigationController* controller = getNavigationController())
        controller->showNetWorkLoading();
}

void ZyActivityBattleList::requestHelperSuccessCallback(engine::Object* answer) {
    ZyNavigationController* controller = getNavigationController();
    // The wait is taken down before the checks below, so that none of their early returns leaves
    // it over the screen.
    if (controller) controller->hideNetWorkLoading();
    // A null answer or one that is no Integer casts to null and ends the same way as the value 0.
    auto* value = dynamic_cast<engine::Integer*>(answer);
    if (!value || value->getValue() == 0 || !m_chosen || !m_activity) return;
    ZySecondLevel* stage = ZySecondLevel::create();
    if (!stage) return;
    // The stage is filled by copying from the chosen dungeon; the map id further down comes from
    // the activity instead.
    stage->setPositionId(m_chosen->getBattleId());
    stage->setPowerCost(m_chosen->getPowerCost());
    stage->setSteps(m_chosen->getSteps());
    stage->setBosses(m_chosen->getBosses());
    if (engine::String* name = m_chosen->getName()) stage->setLevelName(name);
    stage->setMapId(m_activity->getMapId());
    stage->setStageKind(ZySecondLevel::kStageOfActivity);
    // The stage becomes the current level before the picker is created, and stays so even if no
    // picker can be pushed.
    ZyDataManager::sharedInstance()->setCurrentLevelData(stage);
    ZyFriendPicker* picker = ZyFriendPicker::create();
    if (!picker || !controller) return;
    picker->setDungeonBattleInfo(m_activity->getMapId(), stage, nullptr);
    controller->pushLayer(picker, kZyAnimationHorizontal, ZyNavigationController::kScreenZOrder);
}

engine::Size ZyActivityBattleList::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

unsigned ZyActivityBattleList::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_dungeons->count();
}

engine::TableViewCell* ZyActivityBattleList::tableCellAtIndex(engine::TableView* table,
                                                              unsigned idx) {
    auto* cell = dynamic_cast<ZyActivityBattleCell*>(table->dequeueCell());
    if (!cell) cell = ZyActivityBattleCell::create();
    if (!cell) return nullptr;
    // An index past the end gives a null dungeon: the row keeps its labels, and its button gets a
    // null parameter, on which enterBattleCallback does nothing.
    auto* dungeon = idx < m_dungeons->count()
                        ? m_dungeons->objectAtIndexAs<ZyActivityBattleData>(idx)
                        : nullptr;
    cell->setActivityBattleData(dungeon);
    cell->setButtonTouchEvent(
        this, engine::selector<engine::ObjectSelector>(&ZyActivityBattleList::enterBattleCallback),
        dungeon);
    return cell;
}

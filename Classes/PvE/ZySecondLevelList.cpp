// The stage list of a map and its rows.
#include "PvE/ZySecondLevelList.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyMonsterConfHelper.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "PvE/ZyFriendPicker.h"
#include "PvE/ZyLevel.h"
#include "Store/ZyStore.h"

namespace {
// Shows the stages of a map that the player has reached, last one first, and leads a tap on one to
// the friend picker. The list picks the stages by the player's steps and writes the cost
// multiplier into them; the rows read cost, steps and boss from the same records and store the
// cleared flag there. A tap checks bag and power, keeps the stage in m_tapped and requests the
// helpers, and the answer's callback goes on from m_tapped. The multiplier and the flag stay in
// the map's own stage records after the list is gone.
const int kCostCaption = 473;
const int kStepsCaption = 474;
const int kNoticeText = 802;
const float kNameX = 110;
const float kMarksX = 100;
const char* const kNumberFont = "Magneto.ttf";
const char* const kTextFont = "JLinXin.ttf";
const float kLabelFontSize = 22;

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

ZyLabel* label(engine::Node* cell, const std::string& string, const char* font,
               const engine::Point& at) {
    ZyLabel* label = ZyLabel::create(string, font, kLabelFontSize);
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(at);
    cell->addChild(label, 1);
    return label;
}

// A preview's element code: two digits give the main and the sub element, each plus one; one
// digit the main element plus one and no sub element.
void decodeElements(int code, int& mainElement, int& subElement) {
    if (code > 9) {
        // Code 23 gives main 1 and sub 2; code 20 gives sub -1, the same as no sub element.
        mainElement = code / 10 - 1;
        subElement = code % 10 - 1;
    } else {
        // Code 3 gives main 2. Code 0 gives -1 for both, the same pair as a preview without a
        // code.
        mainElement = code - 1;
        subElement = -1;
    }
}

// The cost the checks compare: the multiplied cost cut to a whole number.
int checkedCost(const ZySecondLevel* stage) {
    // A cost of 5 at multiplier 1.5 is 7.5 and is compared as 7. The cost on the row comes from
    // getShownPowerCost, a separate calculation.
    return static_cast<int>(static_cast<float>(stage->getPowerCost()) *
                            stage->getPowerMultiplier());
}
}  // namespace

// ZySecondLevelListCell

ZySecondLevelListCell* ZySecondLevelListCell::create() {
    auto* cell = new ZySecondLevelListCell();
    return engine::finishCreate(cell, cell->init());
}

bool ZySecondLevelListCell::init() {
    if (!engine::TableViewCell::init()) return false;
    const engine::Size size(ZySecondLevelList::kCellWidth, ZySecondLevelList::kCellHeight);
    setContentSize(size);
    m_row.build(this, size, kNameX, true, kMarksX);
    // The parts below are placed from the picture's corner and size, which are known only after
    // the row is built. In a 600 x 100 picture the two numbers start at x 490, at heights 64 and
    // 34, and their captions at x 430, at heights 70 and 30.
    const engine::Point o = m_row.origin;
    const float w = m_row.size.width, h = m_row.size.height;
    m_cost = label(this, "0", kNumberFont, o + engine::Point(w - 110, h - 36));
    label(this, text(kCostCaption), kTextFont, o + engine::Point(w - 170, h / 2 + 20));
    m_steps = label(this, "0", kNumberFont, o + engine::Point(w - 110, 34));
    label(this, text(kStepsCaption), kTextFont, o + engine::Point(w - 170, h / 2 - 20));
    m_head = ZyPetHeaderCellInList::create();
    // Filling a row uses the head without a null check, so a cell without one must not come into
    // use.
    if (!m_head) return false;
    m_head->setPosition(o + engine::Point(-3, 5));
    // One layer above the labels and marks, which are added at 1.
    addChild(m_head, 2);
    return true;
}

void ZySecondLevelListCell::setButtonTouchEvent(engine::Object* target,
                                                engine::ObjectSelector selector,
                                                engine::Object* parameter) {
    m_row.setButtonTouchEvent(target, selector, parameter);
}

void ZySecondLevelListCell::setBattleData(ZySecondLevel* stage) {
    if (!ZY_ASSERT(stage)) return;
    // A row taken back for another stage does not show the last stage's boss.
    if (m_stage && m_stage != stage)
        m_head->setHeaderImage(ZyHeadCellFactory::kLooksEmpty, -1, -1, 0);
    // Has to follow the comparison above, which needs the stage shown before.
    m_stage = stage;
    // This can return without touching the head, which is why the head is emptied beforehand when
    // the stage changes.
    showBossPreview(stage);
    m_cost->setString(ZySafeFormat("%d", stage->getShownPowerCost()));
    m_steps->setString(ZySafeFormat("%d", stage->getSteps()));
    engine::String* name = stage->getLevelName();
    m_row.name->setString(name ? name->getString() : std::string());
    const int map = stage->getMapId();
    const int mapStep = zylevellist::mapStepOfTrack(map);
    // With map step 1003 and position step 4, all of map 1002 is passed; in map 1003 positions 1
    // to 3 are passed and 4 is new.
    const bool passed =
        map < mapStep ||
        (map == mapStep && stage->getPositionId() < zylevellist::positionStepOfTrack(map));
    // Written as the row is filled, not when the list picks its stages.
    stage->setCleared(passed);
    m_row.showMark(passed);
}

void ZySecondLevelListCell::showBossPreview(const ZySecondLevel* stage) {
    ZyMonsterConfHelper* monsters = ZyMonsterConfHelper::sharedInstance();
    const int monster = monsters->getMonsterID(stage->getMapId(), stage->getPositionId());
    // An id of 0 or less is taken as no boss to show, and the head is left alone.
    if (monster <= 0) return;
    const Json::Value* preview = monsters->getMonsterConf(monster);
    // JsonCpp looks up a key only in an object or a null value, so the type is checked first. A
    // missing key then reads as null and is caught by the checks below.
    if (!preview || !preview->isObject()) return;
    // A preview without its picture leaves the head as it was.
    const Json::Value& pictures = (*preview)["drop_pet_arr"];
    if (!pictures.isArray() || pictures.empty() || !pictures[0].isIntegral()) return;
    const Json::Value& code = (*preview)["pet_profer"];
    // Without an integral code both elements stay at -1 and the picture is still shown.
    int mainElement = -1, subElement = -1;
    if (code.isIntegral()) decodeElements(code.asInt(), mainElement, subElement);
    m_head->setHeaderImage(pictures[0].asInt(), mainElement, subElement, 0);
}

// ZySecondLevelList

ZySecondLevelList* ZySecondLevelList::create(ZyFirstLevel* map, float costMultiplier) {
    auto* list = new ZySecondLevelList();
    return engine::finishCreate(list, list->initWithMap(map, costMultiplier));
}

// Fails without a map or with one the player has not reached. Otherwise it collects the stages
// before the table is made, as the table takes its row count from them.
bool ZySecondLevelList::initWithMap(ZyFirstLevel* map, float costMultiplier) {
    if (!ZyLayer::init() || !map) return false;
    const int id = map->getLevelId();
    const int mapStep = zylevellist::mapStepOfTrack(id);
    // Map 1006 at map step 1005 gets no list at all; the step is that of the map's own track.
    if (id > mapStep) return false;
    m_map = map;
    const int positionStep = zylevellist::positionStepOfTrack(id);
    if (engine::Array* stages = map->getStages()) {
        // Counts down so that the last stage comes first. Testing before the decrement ends the
        // unsigned loop at 0 and lets an empty list pass without wrapping round.
        for (unsigned i = stages->count(); i-- > 0;) {
            auto* stage = stages->objectAtIndexAs<ZySecondLevel>(i);
            // The position step limits only the map the player is on; an earlier map lists all its
            // stages. At position step 3 of 5 the list is 3, 2, 1, with 3 the one still to be
            // played.
            if (!stage || (id == mapStep && stage->getPositionId() > positionStep)) continue;
            // Stored in the stage so that the cost on the row and the cost checked on a tap start
            // from the same multiplier.
            stage->setPowerMultiplier(costMultiplier);
            m_stages->addObject(stage);
        }
    }
    m_table = zylevellist::createTable(this, this, kCellWidth);
    if (!m_table) return false;
    addChild(m_table);
    return true;
}

void ZySecondLevelList::enterBattleCallback(engine::Object* sender) {
    auto* stage = dynamic_cast<ZySecondLevel*>(sender);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyPlayerData* player = data->getPlayerData();
    if (!stage || !player) return;
    const int cost = checkedCost(stage);
    const int cards = static_cast<int>(player->getPetsBag()->count());
    // A bag exactly full may still fight.
    if (cards > player->getRoleBagMax()) return ZyStore::showPetFullPopMenu();
    // The maximum is tested before the current power: with a maximum of 20 and a cost of 25,
    // recovering power would not be enough, so the player is told of the maximum instead.
    if (player->getRolePowerMax() < cost) return ZyStore::showRoleMaxPowerLack();
    if (player->getRolePower() < cost) return ZyStore::showRecoverPowerPopMenu();
    // Kept before the request goes out, because the answer brings only a number and the callback
    // needs to know the stage.
    m_tapped = stage;
    // Registered ahead of the request so that the answer finds its receiver.
    data->setHttpRequetEventCallBack(
        this,
        engine::selector<engine::ObjectSelector>(&ZySecondLevelList::requestHelperSuccessCallback),
        ZyDataManager::kEventHelpers);
    data->requestHelpersData(stage->getMapId(), stage->getPositionId());
    if (ZyNavigationController* controller = getNavigationController())
        controller->showNetWorkLoading();
}

void ZySecondLevelList::requestHelperSuccessCallback(engine::Object* answer) {
    ZyNavigationController* controller = getNavigationController();
    // Comes before the returns below, so an answer that leads nowhere still takes the loading
    // display away.
    if (controller) controller->hideNetWorkLoading();
    auto* value = dynamic_cast<engine::Integer*>(answer);
    // Only a non-zero Integer goes on; 0, another type or null ends here and the player stays on
    // the list.
    if (!value || value->getValue() == 0 || !m_tapped) return;
    // Set before the picker is made, so the current stage changes even when no picker can be
    // pushed.
    ZyDataManager::sharedInstance()->setCurrentLevelData(m_tapped);
    ZyFriendPicker* picker = ZyFriendPicker::create();
    if (!picker || !controller) return;
    // The picker gets its stage and map before it is pushed, so it has them when it comes on
    // screen.
    picker->setDungeonBattleInfo(m_tapped->getMapId(), m_tapped, m_map);
    controller->pushLayer(picker, kZyAnimationHorizontal, ZyNavigationController::kScreenZOrder);
}

void ZySecondLevelList::onEnter() {
    ZyLayer::onEnter();
    engine::String* name = m_map ? m_map->getLevelName() : nullptr;
    setNavigationTitle(name ? name->getString() : std::string());
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        bar->setFuncButtonState(kZyButtonStateDisabled);
        bar->setFuncButtonTitleVisible(false);
    }
    ZyDataManager::sharedInstance()->setClientNoticeData(text(kNoticeText));
}

// Leaving this list as the root goes to the world map, whereas the chapter list goes to the home
// screen.
void ZySecondLevelList::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goWorldMap(nullptr);
}

engine::Size ZySecondLevelList::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

unsigned ZySecondLevelList::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_stages->count();
}

engine::TableViewCell* ZySecondLevelList::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<ZySecondLevelListCell*>(table->dequeueCell());
    if (!cell) cell = ZySecondLevelListCell::create();
    if (!cell) return nullptr;
    ZySecondLevel* stage =
        idx < m_stages->count() ? m_stages->objectAtIndexAs<ZySecondLevel>(idx) : nullptr;
    cell->setBattleData(stage);
    // Set for a row without a stage too, which replaces the last stage's parameter on a reused
    // row; enterBattleCallback turns away a tap without a stage.
    cell->setButtonTouchEvent(
        this, engine::selector<engine::ObjectSelector>(&ZySecondLevelList::enterBattleCallback),
        stage);
    return cell;
}

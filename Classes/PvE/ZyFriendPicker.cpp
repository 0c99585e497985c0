// The helper choice.
#include "PvE/ZyFriendPicker.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyListHeader.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "Pets/ZyPetInfoDetail.h"
#include "PvE/ZyFightInfo.h"
#include "PvE/ZyFriendListViewCell.h"
#include "PvE/ZyLevel.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace {
// Shows the helper list in a table and turns a pressed row, or the go-alone button, into the
// chosen helper and a pushed team confirmation. The list belongs to the data manager and is
// shared, so the sort pop-up and refills change the very array the table reads, and the table must
// be reloaded afterwards to match it. Entering the screen sets the bottom bar, reloads the rows
// and starts listening for tutorial steps; leaving it undoes the listening and drops the go-alone
// button. The current sort type ties together the header text and the figure on each leader's
// head.
const int kTitleText = 88;
const int kSortCaption = 2;
const int kGoAloneCaption = 394;
const int kNoticeText = 814;
const int kHeaderFormat = 89;
const int kGuideCaption = 527;
const int kGoAloneZOrder = 10;
const float kTableHeightLess = 440;
const char* const kTextFont = "JLinXin.ttf";

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

ZySprite* picture(const std::string& file) {
    if (ZySprite* s = ZySprite::create(file)) return s;
    return ZySprite::create();
}

// The name of a sort type in the header.
int sortNameText(int sortType) {
    switch (sortType) {
    case 1: return 90;
    case 3: return 91;
    case 4: return 92;
    case 5: return 93;
    case 6: return 94;
    case 7: return 95;
    default: return 96;
    }
}

// A guide mask over the running screen whose hole does not complete the step.
void addGuideMask(float w, float h, const engine::Point& at, int arrow, const char* caption) {
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
    if (!screen || !mask) return;
    mask->setHoleCompletesStep(false);
    mask->onSetSpriteAndPosition(w, h, at, arrow, caption, kZyMaskFrameCircle);
    // The mask hangs on the running layer, not on the picker, so it has to be removed through that
    // layer with the same tag.
    screen->addChild(mask, ZyFriendPicker::kGuideMaskZOrder, ZyFriendPicker::kGuideMaskTag);
}
}  // namespace

ZyFriendPicker* ZyFriendPicker::create() {
    auto* picker = new ZyFriendPicker();
    return engine::finishCreate(picker, picker->init());
}

bool ZyFriendPicker::init() {
    if (!ZyLayer::init()) return false;
    // The table's row count reads this array without a null check, so it must be set before the
    // table is created. The fallback is an empty array private to this picker, which later refills
    // of the data manager's list do not reach.
    m_helpers = ZyDataManager::sharedInstance()->getHelperList();
    if (!m_helpers) m_helpers = engine::Array::create();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The table takes the window height less a fixed 440: a height of 960 leaves 520 for the rows.
    m_table = ZyTableView::create(this, engine::Size(kTableWidth, win.height - kTableHeightLess));
    if (!m_table) return false;
    m_table->setDirection(engine::ScrollViewDirection::Vertical);
    m_table->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
    m_table->setDelegate(this);
    m_table->setPosition(engine::Point(-45, 160));
    addChild(m_table);
    m_header = ZyListHeader::create();
    if (m_header) {
        // The header's own button does nothing here.
        m_header->setPosition(ZyGetScreenPoint(win.width / 2 - 90, 150, kZyAlignmentBottomLeft));
        addChild(m_header);
    }
    return true;
}

void ZyFriendPicker::setDungeonBattleInfo(int mapId, ZySecondLevel* stage, ZyFirstLevel* map) {
    m_mapId = mapId;
    m_stage = stage;
    m_map = map;
}

void ZyFriendPicker::updataListHeaderInfo() {
    if (m_header)
        m_header->setBarLabel(ZyFormatDisStr(kHeaderFormat, text(sortNameText(m_sortType))));
}

void ZyFriendPicker::sortDataPopLayer(engine::Object* /*sender*/) {
    // The tag marks an open pop-up, so pressing the function button again does not stack a second
    // one.
    if (getChildByTag(zypetSortPop::kPopupTag)) return;
    zypetSortPop* pop = zypetSortPop::create(m_table, kZySortListHelpers);
    if (!pop) return;
    pop->setContentSize(engine::Size(640, 960));
    pop->setAnchorPoint(engine::Point());
    pop->setPosition(engine::Point());
    addChild(pop, zypetSortPop::kPopupZOrder, zypetSortPop::kPopupTag);
    pop->setSortButtons();
}

void ZyFriendPicker::sortableListSorted(int sortType) {
    // The type is stored before the reload because each row built by the reload reads it for its
    // head, and the header text reads it after that.
    m_sortType = sortType;
    m_table->reloadData();
    updataListHeaderInfo();
}

void ZyFriendPicker::cellToBattleCallBack(engine::Object* sender) {
    // The push may take this screen off the stack before the call is over.
    engine::RefPtr<ZyFriendPicker> keep(this);
    auto* row = dynamic_cast<ZyFriendListViewCell*>(sender);
    // The go-alone button is not a row, so the cast fails and the helper stays null. That null is
    // still passed on below, which replaces an earlier choice instead of leaving it in force.
    ZyFriendData* helper = row ? row->getFriendData() : nullptr;
    ZyDataManager::sharedInstance()->setChosenHelper(helper);
    engine::String* roleId = helper ? helper->getRoleId() : nullptr;
    // Without a role id the snapshot call is skipped, but the confirmation still opens with
    // whatever helper was found.
    if (roleId && roleId->length() > 0)
        ZyDungeonFullDataHelper::sharedInstance()->selectHelper(roleId->getString());
    ZyNavigationController* controller = getNavigationController();
    ZyFightInfo* confirmation = ZyFightInfo::create(m_stage, helper, m_map);
    if (controller && confirmation)
        controller->pushLayer(confirmation, kZyAnimationHorizontal,
                              ZyNavigationController::kScreenZOrder);
}

void ZyFriendPicker::friendListPetHeadCallBack(engine::Object* pet) {
    auto* card = dynamic_cast<ZyCardData*>(pet);
    ZyNavigationController* controller = getNavigationController();
    if (!card || !controller) return;
    // The detail is added to the navigation controller rather than to this screen, so it is not
    // among the picker's own children.
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(card, false))
        controller->addChild(detail, kDetailZOrder);
}

void ZyFriendPicker::updateTutorialShow(engine::Object* /*notification*/) {
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // The handler also runs on direct calls from onEnter, and steps other than 802, 803 and 804
    // leave the screen as it is.
    if (!tutorial->isTutorialRunning()) return;
    ZyTutorialGuide* guide = ZyTutorialGuide::sharedInstance();
    switch (tutorial->getCurrentStep()) {
    case 802: guide->showTutorialDialog(); break;
    case 803:
        guide->removeTouchLayer();
        addGuideMask(100, 100, ZyGetScreenPoint(47, -361, kZyAlignmentTopLeft), kZyArrowTop,
                     nullptr);
        break;
    case 804: {
        // Step 803 left its mask on the running layer under the same tag. It is taken off before
        // the new one is added, otherwise both would lie over the screen.
        guide->removeTouchLayer();
        if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
            screen->removeChildByTag(kGuideMaskTag);
        // The string is kept in a local so that the character pointer handed to the mask stays
        // valid for the whole call.
        const std::string caption = text(kGuideCaption);
        addGuideMask(140, 60, ZyGetScreenPoint(424, -362, kZyAlignmentTopLeft), kZyArrowBottom,
                     caption.c_str());
        break;
    }
    default: break;
    }
}

void ZyFriendPicker::addGoAloneButton() {
    ZySprite* normal = picture("zysortbutton_normal-139x36.png");
    ZyButton* button = ZyButton::create(
        normal, picture("zysortbutton_selected-139x36.png"), this,
        engine::selector<engine::ObjectSelector>(&ZyFriendPicker::cellToBattleCallBack));
    if (!button) return;
    button->setAnchorPoint(engine::Point());
    button->setPosition(ZyGetScreenPoint(450, -350, kZyAlignmentTopLeft));
    const engine::Size size = normal->getContentSize();
    button->addButtonText(text(kGoAloneCaption), kTextFont, 24, engine::Color3(255, 255, 255),
                          engine::Point(size.width / 2, size.height / 2));
    addChild(button, kGoAloneZOrder, kGoAloneTag);
}

void ZyFriendPicker::onEnter() {
    ZyLayer::onEnter();
    setNavigationTitle(text(kTitleText));
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        bar->setFuncButtonTitle(text(kSortCaption));
        bar->setFuncButtonTitleVisible(true);
        bar->setFuncButtonState(kZyButtonStateNormal);
        bar->setFuncButtonCallBack(
            this, engine::selector<engine::ObjectSelector>(&ZyFriendPicker::sortDataPopLayer),
            nullptr);
    }
    updataListHeaderInfo();
    // The list may have been refilled since the rows were last asked for.
    m_table->reloadData();
    // The button is offered only when there is no helper to pick. Since onExit removes it, each
    // entry decides afresh from the list as it then stands.
    if (m_helpers->count() == 0 && !getChildByTag(kGoAloneTag)) addGoAloneButton();
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning()) {
        // The current step may have begun before this screen was listening, so it is shown
        // directly once and later steps arrive by notification.
        updateTutorialShow(nullptr);
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            engine::selector<engine::NotificationSelector>(&ZyFriendPicker::updateTutorialShow),
            kTutorialNextStepNotification);
        m_observing = true;
    }
    ZyDataManager::sharedInstance()->setClientNoticeData(text(kNoticeText));
}

void ZyFriendPicker::onExit() {
    // The flag, not the tutorial's state, decides the removal: the tutorial may have ended since
    // onEnter, and the observer must still go.
    if (m_observing) {
        engine::NotificationCenter::getInstance()->removeObserver(this,
                                                                  kTutorialNextStepNotification);
        m_observing = false;
    }
    removeChildByTag(kGoAloneTag);
    ZyLayer::onExit();
}

void ZyFriendPicker::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goWorldMap(nullptr);
}

engine::Size ZyFriendPicker::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

unsigned ZyFriendPicker::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_helpers->count();
}

engine::TableViewCell* ZyFriendPicker::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // A reused cell already carries its row under kRowTag, so only a new cell gets one. Everything
    // that depends on the helper is set again below for both kinds.
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = engine::TableViewCell::create();
        ZyFriendListViewCell* row = ZyFriendListViewCell::create();
        if (!cell || !row) return cell;
        cell->addChild(row, 0, kRowTag);
    }
    auto* row = dynamic_cast<ZyFriendListViewCell*>(cell->getChildByTag(kRowTag));
    auto* helper =
        idx < m_helpers->count() ? m_helpers->objectAtIndexAs<ZyFriendData>(idx) : nullptr;
    if (!row || !helper) return cell;
    row->setFriendData(helper);
    // The row itself is the parameter, so a press finds the helper the row shows at that moment,
    // even after the row has been reused for another index.
    row->setBattleButtonCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyFriendPicker::cellToBattleCallBack), row,
        nullptr, nullptr, nullptr);
    ZyPetData* pet = helper->getLeaderPet();
    // A row reused for a helper without a leader pet must not open the last helper's.
    row->setPetHeadButtonCallback(
        pet ? this : nullptr,
        pet ? engine::selector<engine::ObjectSelector>(&ZyFriendPicker::friendListPetHeadCallBack)
            : nullptr,
        pet);
    // This follows setFriendData, which shows the new record, and is skipped when there is no head
    // or no leader pet to take the figure from.
    if (ZyPetHeaderCellInList* head = row->getLeaderHead(); head && pet)
        head->setSortedInfo(ZyAllPetList::getSortedInfo(pet, m_sortType));
    return cell;
}

// A gift list and its claims.
#include "Activity/ZyActivityList.h"

#include "Activity/ZyActivityCell.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Pets/ZyEvolvePet.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZySummonPetEffect.h"
#include "Store/ZyMStoneStore.h"
#include "Store/ZyStore.h"

namespace {
// Shows the entries of a gift list as rows and runs the action behind a tapped one.
// tableCellAtIndex picks the button's callback from the record's kind, so a row moves on by
// changing the kind and reloading the table: an evolve task becomes a prize, a prize becomes
// claimed. A prize tap stores the record in m_claiming and sends the request; the answer credits
// the player and markClaimed finishes the row. When the prize holds a pet, the summon effect, the
// pet detail and the reward pop-up follow one another.
const int kTitle = 397;
const int kNoticeText = 811;
const int kBoughtBeforeText = 398;
const int kRewardTitle = 399;
const int kResetText = 400;
const int kRewardAfterSummonTitle = 401;
const float kTableLeft = 26;
const float kTableBottom = 100;
const float kTableHeightLess = 286;

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }
ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }

// The callbacks get the cell as their parameter, so the record is read at the moment of the tap
// and is the one the row shows then. Null for anything but such a cell.
ZyActivityData* recordOf(engine::Object* row) {
    auto* cell = dynamic_cast<ZyActivityCell*>(row);
    return cell ? cell->getActivityData() : nullptr;
}

// Null when there is no bundle, when it holds no pets, or when its first entry is no card.
// prizeSuccessCallback uses that to choose between the summon effect and the plain pop-up.
ZyCardData* firstCard(const ZyTreasureData* bundle) {
    if (!bundle || bundle->getPets()->count() == 0) return nullptr;
    return dynamic_cast<ZyCardData*>(bundle->getPets()->objectAtIndex(0));
}
}  // namespace

ZyActivityList* ZyActivityList::create(ZyActivityData* giftList) {
    auto* list = new ZyActivityList();
    return engine::finishCreate(list, list->initWithGiftList(giftList));
}

bool ZyActivityList::initWithGiftList(ZyActivityData* giftList) {
    if (!ZyLayer::init()) return false;
    m_rows = engine::Array::create();
    if (giftList && giftList->getEntries()) {
        // Only activity records become rows, in their given order, so a table index fits m_rows
        // directly.
        for (engine::Object* o : *giftList->getEntries())
            if (dynamic_cast<ZyActivityData*>(o)) m_rows->addObject(o);
    }
    const float height = ZyLayout::sharedInstance()->getDesignSize().height - kTableHeightLess;
    // The table reads its rows from this object, so m_rows is filled first.
    m_table = ZyTableView::createList(this, this, engine::Size(kCellWidth, height),
                                      engine::Point(kTableLeft, kTableBottom));
    if (!m_table) return false;
    addChild(m_table);
    return true;
}

void ZyActivityList::onEnter() {
    ZyLayer::onEnter();
    setNavigationTitle(text(kTitle));
    ZyDataManager::sharedInstance()->setClientNoticeData(text(kNoticeText));
}

void ZyActivityList::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goWorldMap(nullptr);
}

// The tasks.

void ZyActivityList::storeTypeCallback(engine::Object* /*row*/) {
    ZyMStoneStore* store = ZyMStoneStore::create();
    if (!store) return;
    // The store is told that it stands in a navigation before it is added to one.
    store->setInNavigation(true);
    SceneManager::sharedInstance()->addNavigationLayer(store, true, kZyAnimationVertical);
}

void ZyActivityList::evolveTypeCallback(engine::Object* row) {
    ResourceManager::sharedInstance()->loadPetsResource();
    ZyEvolvePet* picker = ZyEvolvePet::create();
    ZyNavigationController* controller = getNavigationController();
    if (!picker || !controller) return;
    // Remembered only once the picker can really be pushed; evolutionSucceeded later takes the
    // record from here.
    m_evolving = recordOf(row);
    picker->setActivityOrigin(this);
    controller->pushLayer(picker, kZyAnimationHorizontal, ZyNavigationController::kScreenZOrder);
}

void ZyActivityList::evolutionSucceeded() {
    // The local reference holds the record while the member is emptied, so a second call finds
    // nothing to change and only reloads the table.
    engine::RefPtr<ZyActivityData> evolved = m_evolving;
    m_evolving = nullptr;
    // As a prize the same row gets prizeTypeCallback on the reload below, which lets the player
    // claim it.
    if (evolved) evolved->setActivityType(kActivityTypePrize);
    if (m_table) m_table->reloadData();
}

void ZyActivityList::showAlert(engine::Object* /*sender*/) {
    ZyBattleMenuLayer::showAlert(text(kBoughtBeforeText), 30);
}

// The prizes.

void ZyActivityList::prizeTypeCallback(engine::Object* row) {
    ZyActivityData* record = recordOf(row);
    if (!record) return;
    // Stored before the request, because the answer does not name the row; markClaimed changes
    // whichever record stands here.
    m_claiming = record;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // Both kinds of prize use the same request and event and differ only in the receiver: the
    // first purchase reset pays out no bundle, so its callback ignores the answer.
    const engine::ObjectSelector answer =
        record->getMapId() == kFirstPurchaseReset
            ? engine::selector<engine::ObjectSelector>(
                  &ZyActivityList::resetFirstDoubleSucessCallback)
            : engine::selector<engine::ObjectSelector>(&ZyActivityList::prizeSuccessCallback);
    data->setHttpRequetEventCallBack(this, answer, ZyDataManager::kEventActivityGift);
    data->requestGetActivityGiftData(record->getMapId());
    if (ZyNavigationController* controller = getNavigationController())
        controller->showNetWorkLoading();
}

void ZyActivityList::prizeSuccessCallback(engine::Object* answer) {
    ZyNavigationController* controller = getNavigationController();
    if (controller) controller->hideNetWorkLoading();
    auto* bundle = dynamic_cast<ZyTreasureData*>(answer);
    // An answer that is no bundle credits nothing, and the row stays a prize.
    if (!bundle) return;
    // The bundle is passed along through the effect and the pet detail;
    // showPetInfoDetailTouchCallback, the last of these steps, empties the member.
    m_prize = bundle;
    ZyCardData* first = firstCard(bundle);
    // The effect needs both a first card and a controller to stand on. Without either, the pop-up
    // with the rewards comes at once instead of after the animation.
    ZySummonPetEffect* effect =
        first && controller ? ZySummonPetEffect::create(first->getPetStartLev(), false) : nullptr;
    if (effect) {
        effect->setEndAction(this,
                             engine::selector<engine::ObjectSelector>(
                                 &ZyActivityList::showSummonEffectFinishedCallback),
                             bundle);
        controller->addChild(effect, ZyStore::kSummonZOrder);
    } else {
        ZyStore::showTreasureDataAttach(bundle, text(kRewardTitle));
    }
    // The credit is made as soon as the answer is in, not at the end of the effect, so it does not
    // depend on the animation running to its end.
    if (ZyPlayerData* p = player()) {
        // One notice for the whole credit.
        ZyPlayerNoticeHold hold(p);
        // Amounts are added to what the player has: 500 with 200 coins becomes 700, and a bundle
        // without coins skips the setter. The hold above ends with this block, before the head
        // info is updated.
        if (bundle->getCoin() != 0) p->setRoleGil(p->getRoleGil() + bundle->getCoin());
        p->setRoleHelpPoint(p->getRoleHelpPoint() + bundle->getFriendPoint());
        if (bundle->getMStone() != 0) p->setRoleMStone(p->getRoleMStone() + bundle->getMStone());
        if (bundle->getPets()->count() > 0) p->addNewPets(bundle->getPets());
    }
    SceneManager::sharedInstance()->updateAllHeadInfo();
    markClaimed();
}

void ZyActivityList::showSummonEffectFinishedCallback(engine::Object* answer) {
    auto* bundle = dynamic_cast<ZyTreasureData*>(answer);
    ZyCardData* first = firstCard(bundle);
    ZyNavigationController* controller = getNavigationController();
    ZyPetInfoDetail* detail = first ? ZyPetInfoDetail::create(first, false) : nullptr;
    // Without a card, detail or controller the chain skips to its last step, so the reward pop-up
    // still appears.
    if (!detail || !controller) return showPetInfoDetailTouchCallback(bundle);
    detail->showRareRarity(first->getPetStartLev());
    detail->setTouchEventCallback(
        this,
        engine::selector<engine::ObjectSelector>(&ZyActivityList::showPetInfoDetailTouchCallback),
        bundle);
    // Over the list on its controller, where detail layers go: the detail closes itself.
    controller->addChild(detail, ZyPetInfoDetail::kDetailZOrder);
}

void ZyActivityList::showPetInfoDetailTouchCallback(engine::Object* answer) {
    // The local reference keeps the bundle alive while the pop-up is built and m_prize is emptied.
    engine::RefPtr<ZyTreasureData> bundle = dynamic_cast<ZyTreasureData*>(answer);
    if (bundle) ZyStore::showTreasureDataAttach(bundle, text(kRewardAfterSummonTitle));
    m_prize = nullptr;
}

void ZyActivityList::resetFirstDoubleSucessCallback(engine::Object* /*answer*/) {
    if (ZyNavigationController* controller = getNavigationController())
        controller->hideNetWorkLoading();
    // The count goes up before markClaimed reloads the table, since tableCellAtIndex reads it:
    // from 0 to 1, other prizes with the reset's map id now answer with the alert.
    if (ZyPlayerData* p = player()) p->setIsFirstBuyMstone(p->getIsFirstBuyMstone() + 1);
    ZyBattleMenuLayer::showAlert(text(kResetText), 30);
    markClaimed();
}

void ZyActivityList::markClaimed() {
    // Taken out of the member first, so that one claim marks one record; with nothing stored the
    // table is only reloaded.
    engine::RefPtr<ZyActivityData> claimed = m_claiming;
    m_claiming = nullptr;
    // The claimed kind has no case of its own in tableCellAtIndex, so after the reload the row's
    // button has no callback.
    if (claimed) claimed->setActivityType(kActivityTypeClaimed);
    if (m_table) m_table->reloadData();
}

// The rows.

engine::Size ZyActivityList::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

unsigned ZyActivityList::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_rows->count();
}

engine::TableViewCell* ZyActivityList::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<ZyActivityCell*>(table->dequeueCell());
    if (!cell) cell = ZyActivityCell::create();
    if (!cell) return nullptr;
    auto* record = idx < m_rows->count() ? m_rows->objectAtIndexAs<ZyActivityData>(idx) : nullptr;
    // Filled before the button is bound, because setActivityData hides the mission text of a store
    // task and the case below shows it again.
    cell->setActivityData(record);
    auto bind = [cell](engine::Object* target, engine::ObjectSelector selector,
                       engine::Object* parameter) {
        cell->setButtonTouchEvent(target, selector, parameter);
    };
    // An index past the end counts as the other kind and lands in the default branch, so the cases
    // may use the record without a null check.
    switch (record ? record->getActivityType() : kActivityTypeOther) {
    case kActivityTypeWorldMap:
        bind(SceneManager::sharedInstance(),
             engine::selector<engine::ObjectSelector>(&SceneManager::goWorldMap), nullptr);
        break;
    case kActivityTypeEvolve:
        bind(this, engine::selector<engine::ObjectSelector>(&ZyActivityList::evolveTypeCallback),
             cell);
        break;
    case kActivityTypeBuyStones:
        bind(this, engine::selector<engine::ObjectSelector>(&ZyActivityList::storeTypeCallback),
             cell);
        // setActivityData leaves this text hidden for the store task, as the same cell class also
        // serves the activity screen.
        cell->setMissionLackVisible(true);
        break;
    case kActivityTypePrize: {
        ZyPlayerData* p = player();
        // With a count of 0 the reset can be claimed; from 1 on the button only shows the alert.
        // Prizes with another map id can be claimed whatever the count is.
        if (record->getMapId() == kFirstPurchaseReset && p && p->getIsFirstBuyMstone() >= 1)
            bind(this, engine::selector<engine::ObjectSelector>(&ZyActivityList::showAlert),
                 nullptr);
        else
            bind(this, engine::selector<engine::ObjectSelector>(&ZyActivityList::prizeTypeCallback),
                 cell);
        break;
    }
    default:
        // A row handed back by the table keeps no callback of its last record.
        bind(nullptr, nullptr, nullptr);
        break;
    }
    return cell;
}

// The pet list screen and its action pop-up.
#include "Pets/ZyPetList.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyOpenTutorialTip.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyEvolutionDetail.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyExtraEvolutionDetail.h"
#include "Pets/ZyPetEquipment.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetSelectedPop.h"
#include "Pets/ZyPetSortPop.h"
#include "Pets/ZyReinforcePetDetail.h"
#include "Pets/ZySellPets.h"
#include "Store/ZyStore.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"

namespace {
// The grid, the sort pop-up and this screen's buttons take their captions from these text ids by
// way of text().
const int kSellCaption = 51;
const int kExtendCaption = 1;
const int kSortCaption = 2;
const int kTitleText = 158;
const int kNoticeText = 804;
const int kTipText = 294;
const int kTipId = 1;
const int kFirstCellGuideText = 170;
const int kEvolveCellGuideText = 447;
const int kTeamButtonGuideText = 525;
const float kButtonScale = 0.95f;
const float kButtonsY = 158;
const float kGridY = 240;
const float kListGridX = 30;
const int kPopupOffsetY = -10;
// Together with kMaterialPetType this bounds the inclusive range of types, 5 to 6, that
// isAtHandBookMaximum looks at.
const int kLastPetType = 6;
const int kMaterialPetType = 5;

const char* const kSellImage = "zysellpetboardleft.png";
const char* const kExtendImage = "zysellpetboard.png";
const char* const kExtendDisabledImage = "zysortbutton_disable-179x46.png";
const char* const kBackground = "mainBG002.png";

// Tries the name as a sprite frame, then as an image file, and falls back to a blank sprite. That
// lets init read a picture's size or hand it to a button without a check of its own.
ZySprite* picture(const std::string& name) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

ZyTutorialStep step() { return ZyTutorialManager::sharedInstance()->getCurrentStep(); }

// The pop-up hangs on this layer and not on the list, so showing, finding and removing it all go
// through here. It can be null, and the callers check for that.
ZyLayer* currentRoot() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }

// The real UI size, or the window while none is recorded.
engine::Size uiSize() {
    // Both sides must be positive: a recorded size of 640 by 0 counts as none, and the window size
    // is used.
    const engine::Size& real = ZyLayout::sharedInstance()->getRealUISize();
    if (real.width > 0 && real.height > 0) return real;
    return engine::Director::getInstance()->getWinSize();
}

// The card's handbook record read into a card of its kind; null without a record.
engine::RefPtr<ZyCardData> handBookCard(const ZyCardData* card) {
    const Json::Value* entry =
        ZyPetHandBookHelper::sharedInstance()->getPetHandBook(card->getPetConfId());
    if (!entry) return nullptr;
    // A separate card is filled from the record, so the player's own card stays untouched. The
    // returned reference owns it, and callers must hold it while they use anything borrowed from
    // it.
    engine::RefPtr<ZyCardData> copy = ZyCardData::createForConfId(card->getPetConfId());
    if (copy) copy->loadData(*entry);
    return copy;
}

// Compares the card's configuration id with each Integer in the list. A null list gives false, and
// entries of another class are skipped.
bool isExtraEvolveResult(const ZyCardData* card, engine::Array* extraIds) {
    if (!extraIds) return false;
    for (engine::Object* o : *extraIds) {
        auto* id = dynamic_cast<engine::Integer*>(o);
        if (id && id->getValue() == card->getPetConfId()) return true;
    }
    return false;
}
}  // namespace

ZyPetList* ZyPetList::create() {
    auto* list = new ZyPetList();
    return engine::finishCreate(list, list->init());
}

// Covers a list that goes away while it still observes. After a normal onExit m_observing is
// already false and this does nothing.
ZyPetList::~ZyPetList() { stopObserving(); }

bool ZyPetList::makeGrid(int kind, float x, int tag) {
    // The grid gets the UI height less 520, so a UI 960 high gives a grid 440 high. When creation
    // fails m_grid stays null, which is why several methods below test it.
    m_grid = ZyAllPetList::create(kind, uiSize().height - 520);
    if (!m_grid) return false;
    m_grid->setPosition(ZyGetScreenPoint(x, kGridY, kZyAlignmentBottomLeft));
    m_grid->setSelectMode(kPetListSelectSingle);
    addChild(m_grid, 0, tag);
    return true;
}

// The grid comes first, then the two buttons; if one of these can't be created, init returns false
// at once. The sort button isn't made here, as it belongs to the controller's bar and is bound in
// onEnter.
bool ZyPetList::init() {
    if (!ZyLayer::init()) return false;
    if (!makeGrid(kPetListPets, kListGridX, kGridTag)) return false;
    m_grid->setTouchCallback(
        this, engine::selector<engine::ObjectSelector>(&ZyPetList::selectPetCallback));

    // This sprite is made only to be measured. Half its unscaled width plus 20 gives the button's
    // x, so a picture 200 wide puts it at 120; kButtonScale plays no part in the sum.
    const engine::Size sellSize = picture(kSellImage)->getContentSize();
    m_sellButton =
        ZyButton::create(picture(kSellImage), picture(kSellImage), this,
                         engine::selector<engine::ObjectSelector>(&ZyPetList::sellButtonCallback),
                         kSellPriorityOffset);
    if (!m_sellButton) return false;
    m_sellButton->setButtonBMLabelString(text(kSellCaption), engine::Point());
    m_sellButton->setScale(kButtonScale);
    m_sellButton->setPosition(engine::Point(sellSize.width / 2 + 20, kButtonsY),
                              kZyAlignmentBottomLeft);
    addChild(m_sellButton, 1);

    const engine::Size extendSize = picture(kExtendImage)->getContentSize();
    // Unlike the sell button this one takes a third picture for the disabled state, which
    // refreshExtendButton selects.
    m_extendButton = ZyButton::create(
        picture(kExtendImage), picture(kExtendImage), picture(kExtendDisabledImage), this,
        engine::selector<engine::ObjectSelector>(&ZyPetList::extendButtonCallback));
    if (!m_extendButton) return false;
    m_extendButton->setPriorityOffset(kExtendPriorityOffset);
    m_extendButton->setButtonBMLabelString(text(kExtendCaption), engine::Point());
    m_extendButton->setScale(kButtonScale);
    m_extendButton->setPosition(engine::Point(extendSize.width / 2 + 95, kButtonsY),
                                kZyAlignmentBottom);
    addChild(m_extendButton, 1);
    refreshExtendButton();

    // The ids are gathered once, here, and selectPetCallback later passes them to actionsFor.
    // Without a source array nothing is added.
    if (engine::Array* ids =
            ZyPetExtraEvolveInfoHelper::sharedInstance()->GetAllExtraPetsConfIDArray())
        m_extraIds->addObjectsFromArray(ids);
    return true;
}

// The pop-up's table.

bool ZyPetList::isAtHandBookMaximum(ZyCardData* card) {
    // Types outside 5 to 6 are never reported as being at their maximum, whatever their level, so
    // actionsFor keeps offering them reinforcement.
    if (!card || card->getPetType() < kMaterialPetType || card->getPetType() > kLastPetType)
        return false;
    engine::RefPtr<ZyCardData> record = handBookCard(card);
    // The limit comes from the handbook record, not from the card itself. A type 5 card at level 1
    // whose record has a maximum of 1 gives true; a card without a record gives false. The test is
    // for equality, so the level must match exactly.
    return record && card->getPetLevel() == record->getPetMaxLevel();
}

// The order of the result is the order of the buttons, as selectPetCallback gives each action the
// next index. A worn equipment card with an evolution could get Detail, Reinforce, Evolve,
// RemoveEquip and Close, at indices 0 to 4. A null card gives an empty list.
std::vector<int> ZyPetList::actionsFor(ZyCardData* card, engine::Array* extraIds) {
    std::vector<int> actions;
    if (!card) return actions;
    actions.push_back(kSelButtonDetail);
    if (!isAtHandBookMaximum(card)) actions.push_back(kSelButtonReinforce);
    const bool extra = isExtraEvolveResult(card, extraIds);
    // A card found among the extra ids is looked up under the shared kExtraEvolveEntry key instead
    // of its own id.
    ZyEvolveData* entry = ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo(
        extra ? kExtraEvolveEntry : card->getPetConfId());
    // Kept in a local because evolveList is a plain pointer obtained from this record and is read
    // further down.
    engine::RefPtr<ZyCardData> record = handBookCard(card);
    engine::Array* evolveList = record ? record->getEvolveList() : nullptr;
    // At most one evolution action is added and the first match wins. An extra card therefore gets
    // ExtraEvolve only when the entry has no result and its handbook record lists no evolutions.
    if (entry && entry->hasResult())
        actions.push_back(kSelButtonEvolve);
    else if (evolveList && evolveList->count() > 0)
        actions.push_back(kSelButtonHandBookEvolve);
    else if (extra)
        actions.push_back(kSelButtonExtraEvolve);
    // The cast gives null for a card that isn't equipment. The remove action needs all three: an
    // equipment card, an id above the threshold and a pet wearing it.
    auto* equip = dynamic_cast<ZyEquipData*>(card);
    if (equip && card->getPetConfId() > kEquipConfIdThreshold && equip->getWearer())
        actions.push_back(kSelButtonRemoveEquip);
    actions.push_back(kSelButtonClose);
    return actions;
}

engine::Node* ZyPetList::getPopMenu() {
    ZyLayer* root = currentRoot();
    return root ? root->getChildByTag(kPopupTag) : nullptr;
}

// The pop-up is wrapped in a dialog, so the tag finds the dialog and the pop itself is searched
// for among the children of its inner layer. Null when no pop-up is open.
ZyPetSelectedPop* ZyPetList::getSelectedPop() {
    auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(getPopMenu());
    if (!dialog) return nullptr;
    for (engine::Object* o : *dialog->getInnerLayer()->getChildren())
        if (auto* pop = dynamic_cast<ZyPetSelectedPop*>(o)) return pop;
    return nullptr;
}

// Taps.

ZyCardData* ZyPetList::chosenCard() {
    // The card isn't stored when the pop-up opens; each button's callback asks the grid again, so
    // it acts on the selection at that moment. An empty selection asserts and gives null, which
    // callers must expect.
    engine::Array* chosen = m_grid ? m_grid->getSelectedPets() : nullptr;
    if (!chosen || chosen->count() == 0) {
        ZY_ASSERT_FAIL();
        return nullptr;
    }
    return m_grid->getSinglePetData();
}

void ZyPetList::selectPetCallback(engine::Object* /*grid*/) {
    // Holds the list until the method returns, since the calls below can remove nodes or change
    // screens and so drop other references to it. The pop-up's callbacks do the same.
    engine::RefPtr<ZyPetList> keep(this);
    ZyCardData* card = chosenCard();
    ZyLayer* root = currentRoot();
    if (!card || !root) return;
    // Removing the old pop-up first keeps a single one under kPopupTag, which getPopMenu relies
    // on.
    hidePopMenu();
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, kPopupOffsetY, true, true);
    ZyPetSelectedPop* pop = ZyPetSelectedPop::create();
    if (!dialog || !pop) return;
    pop->setCurrentPetData(card);
    dialog->addChild(pop);
    dialog->setPosition(engine::Point());
    dialog->takeScreenPriority();
    root->addChild(dialog, kPopupZOrder, kPopupTag);

    const std::vector<int> actions = actionsFor(card, m_extraIds);
    int index = 0;
    // With three actions, indices 0, 1 and 2 are bound here and the next line hides the buttons
    // from 3 on.
    for (int type : actions) pop->setButtonCallBack(index++, type, this);
    pop->hideButtonsFrom(index);

    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (!tutorial->isTutorialRunning()) return;
    // Tapping a cell is what steps 402 and 602 wait for. The guide over that cell is removed
    // between the two completions, so it doesn't stay over the pop-up.
    if (step() == 602 || step() == 402) {
        tutorial->completeCurrentStep();
        if (ZyNavigationController* controller = getNavigationController())
            controller->removeChildByTag(kGuideTag);
        tutorial->completeCurrentStep();
    }
    // The step is read afresh, so the completions above can lead straight into this guide. Only
    // the height differs, -70 for 604 and -153 for 404, and text id 0 means an arrow without
    // words.
    if (step() == 604 || step() == 404)
        addGuide(150, 60, ZyGetScreenPoint(240, step() == 604 ? -70 : -153, kZyAlignmentLeft),
                 kZyArrowRight, 0);
}

void ZyPetList::hidePopMenu() {
    if (ZyLayer* root = currentRoot()) root->removeChildByTag(kPopupTag);
}

// The detail is laid over the controller as a child, not pushed as a screen, so the list stays the
// current screen beneath it.
void ZyPetList::openDetail(ZyCardData* card, bool editable) {
    ZyNavigationController* controller = getNavigationController();
    if (!card || !controller) return;
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(card, editable))
        controller->addChild(detail, kDetailZOrder);
}

// Accepts a null screen, so callers can pass the result of a create() directly, as
// sellButtonCallback does.
void ZyPetList::pushScreen(ZyLayer* screen) {
    ZyNavigationController* controller = getNavigationController();
    if (screen && controller) controller->pushLayer(screen, kZyAnimationHorizontal);
}

void ZyPetList::popButton1Callback(engine::Object* /*sender*/) {
    engine::RefPtr<ZyPetList> keep(this);
    hidePopMenu();
    // Closing the pop-up leaves the grid's selection alone, so the card can still be read here.
    // Passing true makes the equipment slots changeable.
    openDetail(chosenCard(), true);
}

void ZyPetList::popButton2Callback(engine::Object* /*sender*/) {
    engine::RefPtr<ZyPetList> keep(this);
    hidePopMenu();
    ZyCardData* card = chosenCard();
    ZyReinforcePetDetail* detail = card ? ZyReinforcePetDetail::create() : nullptr;
    if (!detail) return;
    // The card and the list are handed over before the push, so the screen has both by the time it
    // enters.
    detail->setCurrentPetData(card);
    detail->setReinforcePetList(this);
    pushScreen(detail);
}

void ZyPetList::popButton3Callback(engine::Object* /*sender*/) {
    engine::RefPtr<ZyPetList> keep(this);
    hidePopMenu();
    if (ZyCardData* card = chosenCard()) getMaterialDataSuccessCallback(card->getPetConfId());
}

// Reads the selected card itself and uses confId only to look up the evolution entry.
void ZyPetList::getMaterialDataSuccessCallback(int confId) {
    ZyCardData* card = chosenCard();
    ZyEvolutionDetail* detail = card ? ZyEvolutionDetail::create() : nullptr;
    if (!detail) return;
    detail->setCurrentPetData(card);
    ZyEvolveData* entry = ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo(confId);
    // Without an entry that has a result card, the detail still opens, but with the card alone.
    if (entry && entry->getResultCard()) detail->setEvolveData(entry);
    detail->setEvolvePetList(this);
    // Runs once the card, any evolution entry and the list are set, and before the screen is
    // shown.
    prepareEvolution(detail);
    pushScreen(detail);
}

void ZyPetList::popButton4Callback(engine::Object* /*sender*/) { hidePopMenu(); }

void ZyPetList::popButton5Callback(engine::Object* /*sender*/) {
    engine::RefPtr<ZyPetList> keep(this);
    hidePopMenu();
    ZyCardData* card = chosenCard();
    ZyExtraEvolutionDetail* detail = card ? ZyExtraEvolutionDetail::create(card) : nullptr;
    if (!detail) return;
    detail->setEvolvePetList(this);
    pushScreen(detail);
}

void ZyPetList::RemoveEquip(engine::Object* /*sender*/) {
    engine::RefPtr<ZyPetList> keep(this);
    auto* equip = dynamic_cast<ZyEquipData*>(chosenCard());
    // takeOff hands back the pet that wore the piece. When it gives null there is no change to
    // send, and the request is skipped.
    if (ZyPetData* wearer = ZyPetEquipment::takeOff(equip)) {
        // Held: the request reads the pet after the grid let go of its cells.
        engine::RefPtr<ZyPetData> pet(wearer);
        ZyDataManager::sharedInstance()->requestPetEquip(pet);
    }
    // Comes after takeOff so that the cells are rebuilt from the changed equipment.
    m_grid->reloadPetsList();
    hidePopMenu();
}

// The buttons.

void ZyPetList::sellButtonCallback(engine::Object* /*sender*/) { pushScreen(ZySellPets::create()); }

void ZyPetList::extendButtonCallback(engine::Object* /*sender*/) {
    ZyStore::showExpandPackagePopMenu();
}

void ZyPetList::refreshExtendButton() {
    // fanOutHeadInfo can also lead here, so a list whose button doesn't exist is tolerated.
    if (!m_extendButton) return;
    m_extendButton->setButtonState(ZyDataManager::sharedInstance()->bagAtItsMaximum()
                                       ? kZyButtonStateDisabled
                                       : kZyButtonStateNormal);
}

void ZyPetList::sortDataPopLayer(engine::Object* /*sender*/) {
    // A second tap while the sort pop-up is open finds it by its tag and is ignored.
    if (!m_grid || getChildByTag(zypetSortPop::kPopupTag)) return;
    zypetSortPop* pop = zypetSortPop::create(m_grid);
    if (!pop) return;
    pop->setContentSize(engine::Size(640, 960));
    pop->setPosition(engine::Point());
    addChild(pop, zypetSortPop::kPopupZOrder, zypetSortPop::kPopupTag);
    pop->setSortButtons();
}

void ZyPetList::bindSortButton() {
    ZyNavigationController* controller = getNavigationController();
    if (!controller) return;
    ZyBottomBorder* bar = controller->getBottomBorder();
    // The bar is remembered because the controller can't be reached any more once this screen is
    // popped, yet the callback must still be taken off it.
    m_sortBar = bar;
    // The bar is shared with other screens and calls back into this list, so onExit has to unbind
    // it and each onEnter binds it again.
    bar->setFuncButtonCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyPetList::sortDataPopLayer), nullptr);
    bar->setFuncButtonState(kZyButtonStateNormal);
    bar->setFuncButtonTitle(text(kSortCaption));
    bar->setFuncButtonTitleVisible(true);
}

// Also blanks the caption, which releaseSortButton on its own leaves as it is. The caption goes
// first, since releasing forgets the bar.
void ZyPetList::clearSortButton() {
    if (m_sortBar) {
        m_sortBar->setFuncButtonTitle("");
        m_sortBar->setFuncButtonTitleVisible(false);
    }
    releaseSortButton();
}

void ZyPetList::releaseSortButton() {
    // A popped screen has lost its controller by now; the bar it bound is kept for this.
    if (m_sortBar && m_sortBar->getFunctionButton()->getTarget() == this)
        m_sortBar->setFuncButtonCallBack(nullptr, nullptr, nullptr);
    // The bar is let go even when another target has taken the button. In that case the check
    // above has left the newer callback in place.
    m_sortBar = nullptr;
}

// The tutorial.

void ZyPetList::addGuide(float w, float h, const engine::Point& at, int arrow, int textId) {
    ZyNavigationController* controller = getNavigationController();
    ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
    if (!controller || !mask) return;
    // The screen each hole leads to moves the step on.
    mask->setHoleCompletesStep(false);
    // The text is held in a local so that the pointer from c_str() stays valid through the call
    // below. An id of 0 passes null instead.
    const std::string words = textId > 0 ? text(textId) : std::string();
    mask->onSetSpriteAndPosition(w, h, at, arrow, textId > 0 ? words.c_str() : nullptr,
                                 kZyMaskFrameCircle);
    // Replaces any earlier guide, so one mask at a time sits under kGuideTag.
    controller->removeChildByTag(kGuideTag);
    controller->addChild(mask, kGuideZOrder, kGuideTag);
}

engine::Point ZyPetList::teamButtonHole() const {
    // Over the bottom menu's team button wherever the menu puts it.
    ZyNavigationController* controller = getNavigationController();
    ZyGameMenu* menu = controller ? controller->getGameMenu() : nullptr;
    ZyButton* team = menu ? menu->getButton(kGameMenuTeam) : nullptr;
    if (engine::Sprite* image = team ? team->getCurrentImage() : nullptr) {
        const engine::Size size = image->getContentSize();
        const engine::Point middle =
            image->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
        // Steps back by half of the 100 by 100 hole that step 701 asks for, turning the button's
        // middle into the hole's corner: a middle of (400, 60) gives (350, 10).
        return engine::Point(middle.x - 50, middle.y - 50);
    }
    // Used when there is no controller, menu, team button or image. On a UI 640 wide it gives (5,
    // 0).
    return engine::Point(uiSize().width / 2 - 315, 0);
}

// Reached both from the next-step notification and, with null, from tutorialOnNextFrame, so the
// argument is ignored and the step is read from the manager.
void ZyPetList::updateTutorialShow(engine::Object* /*notification*/) {
    if (!ZyTutorialManager::sharedInstance()->isTutorialRunning()) return;
    switch (step()) {
    case 402:
    case 602:
        // Index 0 is the first cell, so the grid has to be loaded before this; onEnter reloads it
        // first.
        addGuide(100, 100, m_grid->getPositionFromIndex(0, kPetListPets), kZyArrowTop,
                 step() == 402 ? kFirstCellGuideText : kEvolveCellGuideText);
        break;
    case 700: ZyTutorialGuide::sharedInstance()->showTutorialDialog(); break;
    case 701:
        // The dialog's touch layer has to go before the mask is put up, or it could take the tap
        // meant for the team button.
        ZyTutorialGuide::sharedInstance()->removeTouchLayer();
        addGuide(100, 100, teamButtonHole(), kZyArrowTop, kTeamButtonGuideText);
        break;
    default: break;
    }
}

// onEnter runs this through an action instead of calling the guide directly, so that positions are
// read after entering is over.
void ZyPetList::tutorialOnNextFrame() { updateTutorialShow(nullptr); }

void ZyPetList::stopObserving() {
    if (!m_observing) return;
    // peek() may find no notification centre, and then there is nothing to unregister from.
    if (engine::NotificationCenter* center = engine::Singleton<engine::NotificationCenter>::peek())
        center->removeObserver(this, kTutorialNextStepNotification);
    m_observing = false;
}

// Life.

void ZyPetList::onEnter() {
    ZyLayer::onEnter();
    // Reloaded on every entry, because the screens pushed from here can change or remove cards
    // before the player comes back.
    m_grid->reloadPetsList();
    refreshExtendButton();
    SceneManager::sharedInstance()->setIsCurrentLayerWorldMap(false, 1);
    bindSortButton();
    setNavigationTitle(text(kTitleText));
    if (ZyNavigationController* controller = getNavigationController())
        controller->setmainBorderTexture(kBackground);

    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->isTutorialRunning()) {
        // Arriving on this screen is what steps 401 and 601 wait for. The observer is added only
        // afterwards, so a notification sent by this completion isn't heard here; the action below
        // shows the new step's guide instead.
        if (step() == 601 || step() == 401) tutorial->completeCurrentStep();
        runAction(engine::CallFunction::create(
            this, engine::selector<engine::VoidSelector>(&ZyPetList::tutorialOnNextFrame)));
        engine::NotificationCenter::getInstance()->addObserver(
            this, engine::selector<engine::NotificationSelector>(&ZyPetList::updateTutorialShow),
            kTutorialNextStepNotification);
        // Set only where the observer was really added, so stopObserving removes exactly what was
        // registered.
        m_observing = true;
    }
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    if (player && player->getFreshmanToPetlist()) {
        if (ZyOpenTutorialTip* tip = ZyOpenTutorialTip::create(text(kTipText), kTipId))
            SceneManager::sharedInstance()->addSubLayer(tip, kTipZOrder, -1);
        // Cleared even when the tip couldn't be created, so it is tried once and not on every
        // entry.
        player->setFreshmanToPetlist(false);
    }
    ZyDataManager::sharedInstance()->setClientNoticeData(text(kNoticeText));
}

// Undoes the observer and the sort button binding from onEnter, so that coming back doesn't
// register them twice.
void ZyPetList::onExit() {
    stopObserving();
    releaseSortButton();
    ZyLayer::onExit();
}

void ZyPetList::popOperationInRootLayerNotify() {
    // Backing out of this root screen leads to the home map, as there is no earlier screen to pop
    // to.
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

void ZyPetList::fanOutHeadInfo() {
    // Redraws the cells and then checks the bag limit again, since either may be out of date when
    // this is called.
    if (m_grid) m_grid->reloadPetsList();
    refreshExtendButton();
}

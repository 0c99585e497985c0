// The reinforcement material picker and its bar.
#include "Pets/ZyReinforcePetOblation.h"

#include <cstdint>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/SafeFormat.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyGrowthParts.h"
#include "Pets/ZyPetSortPop.h"
#include "Pets/ZyReinforcePetDetail.h"
#include "engine/base/Log.h"

namespace {
// Lets the player choose the cards that will be fed to another card, and shows under the grid how
// many are chosen and what they cost. The picker owns no selection of its own: the grid holds both
// the chosen cards and the card being fed, and each change of choice comes back through
// selectPetCallback, which recomputes the bar from the grid. The start button lives in the bar,
// but its action is supplied from outside through the picker's forwarding setter. Entering the
// screen also binds the sort button of the navigation border and moves the tutorial on.
const char* const kBarLayout = "pet_reinforce_list_down_bar.ccbi";
const char* const kOkPicture = "zysellpetboard.png";
const int kPickGuideText = 171;
const int kOkGuideText = 522;

ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }
}  // namespace

// The bar.

ZyReinforcePetListDownBar* ZyReinforcePetListDownBar::create() {
    auto* bar = new ZyReinforcePetListDownBar();
    return engine::finishCreate(bar, bar->init());
}

// A layout that cannot be read is logged and still counts as success, so the picker keeps working
// with a bar whose label and button pointers stay null.
bool ZyReinforcePetListDownBar::init() {
    if (!engine::Layer::init()) return false;
    m_root = ZyEffectManager::GET_CCBI_Node(kBarLayout);
    if (!m_root) {
        engine::log("ZyReinforcePetListDownBar: cannot read %s", kBarLayout);
        return true;
    }
    addChild(m_root);
    m_count = zygrowth::child<ZyLabel>(m_root, kTagCount);
    m_needCoin = zygrowth::child<ZyLabel>(m_root, kTagNeedCoin);
    m_ownCoin = zygrowth::child<ZyLabel>(m_root, kTagOwnCoin);
    m_ok = zygrowth::child<ZyButton>(m_root, kTagOk);
    if (m_ok) {
        m_ok->setButtonImage(zygrowth::picture(kOkPicture), zygrowth::picture(kOkPicture), nullptr);
        m_ok->setAnchorPoint(engine::Point(0.5f, 0.5f));
        // The picture is measured only after setButtonImage has replaced it, because the x offset
        // depends on its width. With a centred anchor and a width of 200 the offset is 200 / 2 +
        // 55 = 155, so the left edge stays at 55 for other widths too.
        const engine::Sprite* image = m_ok->getNormalImage();
        const float w = image ? image->getContentSize().width : 0;
        m_ok->setPosition(ZyGetScreenPoint(w / 2 + 55, 96, kZyAlignmentBottom));
        m_ok->setButtonBMLabelString(zygrowth::disStr(kOkCaption), engine::Point());
    }
    return true;
}

void ZyReinforcePetListDownBar::setSelectNum(const std::string& text) {
    zygrowth::setText(m_count, text);
}

void ZyReinforcePetListDownBar::setNeedCoin(int coins) {
    zygrowth::setText(m_needCoin, ZySafeFormat("%d", coins));
}

void ZyReinforcePetListDownBar::setOwnCoin(int coins) {
    zygrowth::setText(m_ownCoin, ZySafeFormat("%d", coins));
}

// Without a button the binding is dropped and not remembered, so a callback must be set after init
// has found the button.
void ZyReinforcePetListDownBar::setTrueButtonCallback(engine::Object* target,
                                                      engine::ObjectSelector selector) {
    if (m_ok) m_ok->setTouchEventCallBack(target, selector);
}

void ZyReinforcePetListDownBar::setReselectButtonCallback(engine::Object* target,
                                                          engine::ObjectSelector selector) {
    if (m_reselect) m_reselect->setTouchEventCallBack(target, selector);
}

// The picker.

ZyReinforcePetOblation* ZyReinforcePetOblation::create() {
    auto* picker = new ZyReinforcePetOblation();
    return engine::finishCreate(picker, picker->init());
}

// The card goes straight to the grid, which setReinforceDownBarInfo later asks for its target. A
// picker made by plain create() has had no card set on its grid here.
ZyReinforcePetOblation* ZyReinforcePetOblation::createWithReinforingPetData(ZyCardData* card) {
    ZyReinforcePetOblation* picker = create();
    if (picker) picker->m_grid->setUsingPetData(card);
    return picker;
}

bool ZyReinforcePetOblation::init() {
    if (!ZyLayer::init()) return false;
    // 520 units of the window height are left for what lies above and below the grid: a window 960
    // high gives a grid 440 high.
    const float height = zygrowth::windowSize().height - 520;
    m_grid = ZyAllPetList::create(kPetListReinforceMaterials, height);
    m_bar = ZyReinforcePetListDownBar::create();
    // Both children must exist, since the other methods use m_grid and m_bar without testing them.
    if (!m_grid || !m_bar) return false;
    m_grid->setPosition(ZyGetScreenPoint(30, 240, kZyAlignmentBottomLeft));
    m_grid->setSelectMode(kPetListSelectMultiple);
    m_grid->setMaxCount(kMaxMaterials);
    m_grid->setTouchCallback(
        this, engine::selector<engine::ObjectSelector>(&ZyReinforcePetOblation::selectPetCallback));
    addChild(m_grid);
    m_bar->setPosition(ZyGetScreenPoint(40, 65, kZyAlignmentBottomLeft));
    addChild(m_bar, 1);
    // The bar starts from its empty state, as the grid reports only later changes of choice.
    resetListDownBar();
    return true;
}

void ZyReinforcePetOblation::setTrueButtonCallback(engine::Object* target,
                                                   engine::ObjectSelector selector) {
    m_bar->setTrueButtonCallback(target, selector);
}

void ZyReinforcePetOblation::setReselectButtonCallback(engine::Object* target,
                                                       engine::ObjectSelector selector) {
    m_bar->setReselectButtonCallback(target, selector);
}

void ZyReinforcePetOblation::setReinforingPetData(ZyCardData* card) { m_reinforcing = card; }

void ZyReinforcePetOblation::onEnter() {
    ZyLayer::onEnter();
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        if (bar) {
            bar->setFuncButtonCallBack(
                this,
                engine::selector<engine::ObjectSelector>(&ZyReinforcePetOblation::sortDataPopLayer),
                nullptr);
            bar->setFuncButtonTitle(zygrowth::disStr(kSortCaption));
            bar->setFuncButtonTitleVisible(true);
        }
        setNavigationTitle(zygrowth::disStr(kTitle));
    }
    ZyDataManager::sharedInstance()->setClientNoticeData(zygrowth::disStr(kNotice));
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (!tutorial->isTutorialRunning()) return;
    // The step is read again after 405 is completed, so that if this leads to 406 the guide for
    // picking a card appears during the same entry. The old guide is removed before the new one is
    // added.
    if (tutorial->getCurrentStep() == 405) {
        tutorial->completeCurrentStep();
        zygrowth::removeGuide();
    }
    if (tutorial->getCurrentStep() == 406)
        zygrowth::addGuide(100, 100, m_grid->getPositionFromIndex(3, kPetListReinforceMaterials),
                           kPickGuideText);
}

void ZyReinforcePetOblation::sortDataPopLayer(engine::Object* /*sender*/) {
    // The tag marks an open popup, so pressing the sort button again does not stack a second one
    // over it.
    if (getChildByTag(zypetSortPop::kPopupTag)) return;
    zypetSortPop* pop = zypetSortPop::create(m_grid);
    if (!pop) return;
    pop->setContentSize(engine::Size(640, 960));
    pop->setAnchorPoint(engine::Point());
    pop->setPosition(engine::Point());
    addChild(pop, zygrowth::kDetailZOrder, zypetSortPop::kPopupTag);
    pop->setSortButtons();
}

void ZyReinforcePetOblation::selectPetCallback(engine::Object* /*grid*/) {
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->isTutorialRunning()) {
        // The first pick completes step 406. The step is then read afresh, so the guide can move
        // on to the confirm button at once if 407 follows. The bar is refreshed below whether or
        // not a tutorial runs.
        if (tutorial->getCurrentStep() == 406) {
            tutorial->completeCurrentStep();
            zygrowth::removeGuide();
        }
        if (tutorial->getCurrentStep() == 407)
            zygrowth::addGuide(150, 50, ZyGetScreenPoint(440, 132, kZyAlignmentBottomLeft),
                               kOkGuideText);
    }
    setReinforceDownBarInfo();
}

// What the start asks and the server charges: the bar never shows another price than the screen.
int ZyReinforcePetOblation::getNeededCoins(const ZyCardData* target, engine::Array* chosen) {
    return ZyReinforcePetDetail::getReinforceCost(target, chosen);
}

// Everything is recomputed from the grid's current selection rather than adjusted by the last
// pick, so picking and unpicking take the same path. A null selection counts as 0.
void ZyReinforcePetOblation::setReinforceDownBarInfo() {
    engine::Array* chosen = m_grid->getSelectedPets();
    ZyCardData* target = m_grid->getUsingPetData();
    double exp = 0;
    if (chosen && target)
        for (engine::Object* o : *chosen)
            if (auto* card = dynamic_cast<ZyCardData*>(o))
                exp += ZyReinforcePetDetail::getOblationExp(card, target);
    m_bar->setGetExp(static_cast<int>(exp));
    // The 5 in this text and in resetListDownBar is written out by hand and must change together
    // with kMaxMaterials.
    m_bar->setSelectNum(ZySafeFormat("%d/5", chosen ? static_cast<int>(chosen->count()) : 0));
    m_bar->setNeedCoin(getNeededCoins(target, chosen));
}

// Shows an empty choice without touching the grid, so the grid has to be cleared separately. While
// there is no player data the owned coins read 0.
void ZyReinforcePetOblation::resetListDownBar() {
    m_bar->setSelectNum("0/5");
    m_bar->setNeedCoin(0);
    m_bar->setOwnCoin(player() ? player()->getRoleGil() : 0);
}

void ZyReinforcePetOblation::clearOblationListSelectedPets() { m_grid->removeAllSelectedPets(); }

// The evolution target picker.
#include "Pets/ZyEvolvePet.h"

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyEvolveData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyNavigationController.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyEvolutionDetail.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyGrowthParts.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetSortPop.h"

ZyEvolvePet* ZyEvolvePet::create() {
    auto* picker = new ZyEvolvePet();
    return engine::finishCreate(picker, picker->init());
}

bool ZyEvolvePet::init() {
    if (!ZyPetList::init()) return false;
    ZyAllPetList* grid =
        ZyAllPetList::create(kPetListEvolveTarget, zygrowth::windowSize().height - 520);
    if (!grid) return false;
    grid->setPosition(ZyGetScreenPoint(35, 240, kZyAlignmentBottomLeft));
    grid->setSelectMode(kPetListSelectSingle);
    grid->setTouchCallback(
        this, engine::selector<engine::ObjectSelector>(&ZyEvolvePet::listSelectedPetCallback));
    addChild(grid, 0, kGridTag);
    setPetGrid(grid);
    return true;
}

void ZyEvolvePet::listSelectedPetCallback(engine::Object* /*grid*/) {
    ZyCardData* card = getPetGrid()->getSinglePetData();
    ZyNavigationController* controller = getNavigationController();
    if (!card || !controller) return;
    if (card->getPetType() == 5) {
        if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(card, false))
            controller->addChild(detail, zygrowth::kDetailZOrder);
        return;
    }
    ZyEvolveData* entry =
        ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo(card->getPetConfId());
    if (entry && entry->hasResult()) getMaterialDataSuccessCallback(card->getPetConfId());
}

void ZyEvolvePet::getMaterialDataSuccessCallback(int confId) {
    ZyCardData* card = getPetGrid()->getSinglePetData();
    ZyNavigationController* controller = getNavigationController();
    if (!card || !controller) return;
    ZyEvolutionDetail* detail = ZyEvolutionDetail::create();
    if (!detail) return;
    detail->setCurrentPetData(card);
    ZyEvolveData* entry = ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo(confId);
    if (entry && entry->hasResult() && entry->getResultCard()) detail->setEvolveData(entry);
    detail->setEvolvePetList(this);
    if (m_activityList && m_activityCell) detail->setActivityOrigin(m_activityList, m_activityCell);
    controller->pushLayer(detail, kZyAnimationHorizontal, zygrowth::kPushZOrder);
}

void ZyEvolvePet::sortDataPopLayer(engine::Object* /*sender*/) {
    if (getChildByTag(zypetSortPop::kPopupTag)) return;
    zypetSortPop* pop = zypetSortPop::create(getPetGrid());
    if (!pop) return;
    pop->setContentSize(engine::Size(640, 960));
    pop->setPosition(engine::Point());
    addChild(pop, zypetSortPop::kPopupZOrder, zypetSortPop::kPopupTag);
    pop->setSortButtons();
}

void ZyEvolvePet::onEnter() {
    ZyPetList::onEnter();
    if (ZyNavigationController* controller = getNavigationController()) {
        if (ZyBottomBorder* bar = controller->getBottomBorder()) {
            bar->setFuncButtonCallBack(
                this, engine::selector<engine::ObjectSelector>(&ZyEvolvePet::sortDataPopLayer),
                nullptr);
            bar->setFuncButtonTitle(zygrowth::disStr(kSortCaption));
            bar->setFuncButtonTitleVisible(true);
        }
    }
    setNavigationTitle(zygrowth::disStr(kTitle));
    ZyDataManager::sharedInstance()->setClientNoticeData(zygrowth::disStr(kNotice));
}

void ZyEvolvePet::onExit() {
    if (ZyNavigationController* controller = getNavigationController()) {
        if (ZyBottomBorder* bar = controller->getBottomBorder()) {
            bar->setFuncButtonCallBack(nullptr, nullptr, nullptr);
            bar->setFuncButtonTitle("");
            bar->setFuncButtonTitleVisible(false);
        }
    }
    ZyPetList::onExit();
}

void ZyEvolvePet::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

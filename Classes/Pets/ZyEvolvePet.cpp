// The evolution target picker.
#include "Pets/ZyEvolvePet.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyNavigationController.h"
#include "Pets/ZyEvolutionDetail.h"
#include "Pets/ZyEvolveMaterialsHelper.h"

namespace {
const int kTitleText = 145;
const int kNoticeText = 819;
const int kMaterialPetType = 5;
}  // namespace

ZyEvolvePet* ZyEvolvePet::create() {
    auto* picker = new ZyEvolvePet();
    return engine::finishCreate(picker, picker->init());
}

bool ZyEvolvePet::init() {
    // The order matters: the grid is made only once the base layer is initialised, and m_grid is
    // used only after makeGrid succeeds.
    if (!ZyLayer::init() || !makeGrid(kPetListEvolveTarget, kGridX, kGridTag)) return false;
    m_grid->setTouchCallback(
        this, engine::selector<engine::ObjectSelector>(&ZyEvolvePet::listSelectedPetCallback));
    return true;
}

void ZyEvolvePet::listSelectedPetCallback(engine::Object* /*grid*/) {
    // This reference keeps the picker alive until the callback returns, even if opening the detail
    // releases it elsewhere.
    engine::RefPtr<ZyEvolvePet> keep(this);
    ZyCardData* card = chosenCard();
    if (!card) return;
    // Cards of this type go straight to the detail without an evolution entry being looked up.
    if (card->getPetType() == kMaterialPetType) {
        openDetail(card, false);
        return;
    }
    ZyEvolveData* entry =
        ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo(card->getPetConfId());
    // The entry comes from the helper's loaded map, not from the file, so a tap does nothing until
    // that map has been filled or when the entry has no result.
    if (entry && entry->hasResult()) getMaterialDataSuccessCallback(card->getPetConfId());
}

void ZyEvolvePet::prepareEvolution(ZyEvolutionDetail* detail) {
    // Without an origin the detail keeps whatever it already had.
    if (m_origin) detail->setActivityOrigin(m_origin);
}

void ZyEvolvePet::onEnter() {
    // Not the pet list's entry: no sale, tutorial or tip here.
    ZyLayer::onEnter();
    // Reloading on every entry lets the grid pick up cards changed while another screen was
    // showing.
    m_grid->reloadPetsList();
    bindSortButton();
    setNavigationTitle(CGameData::sharedInstance()->GetDisStr(kTitleText));
    ZyDataManager::sharedInstance()->setClientNoticeData(
        CGameData::sharedInstance()->GetDisStr(kNoticeText));
}

void ZyEvolvePet::onExit() {
    // Undoes the binding made in onEnter, before the base layer leaves.
    clearSortButton();
    ZyLayer::onExit();
}

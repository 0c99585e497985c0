// The reinforcement target picker.
#include "Pets/ZyReinforcePet.h"

#include "Global/Data/CGameData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Pets/ZyReinforcePetDetail.h"

namespace {
const int kTitleText = 166;
const int kNoticeText = 818;
}  // namespace

ZyReinforcePet* ZyReinforcePet::create() {
    auto* picker = new ZyReinforcePet();
    return engine::finishCreate(picker, picker->init());
}

bool ZyReinforcePet::init() {
    if (!ZyLayer::init() || !makeGrid(kPetListReinforceTarget, kGridX, kGridTag)) return false;
    m_grid->setTouchCallback(
        this, engine::selector<engine::ObjectSelector>(&ZyReinforcePet::listSelectedPetCallback));
    return true;
}

void ZyReinforcePet::listSelectedPetCallback(engine::Object* /*grid*/) {
    engine::RefPtr<ZyReinforcePet> keep(this);
    ZyCardData* card = chosenCard();
    if (!card || isAtHandBookMaximum(card)) return;
    ZyReinforcePetDetail* detail = ZyReinforcePetDetail::create();
    if (!detail) return;
    detail->setCurrentPetData(card);
    detail->setReinforcePetList(this);
    pushScreen(detail);
}

void ZyReinforcePet::onEnter() {
    // Not the pet list's entry: no sale, tutorial or tip here.
    ZyLayer::onEnter();
    m_grid->reloadPetsList();
    setNavigationTitle(CGameData::sharedInstance()->GetDisStr(kTitleText));
    ZyDataManager::sharedInstance()->setClientNoticeData(
        CGameData::sharedInstance()->GetDisStr(kNoticeText));
}

void ZyReinforcePet::onExit() { ZyLayer::onExit(); }

void ZyReinforcePet::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

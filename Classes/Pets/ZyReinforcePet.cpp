// The reinforcement target picker.
#include "Pets/ZyReinforcePet.h"

#include "Global/Data/ZyCardData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyGrowthParts.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyReinforcePetDetail.h"

ZyReinforcePet* ZyReinforcePet::create() {
    auto* picker = new ZyReinforcePet();
    return engine::finishCreate(picker, picker->init());
}

bool ZyReinforcePet::init() {
    if (!ZyPetList::init()) return false;
    ZyAllPetList* grid =
        ZyAllPetList::create(kPetListReinforceTarget, zygrowth::windowSize().height - 520);
    if (!grid) return false;
    grid->setPosition(ZyGetScreenPoint(35, 240, kZyAlignmentBottomLeft));
    grid->setTouchCallback(
        this, engine::selector<engine::ObjectSelector>(&ZyReinforcePet::listSelectedPetCallback));
    addChild(grid, 0, kGridTag);
    setPetGrid(grid);
    return true;
}

bool ZyReinforcePet::canBeReinforced(const ZyCardData* card) {
    if (!card) return false;
    if (card->getPetType() != 5 && card->getPetType() != 6) return true;
    const Json::Value* entry =
        ZyPetHandBookHelper::sharedInstance()->getPetHandBook(card->getPetConfId());
    if (!entry) return true;
    std::stringstream ss;
    return card->getPetLevel() != convertValueToInt(ss, jsonMember(*entry, "pet_max_lev"));
}

void ZyReinforcePet::listSelectedPetCallback(engine::Object* /*grid*/) {
    ZyCardData* card = getPetGrid()->getSinglePetData();
    ZyNavigationController* controller = getNavigationController();
    if (!card || !controller || !canBeReinforced(card)) return;
    ZyReinforcePetDetail* detail = ZyReinforcePetDetail::create();
    if (!detail) return;
    detail->setCurrentPetData(card);
    detail->setReinforcePetList(this);
    controller->pushLayer(detail, kZyAnimationHorizontal, zygrowth::kPushZOrder);
}

void ZyReinforcePet::onEnter() {
    ZyPetList::onEnter();
    setNavigationTitle(zygrowth::disStr(kTitle));
    ZyDataManager::sharedInstance()->setClientNoticeData(zygrowth::disStr(kNotice));
}

void ZyReinforcePet::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

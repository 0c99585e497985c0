// The evolution screen.
#include "Pets/ZyEvolutionDetail.h"

#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyOpenTutorialTip.h"
#include "Pets/ZyEvolutionNode.h"
#include "Pets/ZyGrowthParts.h"

namespace {
// Text number and tip id handed to ZyOpenTutorialTip when the screen is entered with the player's
// evolve tip flag set.
const int kTipText = 296;
const int kTipId = 3;
}  // namespace

ZyEvolutionDetail* ZyEvolutionDetail::create() {
    auto* detail = new ZyEvolutionDetail();
    return engine::finishCreate(detail, detail->init());
}

// The form is the screen's whole content. The setters and getters below use m_form without a
// check, so they need an init that returned true; a form that cannot be made fails init here.
bool ZyEvolutionDetail::init() {
    if (!ZyLayer::init()) return false;
    m_form = ZyEvolutionNode::create(kZyEvolutionScreen);
    if (!m_form) return false;
    // The form reaches the navigation controller through its owner. Without one its head taps open
    // nothing and the evolution effect is skipped.
    m_form->setOwner(this);
    addChild(m_form);
    return true;
}

// Goes before setEvolveData: the form clears the evolved column when a record arrives while no
// card is set.
void ZyEvolutionDetail::setCurrentPetData(ZyCardData* card) { m_form->setCurrentPetData(card); }

void ZyEvolutionDetail::setEvolveData(ZyEvolveData* record) { m_form->setEvolveData(record); }

void ZyEvolutionDetail::setEvolvePetList(ZyEvolvePet* picker) { m_form->setEvolvePetList(picker); }

void ZyEvolutionDetail::setEvolvePetList(ZyPetList* list) { m_form->setEvolvePetList(list); }

void ZyEvolutionDetail::setEvolvePetList(ZyReinforcePetOblation* picker) {
    m_form->setEvolvePetList(picker);
}

void ZyEvolutionDetail::setActivityOrigin(ZyEvolveActivityOrigin* origin) {
    m_form->setActivityOrigin(origin);
}

ZyCardData* ZyEvolutionDetail::getCurrentPetData() const { return m_form->getCurrentPetData(); }

ZyEvolveData* ZyEvolutionDetail::getEvolveData() const { return m_form->getEvolveData(); }

ZyPetList* ZyEvolutionDetail::getEvolvePetList() const { return m_form->getEvolvePetList(); }

ZyEvolveActivityOrigin* ZyEvolutionDetail::getActivityOrigin() const {
    return m_form->getActivityOrigin();
}

// The warnings start here and not in the setters because they compare the card with its record.
// The form leaves them alone while either is missing, so both are set before the screen enters.
void ZyEvolutionDetail::onEnter() {
    ZyLayer::onEnter();
    setNavigationTitle(zygrowth::disStr(kTitle));
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setClientNoticeData(zygrowth::disStr(kNotice));
    m_form->showWarnings(true);
    ZyPlayerData* player = data->getPlayerData();
    if (player && player->getFreshmanToEvolve()) {
        if (ZyOpenTutorialTip* tip = ZyOpenTutorialTip::create(zygrowth::disStr(kTipText), kTipId))
            SceneManager::sharedInstance()->addSubLayer(tip, zygrowth::kTipZOrder, -1);
        // Cleared even when the tip could not be created, so a failed tip is not tried again on
        // the next entry.
        player->setFreshmanToEvolve(false);
    }
}

void ZyEvolutionDetail::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

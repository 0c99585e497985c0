// What the answer of a pull does.
#include "TreasureBox/ZyTreasurePull.h"

#include <algorithm>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZySummonPetEffect.h"
#include "Store/ZyStore.h"
#include "TreasureBox/ZyTreasureBoxList.h"

namespace zytreasure {

namespace {
const int kTenPulls = 10;

// Where the pull plays: the screen's navigation controller, else the screen itself.
ZyLayer* stageOf(ZyLayer* screen) {
    if (!screen) return nullptr;
    if (ZyNavigationController* controller = screen->getNavigationController()) return controller;
    return screen;
}

// Null for a null bundle, an index past the end or an entry that is not a card, so callers need
// only one test.
ZyCardData* cardAt(const ZyTreasureData* bundle, unsigned i) {
    return bundle && i < bundle->getPets()->count()
               ? dynamic_cast<ZyCardData*>(bundle->getPets()->objectAtIndex(i))
               : nullptr;
}

// Never below nothing, whatever the balance was.
int less(int balance, long long price) {
    // The wider type keeps the subtraction from overflowing: a balance of 150 and a price of 200
    // give -50, which becomes 0.
    return static_cast<int>(std::max<long long>(0, balance - price));
}
}  // namespace

bool openTreasureBoxSuccess(ZyLayer* screen, ZyTreasureData* bundle,
                            const ZyTreasureBoxListCellData* box, bool& tenPull,
                            engine::Object* target, engine::ObjectSelector summonEnd) {
    ZyLayer* stage = stageOf(screen);
    // Done before the early returns, so that an answer without a bundle or cards does not leave
    // the wait on the screen.
    if (stage) stage->hideNetWorkLoading();
    if (!bundle) return false;
    // Keeps the bundle alive to the end of this function, even if a call below drops the caller's
    // reference.
    engine::RefPtr<ZyTreasureData> held = bundle;
    engine::Array* cards = bundle->getPets();
    if (!ZY_ASSERT(cards->count() > 0)) return false;

    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    // One notice for the cards and the price.
    ZyPlayerNoticeHold hold(player);
    // The bag takes the cards up to the first missing one, sorted once.
    engine::RefPtr<engine::Array> drawn = engine::Array::create();
    // The count of drawn is also the next index to look at. Of a card, a gap and another card only
    // the first is taken, and the bag, the handbook and the summon all work from that part.
    while (drawn->count() < cards->count() && cardAt(bundle, drawn->count()))
        drawn->addObject(cardAt(bundle, drawn->count()));
    if (player && drawn->count()) player->addNewPets(drawn);

    if (bundle->getTimes() == 1)
        tenPull = false;
    else if (bundle->getTimes() > 1)
        tenPull = true;

    if (player && box && bundle->getCardDropIndex() != kNotPaidDropIndex) {
        // Relies on tenPull as set just above, so the price must come after it: a box at 200 costs
        // 2000 for ten pulls. Widening first keeps the product from overflowing an int.
        const long long price = static_cast<long long>(box->getPrice()) * (tenPull ? kTenPulls : 1);
        // Every pay type other than help points is charged in magic stones, the activity box
        // included.
        if (box->getPayType() == kZyTreasureBoxPayHelpPoint)
            player->setRoleHelpPoint(less(player->getRoleHelpPoint(), price));
        else if (price != 0)
            player->setRoleMStone(less(player->getRoleMStone(), price));
    }

    ZyPetHandBookHelper::sharedInstance()->updatePetIsGeted(drawn);

    // The summon takes its level from the last card drawn, or 1 when the very first entry was no
    // card.
    ZyCardData* last = drawn->count() ? cardAt(bundle, drawn->count() - 1) : nullptr;
    ZySummonPetEffect* effect =
        ZySummonPetEffect::create(last ? last->getPetStartLev() : 1, tenPull);
    // Without a stage or an effect nothing plays, but the cards and the price are already booked
    // and the result is still true.
    if (effect && stage) {
        effect->setEndAction(target, summonEnd, bundle);
        stage->addChild(effect, kSummonZOrder);
    }
    SceneManager* scenes = SceneManager::sharedInstance();
    scenes->updateAllHeadInfo();
    // Type 1 is the one ZyTreasureBox answers by recounting its badge, so this has to follow the
    // change of the help points.
    scenes->updateNotifications(1);
    return true;
}

void showSummonedCard(ZyLayer* screen, ZyTreasureData* bundle, engine::Object* target,
                      engine::ObjectSelector dismissed) {
    ZyCardData* first = cardAt(bundle, 0);
    if (!ZY_ASSERT(first)) return;
    ZyLayer* stage = stageOf(screen);
    // Without a stage the detail is left out, while the bag check below still runs.
    if (ZyPetInfoDetail* detail = stage ? ZyPetInfoDetail::create(first, false) : nullptr) {
        detail->showRareRarity(first->getPetStartLev());
        detail->setTouchEventCallback(target, dismissed, nullptr);
        stage->addChild(detail, kDetailZOrder);
    }
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    // A bag filled exactly to its limit is no reason for the pop-up: with a limit of 50 it comes
    // at 51 cards.
    if (player && static_cast<int>(player->getPetsBag()->count()) > player->getRoleBagMax())
        ZyStore::showPetFullPopMenu();
}

}  // namespace zytreasure

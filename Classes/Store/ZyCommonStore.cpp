// The common store.
#include "Store/ZyCommonStore.h"

#include <algorithm>

#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLayer.h"
#include "Store/ZyStore.h"
#include "Store/ZyStoreParts.h"

using zystore::disStr;

namespace {
// Routes a tapped product of the common store: four fixed product ids open service pop-ups, and
// any other id opens the card detail. The big-power boost is carried through here, from the
// confirmation text over the stone check and the request to the closing alert. Its waiting display
// sits on the running layer, which is looked up again when the answer comes, so both steps allow
// for there being none.
ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
ZyLayer* runningScreen() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
}  // namespace

ZyCommonStore::ZyCommonStore()
    : ZyProductStore({37, 806, ZyDataManager::kEventCommonStore,
                      &ZyDataManager::requestGetCommonStore, &ZyDataManager::getCommonStoreList,
                      0}) {}

ZyCommonStore* ZyCommonStore::create() {
    auto* store = new ZyCommonStore();
    return engine::finishCreate(store, store->init());
}

void ZyCommonStore::openProduct(ZyMaterialData* product) {
    switch (product->getProductId()) {
    case kBigPower:
        ZyBattleMenuLayer::showConfirm(
            bigPowerText(), 30, this,
            engine::selector<engine::ObjectSelector>(&ZyCommonStore::bigPowerConfirmed), nullptr,
            nullptr, nullptr, nullptr, true, 0, 1);
        break;
    // At the bag maximum the offer itself says the bag grows no more.
    case kBagExtension: ZyStore::showExpandPackagePopMenu(); break;
    case kStaminaRefill: ZyStore::showRecoverPowerPopMenu(); break;
    case kFriendExtension: ZyStore::showExpandMaxFriendNumPopMenu(); break;
    default: openBuyPetDetail(product); break;
    }
}

std::string ZyCommonStore::bigPowerText() {
    ZyDataManager* d = data();
    const std::string offer = ZyFormatDisStr(552, d->getBigPowerMStone(), d->getBigPowerIncrease(),
                                             d->getBigPowerDuration(), d->getBigPowerMStone());
    const int free = d->getMonthCardFreeBigPowerTimes();
    ZyPlayerData* player = d->getPlayerData();
    // The counter is taken off the free allowance: 3 free boosts with a counter of 1 show 2 left,
    // and a counter of 4 shows 0 instead of -1. Without a player or a month card, the other text
    // gives the allowance alone.
    if (player && player->hasMonthCard())
        return ZyFormatDisStr(612, offer, free,
                              std::max(0, free - player->getMonthCardBigPowerFree()));
    return ZyFormatDisStr(613, offer, free);
}

void ZyCommonStore::bigPowerConfirmed(engine::Object* /*dialog*/) {
    ZyDataManager* d = data();
    ZyPlayerData* player = d->getPlayerData();
    if (!player) return;
    // The stones are tested when the player confirms, not when the offer opens, so the current
    // number counts. Holding exactly the price is enough.
    if (player->getRoleMStone() < d->getBigPowerMStone()) {
        ZyBattleMenuLayer::showAlert(disStr(510), 30);
        return;
    }
    // Registered ahead of the request, so that the answer finds bigPowerBought waiting.
    d->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyCommonStore::bigPowerBought),
        ZyDataManager::kEventBuyBigPower);
    d->requestBuyBigPower();
    if (ZyLayer* screen = runningScreen()) screen->showNetWorkLoading();
}

void ZyCommonStore::bigPowerBought(engine::Object* /*answer*/) {
    // The display comes down before the alert goes up, so the player is not left waiting behind
    // it.
    if (ZyLayer* screen = runningScreen()) screen->hideNetWorkLoading();
    ZyBattleMenuLayer::showAlert(disStr(554), 30);
}

// The store pop-ups (stand-in).
#include "Store/ZyStore.h"

#include "Global/Manager/ZyDataManager.h"

void ZyStore::showBuyMstoneRewardMenu(ZyTreasureData* bundle) {
    opened().push_back("showBuyMstoneRewardMenu()");
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    if (bundle && player) player->addNewPets(bundle->getPets());
}

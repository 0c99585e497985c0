// The store pop-ups called from everywhere (stand-in: what was opened, with its bundle).
#pragma once

#include <string>
#include <vector>

#include "Global/Data/ZyRewardData.h"
#include "engine/base/Object.h"

// FIXME: replaced by the store pop-ups of the shops (lack of stones, the reward list with its
// confirm running ZyDataManager::callback_repeatPreOrderEvent, the purchase-reward menu with its
// summon animation, the stamina-refill offer, the full-bag and the stamina-maximum notices, the
// friend request's notice). The stand-in counts the refill offers, records each other opening as
// "name(title)" and keeps the last bundle; the purchase-reward menu adds the bundle's cards to the
// player as the real one does.
class ZyStore {
public:
    // The stamina-refill offer, counted.
    static void showRecoverPowerPopMenu() { ++sm_recoverPowerPopMenus; }
    static int getRecoverPowerPopMenuCount() { return sm_recoverPowerPopMenus; }
    static void showMstoneLack() { opened().push_back("showMstoneLack()"); }
    static void showPetFullPopMenu() { opened().push_back("showPetFullPopMenu()"); }
    static void showRoleMaxPowerLack() { opened().push_back("showRoleMaxPowerLack()"); }
    static void showTreasureDataAttach(ZyTreasureData* bundle, const std::string& title) {
        lastBundle() = bundle;
        opened().push_back("showTreasureDataAttach(" + title + ")");
    }
    static void showBuyMstoneRewardMenu(ZyTreasureData* bundle);
    // The notice that a friend request went out.
    static void showAddFriendSuccess() { opened().push_back("showAddFriendSuccess()"); }

    static std::vector<std::string>& opened() {
        static std::vector<std::string> calls;
        return calls;
    }
    static engine::RefPtr<ZyTreasureData>& lastBundle() {
        static engine::RefPtr<ZyTreasureData> bundle;
        return bundle;
    }

private:
    static inline int sm_recoverPowerPopMenus = 0;
};

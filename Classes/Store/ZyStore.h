// The store pop-ups the whole program opens: the priced offers (stamina, bag, friend limit), the
// lacks (maximum stamina, magic stones, bag room), the friend-request notice, and the reward
// list that closes every purchase with its summon of the reward's cards.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"

class ZyBattleMenuLayer;
class ZyTreasureData;

// Only the static operations are used; each builds one modal dialog on the running screen.
class ZyStore : public ZyLayer {
public:
    static constexpr int kDialogZOrder = 20;
    static constexpr int kSummonZOrder = 100;

    // The priced offers; the confirm runs the data manager's action with the dialog. At full
    // stamina the refill shows only a notice; at the configured bag maximum the bag offers none.
    static void showRecoverPowerPopMenu();
    static void showExpandPackagePopMenu();
    static void showExpandMaxFriendNumPopMenu();
    // The lacks: confirm goes to the home screen, to the magic-stone shop.
    static void showRoleMaxPowerLack();
    static void showMstoneLack();
    // A full bag: three ways to make room, each a go-to screen.
    static void showPetFullPopMenu();
    static void showAddFriendSuccess();
    // The reward list: amounts, cards (unless a summon of them is pending), souls, and a button
    // that runs the data manager's pending pre-order action once.
    static void showTreasureDataAttach(ZyTreasureData* reward, const std::string& title);
    // The reward's cards into the bag, then their summon.
    static void showBuyMstoneRewardMenu(ZyTreasureData* reward);

    // Where the amounts row puts entry `n` of `count` shown (the friend points' label sits 14
    // further right): -260, -90, +80 for three, else -78 x count, then 170 apart.
    static float amountStart(int n, int count);

protected:
    ZyStore() = default;

private:
    // One of the three priced offers.
    struct Offer;
    static void showOffer(const Offer& offer);
    // The dialog on the running screen, more urgent than anything there; dropped without one.
    static void show(ZyBattleMenuLayer* dialog);
};

// The common store: the card products of its list and four service goods, the big-power boost,
// the bag extension, the stamina refill and the friend-limit extension.
#pragma once

#include "Store/ZyMaterialStore.h"

class ZyCommonStore : public ZyProductStore {
public:
    enum ServiceGoods : int {
        kBigPower = 20001,
        kBagExtension = 20002,
        kStaminaRefill = 20003,
        kFriendExtension = 20004,
    };

    static ZyCommonStore* create();

    // The big-power boost's confirmation text: the offer, with the month card's free boosts left
    // today when one runs.
    static std::string bigPowerText();
    // The boost's confirm: an alert when stones lack, else the purchase.
    void bigPowerConfirmed(engine::Object* dialog);
    void bigPowerBought(engine::Object* answer);

protected:
    ZyCommonStore();
    void openProduct(ZyMaterialData* product) override;
};

// The store pop-ups called from everywhere (stand-in).
#pragma once

// FIXME: replaced by the store pop-ups of the stores; until they land the stamina-refill offer
// is only counted, so that the callers' paths can be checked.
class ZyStore {
public:
    static void showRecoverPowerPopMenu() { ++sm_recoverPowerPopMenus; }
    static int getRecoverPowerPopMenuCount() { return sm_recoverPowerPopMenus; }

private:
    static inline int sm_recoverPowerPopMenus = 0;
};

// The reinforcement target picker: the pets that can be reinforced, one of which opens the
// reinforcement screen.
#pragma once

#include "Pets/ZyPetList.h"

class ZyCardData;

class ZyReinforcePet : public ZyPetList {
public:
    static constexpr int kGridTag = 11;
    static constexpr int kTitle = 166;
    static constexpr int kNotice = 818;

    static ZyReinforcePet* create();
    bool init() override;

    ZyAllPetList* getPetList() const { return getPetGrid(); }
    // A pet of type 5 or 6 at its handbook's top level cannot be reinforced.
    static bool canBeReinforced(const ZyCardData* card);
    void listSelectedPetCallback(engine::Object* grid);

    void onEnter() override;
    void popOperationInRootLayerNotify() override;

protected:
    ZyReinforcePet() = default;
};

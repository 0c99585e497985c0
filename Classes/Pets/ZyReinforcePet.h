// The reinforcement target picker: the bag in the pet grid of reinforcement targets; a pick opens
// the reinforcement screen for the card.
#pragma once

#include "Pets/ZyPetList.h"

class ZyReinforcePet : public ZyPetList {
public:
    static constexpr int kGridTag = 11;
    static constexpr float kGridX = 35;

    static ZyReinforcePet* create();
    // The grid alone.
    bool init() override;
    ZyAllPetList* getPetList() const { return m_grid; }

    // The reinforcement screen for the chosen card, unless it grows no more.
    void listSelectedPetCallback(engine::Object* grid);

    void onEnter() override;
    void onExit() override;
    // Back on the last screen of its root goes home.
    void popOperationInRootLayerNotify() override;

protected:
    ZyReinforcePet() = default;
};

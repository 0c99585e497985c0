// The evolution target picker: the bag in the pet grid of evolution targets with the sort
// pop-up; a pick opens the evolution screen for the card, or a material's detail.
#pragma once

#include "Pets/ZyPetList.h"

// The activity row an evolution picker was opened from: told when an evolution started from the
// picker succeeded, so that the row turns into a prize to claim.
class ZyEvolveActivityOrigin {
public:
    virtual void evolutionSucceeded() = 0;

protected:
    virtual ~ZyEvolveActivityOrigin() = default;
};

class ZyEvolvePet : public ZyPetList {
public:
    static constexpr int kGridTag = 88;
    static constexpr float kGridX = 35;

    static ZyEvolvePet* create();
    // The grid alone.
    bool init() override;
    ZyAllPetList* getPetList() const { return m_grid; }

    // Set by the activity that opens the picker; not held. None otherwise.
    void setActivityOrigin(ZyEvolveActivityOrigin* origin) { m_origin = origin; }
    ZyEvolveActivityOrigin* getActivityOrigin() const { return m_origin; }

    // A material's detail, or the evolution screen for a card that evolves.
    void listSelectedPetCallback(engine::Object* grid);

    void onEnter() override;
    void onExit() override;

protected:
    ZyEvolvePet() = default;
    // The evolution screen is told of the activity origin.
    void prepareEvolution(ZyEvolutionDetail* detail) override;

private:
    ZyEvolveActivityOrigin* m_origin = nullptr;
};

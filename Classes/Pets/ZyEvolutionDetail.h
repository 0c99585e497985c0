// The evolution screen: a card at its top level turned into the next form of its line by the
// materials of its evolution entry and coins.
#pragma once

#include "Global/UI/ZyLayer.h"

class ZyCardData;
class ZyEvolveActivityOrigin;
class ZyEvolutionNode;
class ZyEvolvePet;
class ZyEvolveData;
class ZyPetList;
class ZyReinforcePetOblation;

class ZyEvolutionDetail : public ZyLayer {
public:
    static constexpr int kTitle = 137;
    static constexpr int kNotice = 822;

    static ZyEvolutionDetail* create();
    bool init() override;

    // Holds the card and shows it as it is now.
    void setCurrentPetData(ZyCardData* card);
    // Holds the card's evolution entry and shows what it becomes, its materials and price.
    void setEvolveData(ZyEvolveData* record);
    // The screens whose grids are reloaded after an evolution; held.
    void setEvolvePetList(ZyEvolvePet* picker);
    void setEvolvePetList(ZyPetList* list);
    void setEvolvePetList(ZyReinforcePetOblation* picker);
    // The activity row of an evolution task the picker came from, told once the evolution
    // succeeded (it turns into a prize to claim); not held.
    void setActivityOrigin(ZyEvolveActivityOrigin* origin);

    ZyCardData* getCurrentPetData() const;
    ZyEvolveData* getEvolveData() const;
    ZyPetList* getEvolvePetList() const;
    ZyEvolveActivityOrigin* getActivityOrigin() const;

    ZyEvolutionNode* getEvolutionForm() const { return m_form; }

    void onEnter() override;
    void popOperationInRootLayerNotify() override;

protected:
    ZyEvolutionDetail() = default;

private:
    ZyEvolutionNode* m_form = nullptr;
};

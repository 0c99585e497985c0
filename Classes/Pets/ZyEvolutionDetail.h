// The evolution screen of one card (stand-in: the card, its evolution entry and where it came
// from).
#pragma once

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyEvolveData.h"
#include "Global/UI/ZyLayer.h"
#include "Pets/ZyEvolvePet.h"

class ZyPetList;

// FIXME: replaced by the evolution screen, which checks the materials and the price, evolves the
// card and tells the activity it came from.
class ZyEvolutionDetail : public ZyLayer {
public:
    static ZyEvolutionDetail* create() {
        auto* layer = new ZyEvolutionDetail();
        return engine::finishCreate(layer, layer->init());
    }
    void setCurrentPetData(ZyCardData* card) { m_card = card; }
    ZyCardData* getCurrentPetData() const { return m_card; }
    void setEvolveData(ZyEvolveData* entry) { m_entry = entry; }
    ZyEvolveData* getEvolveData() const { return m_entry; }
    // Not held: the list stays beneath on the navigation controller.
    void setEvolvePetList(ZyPetList* list) { m_list = list; }
    ZyPetList* getEvolvePetList() const { return m_list; }
    // The activity row the picker was opened from; none otherwise.
    void setActivityOrigin(ZyEvolveActivityOrigin* origin) { m_origin = origin; }
    ZyEvolveActivityOrigin* getActivityOrigin() const { return m_origin; }

protected:
    ZyEvolutionDetail() = default;

private:
    engine::RefPtr<ZyCardData> m_card;
    engine::RefPtr<ZyEvolveData> m_entry;
    ZyPetList* m_list = nullptr;
    ZyEvolveActivityOrigin* m_origin = nullptr;
};

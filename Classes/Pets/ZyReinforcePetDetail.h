// The reinforcement screen of one card (stand-in: the card and the list it was opened from).
#pragma once

#include "Global/Data/ZyCardData.h"
#include "Global/UI/ZyLayer.h"

class ZyPetList;

// FIXME: replaced by the reinforcement screen with its material picker, which grows the card and
// reloads the list's grid afterwards.
class ZyReinforcePetDetail : public ZyLayer {
public:
    static ZyReinforcePetDetail* create() {
        auto* layer = new ZyReinforcePetDetail();
        return engine::finishCreate(layer, layer->init());
    }
    void setCurrentPetData(ZyCardData* card) { m_card = card; }
    ZyCardData* getCurrentPetData() const { return m_card; }
    // Not held: the list stays beneath on the navigation controller.
    void setReinforcePetList(ZyPetList* list) { m_list = list; }
    ZyPetList* getReinforcePetList() const { return m_list; }

protected:
    ZyReinforcePetDetail() = default;

private:
    engine::RefPtr<ZyCardData> m_card;
    ZyPetList* m_list = nullptr;
};

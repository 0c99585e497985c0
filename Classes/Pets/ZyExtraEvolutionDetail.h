// The extra-evolution pages of one card (stand-in: the card and the list it was opened from).
#pragma once

#include "Global/Data/ZyCardData.h"
#include "Global/UI/ZyLayer.h"

class ZyPetList;

// FIXME: replaced by the extra-evolution screen, one evolution page per target of the card's
// handbook evolution list, or the page that turns an extra-evolution result back.
class ZyExtraEvolutionDetail : public ZyLayer {
public:
    static ZyExtraEvolutionDetail* create(ZyCardData* card) {
        auto* layer = new ZyExtraEvolutionDetail();
        const bool ok = card && layer->init();
        if (ok) layer->m_card = card;
        return engine::finishCreate(layer, ok);
    }
    ZyCardData* getCard() const { return m_card; }
    // Not held: the list stays beneath on the navigation controller.
    void setEvolvePetList(ZyPetList* list) { m_list = list; }
    ZyPetList* getEvolvePetList() const { return m_list; }

protected:
    ZyExtraEvolutionDetail() = default;

private:
    engine::RefPtr<ZyCardData> m_card;
    ZyPetList* m_list = nullptr;
};

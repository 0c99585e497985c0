// The card detail layer (stand-in: its card and rarity banner).
#pragma once

#include "Global/Data/ZyCardData.h"
#include "engine/scene/Layer.h"

// FIXME: replaced by the pet and equipment detail layer of the pet screens.
class ZyPetInfoDetail : public engine::Layer {
public:
    static ZyPetInfoDetail* create(ZyCardData* card, int mode) {
        auto* detail = new ZyPetInfoDetail();
        detail->m_card = card;
        detail->m_mode = mode;
        return engine::finishCreate(detail, detail->init());
    }
    // Adds the rarity banner of that many stars.
    void showRareRarity(int stars) { m_rarity = stars; }
    ZyCardData* getCard() const { return m_card; }
    int getRarity() const { return m_rarity; }
    int getMode() const { return m_mode; }

protected:
    ZyPetInfoDetail() = default;

private:
    engine::RefPtr<ZyCardData> m_card;
    int m_mode = 0;
    int m_rarity = 0;
};

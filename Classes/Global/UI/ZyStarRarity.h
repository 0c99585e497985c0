// A row of rarity stars: filled ones for the pet's rarity, empty ones up to its top evolution.
#pragma once

#include "Global/UI/ZyNode.h"

enum ZyStarType : int {
    kZyStarTypeSmall = 1,
    kZyStarTypeNormal = 2,
};

class ZyStarRarity : public ZyNode {
public:
    // Empty; the type is kept with the node (the drawing does not depend on it).
    static ZyStarRarity* create(ZyStarType type = kZyStarTypeNormal);

    // Rebuilds the row: as many places as the top evolution's rarity (one more while that form can
    // still evolve), or only the filled stars when the pet has no evolution data.
    void setRarity(int confId, int filled);

    ZyStarType getStarType() const { return m_type; }
    int getFilledCount() const { return m_filled; }
    int getPlaceCount() const { return m_places; }

protected:
    ZyStarRarity() = default;

private:
    ZyStarType m_type = kZyStarTypeNormal;
    int m_filled = 0;
    int m_places = 0;
};

// A grid of equal tiles laid out in rows of a fixed width: the dropped pets of the result screen
// and of the battle's reward dialogs.
#pragma once

#include "Global/UI/ZyNode.h"
#include "engine/base/Object.h"

namespace engine {
class Array;
}  // namespace engine
class ZySprite;

// The base of tiles of one size.
class ZyAutoTiled : public ZyNode {
public:
    static ZyAutoTiled* create();

protected:
    ZyAutoTiled() = default;
};

// A pet head over its rarity frame.
class ZyBattleClearAutoTiled : public ZyAutoTiled {
public:
    static ZyBattleClearAutoTiled* create();
    bool init() override;

    // The pet's head, elements and plus mark, as the pet head cells draw them.
    void setupPethead(int looks, int element, int subElement, int plus);
    // The egg of a rarity, with the plus mark when the plus sum is 1 or more.
    void setupPethead(int rarity, int plus);
    // The rarity frame of the rarity, when the frame exists.
    void setupPetRarity(int rarity);

    ZySprite* getHeadSprite() const { return m_head; }
    ZySprite* getRaritySprite() const { return m_rarity; }

protected:
    ZyBattleClearAutoTiled() = default;

private:
    ZySprite* m_head = nullptr;    // a child
    ZySprite* m_rarity = nullptr;  // a child
};

class ZyTiledView : public ZyNode {
public:
    // The gap of a last row that has no full row above it.
    static constexpr float kLoneRowGap = 10;

    static ZyTiledView* create();
    ~ZyTiledView() override;
    // Makes the tile list; the width is the row width the layout uses.
    bool initSelfWithContentSize(const engine::Size& size);

    void addTile(ZyAutoTiled* tile);
    // Full rows from the top, then the rest centred in a last row at the bottom; the height
    // grows to hold them. Tiles take the first tile's size (times its scale). A tile wider than
    // the view gets a row of its own; tiles without width share one row.
    void placeTile();
    engine::Array* getTiles() const { return m_tiles; }

protected:
    ZyTiledView() = default;

private:
    engine::Array* m_tiles = nullptr;  // retained
};

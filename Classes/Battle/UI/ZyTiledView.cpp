// Tiles of dropped pets and the grid that lays them out.
#include "Battle/UI/ZyTiledView.h"

#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyNumbers.h"
#include "engine/base/Array.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace {

// The default pictures decide the size of a tile: init() measures them once, and the setup methods
// later swap pictures without setting the tile's content size again.
const char* const kDefaultHead = "petHead/petHead002.png";
const char* const kDefaultRarity = "petDetail_putong.png";

// A frame of the cache, else a picture file, else an empty sprite: a missing picture leaves the
// tile without size instead of without a sprite.
ZySprite* frameOrFile(const std::string& name) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}

std::string rarityFrame(int rarity) {
    switch (rarity) {
    case 3: return "petDetail_putong.png";
    case 4: return "petDetail_Rare.png";
    case 5: return "petDetail_highlyRare.png";
    case 6: return "petDetail_superRare.png";
    case 7: return "petDetail_supersuperRare.png";
    // Rarities outside 3 to 7 build their frame name from the number: 2 gives
    // "pet_rarity2_txt.png".
    default: return ZySafeFormat("pet_rarity%d_txt.png", rarity);
    }
}

}  // namespace

ZyAutoTiled* ZyAutoTiled::create() {
    auto* tile = new ZyAutoTiled();
    // Only a tile that initialised goes to the autorelease pool; a failed one is deleted here, and
    // doing both would free it twice.
    if (tile->init()) {
        tile->autorelease();
        return tile;
    }
    delete tile;
    return nullptr;
}

ZyBattleClearAutoTiled* ZyBattleClearAutoTiled::create() {
    auto* tile = new ZyBattleClearAutoTiled();
    if (tile->init()) {
        tile->autorelease();
        return tile;
    }
    delete tile;
    return nullptr;
}

bool ZyBattleClearAutoTiled::init() {
    if (!ZyAutoTiled::init()) return false;
    ZySprite* head = frameOrFile(kDefaultHead);
    ZySprite* rarity = frameOrFile(kDefaultRarity);
    if (!head || !rarity) return false;
    m_head = head;
    m_rarity = rarity;
    const engine::Size& h = head->getContentSize();
    const engine::Size& r = rarity->getContentSize();
    // The rarity frame lies at the bottom with the head on top of it. A head of 100x100 and a
    // frame of 100x30 give a tile of 100x130, with the frame placed at (50, 15) and the head at
    // (50, 80).
    setContentSize(engine::Size(h.width, h.height + r.height));
    rarity->setPosition(engine::Point(h.width / 2, r.height / 2), kZyAlignmentBottomLeft);
    head->setPosition(engine::Point(h.width / 2, h.height / 2 + r.height), kZyAlignmentBottomLeft);
    addChild(rarity);
    addChild(head);
    return true;
}

void ZyBattleClearAutoTiled::setupPethead(int looks, int element, int subElement, int plus) {
    ZyHeadCellFactory::fixSprite(m_head, looks, element, subElement, plus);
}

void ZyBattleClearAutoTiled::setupPethead(int rarity, int plus) {
    // Drops what an earlier setup hung on the head. This comes before the picture is looked up, so
    // a missing egg leaves the old texture without its children.
    m_head->removeAllChildren();
    engine::Texture* egg =
        engine::TextureCache::getInstance()->addImage(ZySafeFormat("summonSmallEgg%d.png", rarity));
    if (!egg) return;
    m_head->setTexture(egg);
    const engine::Size size = egg->getContentSize();
    // A new texture does not change the sprite's rectangle, which would still cut out the area of
    // the previous picture.
    m_head->setTextureRect(engine::Rect(engine::Point(), size));
    if (plus < 1) return;
    if (engine::Sprite* mark = ZySprite::create("add_egg.png")) {
        mark->setPosition(0.75f * size.width, 0.75f * size.height);
        mark->setScale(0.7f);
        m_head->addChild(mark);
    }
}

void ZyBattleClearAutoTiled::setupPetRarity(int rarity) {
    if (!m_rarity) return;
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->spriteFrameByName(rarityFrame(rarity)))
        m_rarity->setDisplayFrame(frame);
    // Applied even when the frame was not found and the old picture stays.
    m_rarity->setScale(rarity == 7 ? 0.5f : 0.7f);
}

ZyTiledView* ZyTiledView::create() {
    auto* view = new ZyTiledView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ZyTiledView::~ZyTiledView() {
    if (m_tiles) m_tiles->release();
}

bool ZyTiledView::initSelfWithContentSize(const engine::Size& size) {
    // A second call keeps the tiles already added and changes only the size. The list is retained
    // because create() hands it over autoreleased; the destructor releases it.
    if (!m_tiles) {
        m_tiles = engine::Array::create();
        m_tiles->retain();
    }
    setContentSize(size);
    return true;
}

void ZyTiledView::addTile(ZyAutoTiled* tile) {
    if (!tile) return;
    if (!m_tiles) initSelfWithContentSize(getContentSize());
    // Only stored here: the tile becomes a child, and so visible, in placeTile().
    m_tiles->addObject(tile);
}

void ZyTiledView::placeTile() {
    const int n = m_tiles ? static_cast<int>(m_tiles->count()) : 0;
    if (n == 0) return;
    auto* first = static_cast<ZyAutoTiled*>(m_tiles->objectAtIndex(0));
    const float w = first->getContentSize().width * first->getScaleX();
    const float h = first->getContentSize().height * first->getScaleY();
    const float W = getContentSize().width;
    // Holds the tile width as a whole number, not a count. A view 520 wide with tiles 80 wide
    // gives k = 520 / 80 = 6 tiles a row.
    const int perRow = ZyTruncateToInt(w);
    // Without a width the tiles share one row; one wider than the view gets a row to itself.
    int k = perRow > 0 ? ZyTruncateToInt(W) / perRow : n;
    if (k < 1) k = 1;
    // With 14 tiles and k = 6 there are m = 2 full rows and rest = 2 tiles.
    const int m = n / k;
    const int rest = n % k;
    // One row more than the full ones is reserved at the bottom. For m = 2 and h = 104 the height
    // is 3 * 106 = 318, with full rows at y 212 and 106 and the last row at 2.
    setContentSize(engine::Size(W, static_cast<float>(m + 1) * (h + 2)));
    const float s = W / static_cast<float>(k);
    float g = s - w;
    for (int r = 0; r < m; ++r) {
        for (int i = 0; i < k; ++i) {
            auto* tile = static_cast<ZyAutoTiled*>(m_tiles->objectAtIndex(r * k + i));
            tile->setPosition(engine::Point(s * i, static_cast<float>(m - r) * (h + 2)),
                              kZyAlignmentBottomLeft);
            // A tile placed earlier is only moved, so the layout can run again after more tiles
            // are added.
            if (!tile->getParent()) addChild(tile);
        }
    }
    if (rest == 0) return;
    if (m == 0) g = kLoneRowGap;
    // The gap after the last tile counts too, so the row sits half a gap left of the exact centre.
    // Three tiles of 80 with a gap of 10 in a width of 520 start at (520 - 270) / 2 = 125.
    const float x0 = (W - static_cast<float>(rest) * (g + w)) / 2;
    for (int i = 0; i < rest; ++i) {
        auto* tile = static_cast<ZyAutoTiled*>(m_tiles->objectAtIndex(m * k + i));
        tile->setPosition(engine::Point(x0 + (g + w) * i, 2), kZyAlignmentBottomLeft);
        if (!tile->getParent()) addChild(tile);
    }
}

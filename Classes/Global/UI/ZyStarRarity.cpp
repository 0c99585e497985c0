// A row of rarity stars.
#include "Global/UI/ZyStarRarity.h"

#include "Global/Data/ZyCardData.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {
const char* const kFilledStar = "xingxing.png";
const char* const kEmptyStar = "xingkuang.png";

// Whether the configuration's handbook card still lists evolutions.
bool canEvolveFurther(int confId) {
    // A configuration without a handbook entry, a card or an evolve list counts as fully evolved.
    const Json::Value* entry = ZyPetHandBookHelper::sharedInstance()->getPetHandBook(confId);
    if (!entry) return false;
    ZyCardData* card = ZyCardData::createWithJson(*entry);
    return card && card->getEvolveList() && card->getEvolveList()->count() > 0;
}
}  // namespace

ZyStarRarity* ZyStarRarity::create(ZyStarType type) {
    auto* row = new ZyStarRarity();
    row->m_type = type;
    return engine::finishCreate(row, row->init());
}

void ZyStarRarity::setRarity(int confId, int filled) {
    // The old stars and counts go first, so a missing star frame leaves an empty row with no
    // places, not a stale one.
    removeAllChildren(true);
    m_filled = filled;
    m_places = 0;
    engine::SpriteFrame* star =
        engine::SpriteFrameCache::getInstance()->spriteFrameByName(kFilledStar);
    if (!ZY_ASSERT(star)) return;
    const float w = star->getOriginalSize().width;
    const float h = star->getOriginalSize().height;

    ZyEvolveMaterialsInfoHelper* evolve = ZyEvolveMaterialsInfoHelper::sharedInstance();
    int places = evolve->getPetMaxEvolveRarity(confId);
    // The helper's -1 means no evolution data; the row then has no empty stars.
    if (places == -1) places = filled;
    const int top = evolve->getPetMaxEvolveConfID(confId);
    // With a top rarity of 5 and a top form that can still evolve there are 6 places; 3 filled
    // leaves 3 empty.
    if (top != 0 && canEvolveFurther(top)) ++places;

    for (int i = 0; i < places; ++i) {
        ZySprite* s = ZySprite::createWithSpriteFrameName(i < filled ? kFilledStar : kEmptyStar);
        if (!s) continue;
        // Stars stand one unit apart: at width 20 their x is 20, 41 and 62. A star that could not
        // be made leaves its place blank, since x depends on i alone.
        s->setPosition(engine::Point((i + 1) * w + i, h / 2), kZyAlignmentBottomLeft);
        addChild(s);
    }
    m_places = places > 0 ? places : 0;
    // The width is the stars plus the gaps between them: 3 places of 20 make 62.
    setContentSize(engine::Size(m_places * w + (m_places - 1), h));
}

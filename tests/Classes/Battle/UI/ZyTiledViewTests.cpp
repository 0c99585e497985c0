// The tile grid: full rows from the top, the rest centred below, and tiles with no room or no
// width; the dropped-pet tile's parts.
#include <gtest/gtest.h>

#include "Battle/UI/ZyTiledView.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZySprite.h"
#include "engine/base/Array.h"
#include "engine/sprites/Sprite.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

namespace {

// A bare tile with a given size and no picture, so a layout test controls the numbers that the
// grid works from. It is not yet in a view; the caller hands it to addTile, after setting a scale
// if it wants one.
ZyAutoTiled* tileOf(float w, float h) {
    ZyAutoTiled* tile = ZyAutoTiled::create();
    tile->setContentSize(engine::Size(w, h));
    return tile;
}

// Reads the tiles in the order they were added, which is also the order the expected points are
// written in. The cast relies on the view holding ZyAutoTiled objects, which is what these tests
// put in.
std::vector<engine::Point> positions(const ZyTiledView* view) {
    std::vector<engine::Point> out;
    engine::Array* tiles = view->getTiles();
    for (unsigned i = 0; i < tiles->count(); ++i)
        out.push_back(static_cast<ZyAutoTiled*>(tiles->objectAtIndex(i))->getPosition());
    return out;
}

}  // namespace

TEST(ZyTiledView, RowsFromTheTopAndTheRestCentredBelow) {
    engine::test::Rig rig;
    using P = engine::Point;
    // One grid to place: n tiles of width w and height 50 in a view of viewWidth. Each row takes
    // 52, the tile and 2 of space, so the lowest row sits at y 2.
    struct Case {
        const char* name;
        int n;
        float w;
        float viewWidth;
        float height;  // the view's after placing
        std::vector<P> at;
    };
    // In the first case five tiles fit and (520 - 500) / 5 leaves a gap of 4, a step of 104; the
    // three left over take 3 * 104 = 312 and start at (520 - 312) / 2 = 104. With no full row the
    // step is 110, so two start at (520 - 220) / 2 = 150. The height counts a rest row even when
    // it is empty, hence 2 * 52 for one full row.
    const Case cases[] = {
        {"eight of 100 in 520: five on top, three centred with the same gap",
         8,
         100,
         520,
         2 * 52,
         {P(0, 52), P(104, 52), P(208, 52), P(312, 52), P(416, 52), P(104, 2), P(208, 2),
          P(312, 2)}},
        {"rest only: a gap of 10", 2, 100, 520, 52, {P(150, 2), P(260, 2)}},
        {"full rows only", 2, 260, 520, 2 * 52, {P(0, 52), P(260, 52)}},
        {"wider than the view: a row each", 2, 600, 520, 3 * 52, {P(0, 104), P(0, 52)}},
        {"no width: one row",
         3,
         0,
         520,
         2 * 52,
         {P(0, 52), P(520.0f / 3, 52), P(2 * 520.0f / 3, 52)}},
    };
    for (const Case& c : cases) {
        ZyTiledView* view = ZyTiledView::create();
        view->initSelfWithContentSize(engine::Size(c.viewWidth, 180));
        for (int i = 0; i < c.n; ++i) view->addTile(tileOf(c.w, 50));
        view->placeTile();
        EXPECT_FLOAT_EQ(view->getContentSize().height, c.height) << c.name;
        EXPECT_FLOAT_EQ(view->getContentSize().width, c.viewWidth) << c.name;
        EXPECT_EQ(positions(view), c.at) << c.name;
        EXPECT_EQ(view->getChildrenCount(), static_cast<unsigned>(c.n)) << c.name;
    }

    // Scaled tiles count by their scaled size; an empty view stays as it was.
    ZyTiledView* view = ZyTiledView::create();
    // Placing nothing must leave the initial height of 180 alone. The same view is then filled,
    // and its height comes from the tiles instead.
    view->initSelfWithContentSize(engine::Size(520, 180));
    view->placeTile();
    EXPECT_FLOAT_EQ(view->getContentSize().height, 180);
    for (int i = 0; i < 6; ++i) {
        // 125 by 100 at 0.8 counts as 100 by 80: five to a row, and rows of 82. The sixth is alone
        // below, at (520 - 104) / 2 = 208.
        ZyAutoTiled* tile = tileOf(125, 100);
        tile->setScale(0.8f);
        view->addTile(tile);
    }
    view->placeTile();
    EXPECT_FLOAT_EQ(view->getContentSize().height, 2 * 82);
    EXPECT_EQ(positions(view)[5], engine::Point(208, 2));
}

TEST(ZyBattleClearAutoTiled, HeadOverRarityAndTheEggForm) {
    engine::test::Rig rig;
    // The pictures must be registered before the tile is created, because its size comes from
    // them: 100 wide, and 20 of rarity strip plus 100 of head make 120. The head's middle is
    // therefore at 20 + 50 = 70.
    rig.addFile("petHead/petHead002.png", engine::test::pngHeader(100, 100));
    rig.addFile("petDetail_putong.png", engine::test::pngHeader(100, 20));
    rig.addFile("summonSmallEgg5.png", engine::test::pngHeader(80, 90));
    rig.addFile("add_egg.png", engine::test::pngHeader(20, 20));
    ZyBattleClearAutoTiled* tile = ZyBattleClearAutoTiled::create();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getContentSize(), engine::Size(100, 120));
    EXPECT_EQ(tile->getRaritySprite()->getPosition(), engine::Point(50, 10));
    EXPECT_EQ(tile->getHeadSprite()->getPosition(), engine::Point(50, 70));

    // The egg picture replaces the head's, so the sprite takes its size of 80 by 90. A second
    // argument of 0 adds no mark.
    tile->setupPethead(5, 0);
    EXPECT_EQ(tile->getHeadSprite()->getContentSize(), engine::Size(80, 90));
    EXPECT_EQ(tile->getHeadSprite()->getChildrenCount(), 0u);
    tile->setupPethead(5, 2);
    ASSERT_EQ(tile->getHeadSprite()->getChildrenCount(), 1u);
    // The mark sits at three quarters of the egg each way: 60 of 80 and 67.5 of 90.
    auto* mark = static_cast<engine::Node*>(tile->getHeadSprite()->getChildren()->objectAtIndex(0));
    EXPECT_EQ(mark->getPosition(), engine::Point(60, 67.5f));
    EXPECT_FLOAT_EQ(mark->getScale(), 0.7f);

    // The pet form is the head cells' drawing, which keeps what it shows in the tag.
    tile->setupPethead(12, 1, 2, 3);
    EXPECT_EQ(tile->getHeadSprite()->getTag(), ZyHeadCellFactory::packTag(12, 1, 2, 3));

    // The strip's scale depends on the rarity: 7 is drawn smaller than 4.
    tile->setupPetRarity(7);
    EXPECT_FLOAT_EQ(tile->getRaritySprite()->getScale(), 0.5f);
    tile->setupPetRarity(4);
    EXPECT_FLOAT_EQ(tile->getRaritySprite()->getScale(), 0.7f);
}

TEST(ZyBattleClearAutoTiled, WithoutItsPicturesItHasNoSizeAndStillLaysOut) {
    engine::test::Rig rig;
    ZyBattleClearAutoTiled* empty = ZyBattleClearAutoTiled::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize().width, 0);
    ZyTiledView* view = ZyTiledView::create();
    view->initSelfWithContentSize(engine::Size(520, 180));
    // A tile of width 0 takes the grid's one-row path, where dividing the view by the tile's width
    // would have no answer.
    view->addTile(empty);
    view->placeTile();
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

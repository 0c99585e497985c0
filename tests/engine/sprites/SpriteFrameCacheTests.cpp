// Frame lists in and out of the sprite-frame cache.
#include <gtest/gtest.h>

#include "EngineData.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {}  // namespace

// Loads frame lists into the shared sprite-frame cache and checks which frames, sheet textures and
// log lines come out. The rig is built first in each test, before the singletons are touched, and
// the cache is one shared instance, so the blocks inside a test build on what earlier blocks left
// in it. Sheets are looked up separately in the texture cache to show that a frame points at the
// texture loaded for its list. The removal checks turn on who owns a frame name: whoever added it
// last decides whether removing a list takes it.
TEST(SpriteFrameCache, ReadsAFrameListAndItsSheet) {
    test::Rig rig;
    useEngineData();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/battle.plist"));
    Texture* sheet = TextureCache::getInstance()->textureForKey("sheets/battle.png");
    ASSERT_NE(sheet, nullptr);  // the default sheet: the list's name with ".png"

    SpriteFrame* fire = cache->spriteFrameByName("stone_fire.png");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getTexture(), sheet);
    EXPECT_EQ(fire->getRect(), Rect(2, 4, 100, 104));
    EXPECT_FALSE(fire->isRotated());
    EXPECT_EQ(fire->getOffset(), Point(-1.5f, 2));
    EXPECT_EQ(fire->getOriginalSize(), Size(106, 108));
    SpriteFrame* water = cache->spriteFrameByName("stone_water.png");
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->isRotated());
    EXPECT_EQ(water->getOriginalSize(), Size(60, 40));  // defaults to the rectangle

    // Malformed entries are skipped and logged; the rest of the list stands.
    EXPECT_EQ(cache->frameCount(), 2u);
    EXPECT_TRUE(rig.logContains("\"broken.png\""));
    EXPECT_TRUE(rig.logContains("\"not_a_frame.png\""));
    EXPECT_EQ(cache->spriteFrameByName("nothing.png"), nullptr);
    EXPECT_TRUE(rig.logContains("no frame \"nothing.png\""));
}

TEST(SpriteFrameCache, ListsGoOutByFileAndOnlyTheirOwnFrames) {
    test::Rig rig;
    useEngineData();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/battle.plist"));
    // A later list that names the same frame replaces it.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/icons.plist"));
    // The key differs from the default, which would be sheets/icons.png, so this list names its
    // own sheet.
    EXPECT_NE(TextureCache::getInstance()->textureForKey("sheets/icon_sheet.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("icon_coin.png")->getRect(), Rect(10, 12, 32, 30));
    EXPECT_EQ(cache->spriteFrameByName("stone_fire.png")->getRect(), Rect(50, 0, 40, 40));

    // stone_fire.png was last added by the icons list, so removing the battle list takes
    // stone_water.png and leaves the other in place.
    cache->removeSpriteFramesFromFile("sheets/battle.plist");
    EXPECT_FALSE(cache->isFileLoaded("sheets/battle.plist"));
    EXPECT_EQ(cache->spriteFrameByName("stone_water.png"), nullptr);
    ASSERT_NE(cache->spriteFrameByName("stone_fire.png"), nullptr);  // the icons list's own
    cache->removeSpriteFramesFromFile("sheets/icons.plist");
    EXPECT_EQ(cache->frameCount(), 0u);

    // Read again after removal; a list already read is not read twice.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/battle.plist"));
    SpriteFrame* water = cache->spriteFrameByName("stone_water.png");
    // The 1 x 1 frame is a marker: had the next call read the list again, the list's own rectangle
    // would have come back. That call still returns true, since the list counts as loaded.
    cache->addSpriteFrame(SpriteFrame::create(water->getTexture(), Rect(0, 0, 1, 1)),
                          "stone_water.png");
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/battle.plist"));
    EXPECT_EQ(cache->spriteFrameByName("stone_water.png")->getRect(), Rect(0, 0, 1, 1));
    // A frame added by hand does not belong to the list any more.
    cache->removeSpriteFramesFromFile("sheets/battle.plist");
    EXPECT_NE(cache->spriteFrameByName("stone_water.png"), nullptr);

    // Unused frames go, and a list left with none may be read again.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/battle.plist"));
    // This reference is what makes stone_fire.png count as used. The first purge therefore leaves
    // 1 frame, and the list stays loaded as long as one of its frames is left.
    RefPtr<SpriteFrame> held(cache->spriteFrameByName("stone_fire.png"));
    rig.stepFrames(1);
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->frameCount(), 1u);
    EXPECT_TRUE(cache->isFileLoaded("sheets/battle.plist"));
    // With the reference gone the second purge empties the cache, which also clears the list's
    // loaded mark.
    held = nullptr;
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->frameCount(), 0u);
    EXPECT_FALSE(cache->isFileLoaded("sheets/battle.plist"));
}

TEST(SpriteFrameCache, FramesAreInPointsOfTheContentScale) {
    test::Rig rig;
    useEngineData();
    // Pixels are divided by 2 to give points: Rect(2, 4, 100, 104) becomes Rect(1, 2, 50, 52), and
    // the original size of 106 x 108 becomes 53 x 54.
    Director::getInstance()->setContentScaleFactor(2);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/battle.plist"));
    SpriteFrame* fire = cache->spriteFrameByName("stone_fire.png");
    EXPECT_EQ(fire->getRect(), Rect(1, 2, 50, 52));
    EXPECT_EQ(fire->getRectInPixels(), Rect(2, 4, 100, 104));
    EXPECT_EQ(fire->getOriginalSize(), Size(53, 54));
}

TEST(SpriteFrameCache, UnreadableListsOrSheetsAddNothing) {
    test::Rig rig;
    // A well-formed list with one 4 x 4 frame and no texture entry, so whether it loads depends on
    // the sheet alone.
    const std::string frames =
        "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>w</key><integer>4"
        "</integer><key>h</key><integer>4</integer></dict></dict></dict></plist>";
    rig.addFile("nosheet.plist", frames);
    rig.addFile("bad.plist", "<plist><dict><key>frames</key>");
    // Its texture x.png is registered below, which leaves the absent frames dictionary as the
    // reason to fail.
    rig.addFile("noframes.plist",
                "<plist><dict><key>texture</key><string>x.png</string></dict></plist>");
    rig.addFile("x.png", test::pngHeader(8, 8));
    rig.addFile("given.plist", frames);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    struct Case {
        const char* file;
        const char* log;
    };
    const Case cases[] = {
        {"missing.plist", "missing.plist"},
        {"bad.plist", "bad.plist"},
        {"nosheet.plist", "no sheet image \"nosheet.png\""},
        {"noframes.plist", "\"noframes.plist\" has no frames dictionary"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(cache->addSpriteFramesWithFile(c.file)) << c.file;
        EXPECT_FALSE(cache->isFileLoaded(c.file)) << c.file;
        EXPECT_TRUE(rig.logContains(c.log)) << c.file;
    }
    EXPECT_EQ(cache->frameCount(), 0u);
    // A failed call must not mark the list as loaded, or the next one would return true without
    // adding a.png. No given.png is registered, so the texture has to come from the sheet
    // argument.
    EXPECT_FALSE(cache->addSpriteFramesWithFile("given.plist", "nothere.png"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("given.plist", "x.png"));
    EXPECT_EQ(cache->spriteFrameByName("a.png")->getTexture()->getKey(), "x.png");
}

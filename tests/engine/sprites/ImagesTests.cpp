// PNG headers, textures and their cache, sprite frames, animations, snapshots and shaders.
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/actions/Animation.h"
#include "engine/base/Array.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/sprites/PngSize.h"
#include "engine/sprites/ShaderProgram.h"
#include "engine/sprites/Snapshot.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {

// Writes the value with its highest byte first, as PNG stores its numbers: 640 becomes 00 00 02
// 80. It overwrites in place, so the string must already reach at + 4.
void put32(std::string& s, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// A header whose IHDR width and height are set as given, with the CRC fixed up to match.
std::string headerWithSize(uint32_t w, uint32_t h) {
    std::string s = test::pngHeader(1, 1);
    // The 8-byte signature and the chunk's length and type come first, 16 bytes in all, so the
    // width starts at 16 and the height at 20.
    put32(s, 16, w);
    put32(s, 20, h);
    // Must come after both sizes are written. The CRC covers the 4-byte type and the 13 data
    // bytes, 17 from offset 12, and is stored right behind them at 29.
    put32(s, 29,
          static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data() + 12), 17)));
    return s;
}

}  // namespace

// The bad headers are made from a good one by changing one byte, so everything before that byte is
// still right.
TEST(PngSize, ReadsTheHeaderAndRefusesBadOnes) {
    std::string good = test::pngHeader(640, 1136);
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int w, h;
    };
    std::string badSignature = good;
    badSignature[1] = 'J';
    std::string badLength = good;
    // This is the lowest byte of the chunk length, which must be 13 for an IHDR.
    badLength[11] = 12;
    std::string badType = good;
    badType[12] = 'X';
    std::string badCrc = good;
    badCrc[20] ^= 1;  // height changed, CRC not
    // The truncated case keeps 30 of the 33 bytes and so ends inside the CRC. The cases with a bad
    // size carry a matching CRC, so it is the size that gets them refused. PNG allows sizes up to
    // 2^31 - 1, the largest case here.
    const Case cases[] = {
        {"good", good, true, 640, 1136},
        {"one pixel", test::pngHeader(1, 1), true, 1, 1},
        {"largest", headerWithSize(0x7FFFFFFF, 3), true, 0x7FFFFFFF, 3},
        {"empty", "", false, 0, 0},
        {"truncated", good.substr(0, 30), false, 0, 0},
        {"signature", badSignature, false, 0, 0},
        {"chunk length", badLength, false, 0, 0},
        {"chunk type", badType, false, 0, 0},
        {"crc", badCrc, false, 0, 0},
        {"zero width", headerWithSize(0, 5), false, 0, 0},
        {"zero height", headerWithSize(5, 0), false, 0, 0},
        {"width past 2^31", headerWithSize(0x80000000u, 5), false, 0, 0},
        {"a jpeg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(40, '\0'), false, 0, 0},
    };
    for (const Case& c : cases) {
        PngSize size;
        EXPECT_EQ(PngSize::read(c.bytes, size), c.ok) << c.name;
        // The size is checked only after a success; what a refused header leaves in it is not
        // pinned.
        if (c.ok) {
            EXPECT_EQ(size.width, c.w) << c.name;
            EXPECT_EQ(size.height, c.h) << c.name;
        }
    }
}

// The key is the path as it was asked for, so the bare file name does not find the texture.
TEST(TextureCache, KeysTexturesByTheirPathAndSizesThemInPoints) {
    test::Rig rig;
    rig.addFile("ui/button.png", test::pngHeader(200, 80));
    TextureCache* cache = TextureCache::getInstance();
    Texture* t = cache->addImage("ui/button.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getKey(), "ui/button.png");
    EXPECT_EQ(cache->addImage("ui/button.png"), t);
    EXPECT_EQ(cache->textureForKey("ui/button.png"), t);
    EXPECT_EQ(cache->textureForKey("button.png"), nullptr);
    EXPECT_EQ(t->getContentSizeInPixels(), Size(200, 80));
    EXPECT_EQ(t->getContentSize(), Size(200, 80));
    // The texture stores pixels and divides by the factor when asked, so the change reaches a
    // texture that is already loaded: 200 x 80 pixels now read as 100 x 40 points.
    Director::getInstance()->setContentScaleFactor(2);
    EXPECT_EQ(t->getContentSize(), Size(100, 40));
    EXPECT_EQ(t->getContentSizeInPixels(), Size(200, 80));
}

// A missing file and a file that is no PNG both give null and a log line, and neither leaves an
// entry in the cache.
TEST(TextureCache, MissingOrBadImagesGiveNullAndTheNoticeWhenAsked) {
    test::Rig rig;
    rig.addFile("broken.png", "not a png at all, but long enough to hold a header....");
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_EQ(cache->addImage(""), nullptr);
    EXPECT_EQ(cache->addImage("nowhere.png"), nullptr);
    EXPECT_TRUE(rig.logContains("nowhere.png"));
    EXPECT_TRUE(rig.messageBoxes().empty());
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_TRUE(rig.logContains("\"broken.png\" is not a PNG image"));
    EXPECT_EQ(cache->textureCount(), 0u);

    // The message box is off until this is set; with it on, one missing file brings up one box
    // that names it.
    FileUtils::getInstance()->setMissingFileNotice(true);
    EXPECT_EQ(cache->addImage("gone.png"), nullptr);
    auto boxes = rig.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("gone.png"), std::string::npos);
}

TEST(TextureCache, RemovalAndReload) {
    test::Rig rig;
    rig.addFile("a.png", test::pngHeader(10, 10));
    rig.addFile("b.png", test::pngHeader(20, 20));
    rig.addFile("c.png", test::pngHeader(30, 30));
    TextureCache* cache = TextureCache::getInstance();
    Texture* a = cache->addImage("a.png");
    cache->addImage("b.png");
    cache->addImage("c.png");
    // This reference lets the test go on using the texture after the cache has dropped it.
    RefPtr<Texture> held(a);

    cache->removeTexture(a);
    EXPECT_EQ(cache->textureForKey("a.png"), nullptr);
    EXPECT_EQ(held->getKey(), "a.png");  // a holder keeps it alive
    cache->removeTexture(a);             // not there: nothing happens
    cache->removeTextureForKey("b.png");
    cache->removeTextureForKey("b.png");
    EXPECT_EQ(cache->textureForKey("b.png"), nullptr);
    EXPECT_EQ(cache->textureCount(), 1u);

    // Reload reads the file again into the same texture.
    Texture* c = cache->textureForKey("c.png");
    RefPtr<Texture> holdC(c);
    // Gives the same path new contents. The cached texture knows nothing of it until the reload.
    rig.addFile("c.png", test::pngHeader(64, 32));
    EXPECT_TRUE(cache->reloadTexture("c.png"));
    EXPECT_EQ(cache->textureForKey("c.png"), c);
    EXPECT_EQ(c->getContentSizeInPixels(), Size(64, 32));
    // A failed reload leaves the texture as it was, so its holders keep the size of 64 x 32.
    rig.addFile("c.png", "garbage");
    EXPECT_FALSE(cache->reloadTexture("c.png"));
    EXPECT_EQ(c->getContentSizeInPixels(), Size(64, 32));
    EXPECT_TRUE(cache->reloadTexture("a.png"));  // not cached: added
    // The old texture is still held, so the new one cannot have been given its address and the
    // comparison proves that it is another object.
    EXPECT_NE(cache->textureForKey("a.png"), a);

    // Only textures nobody holds go (the autorelease pool holds new ones until the frame ends).
    cache->addImage("b.png");
    // Without this frame the pool would still hold the new "a.png" and "b.png", and neither would
    // count as unused. c stays because holdC refers to it.
    rig.stepFrames(1);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey("b.png"), nullptr);
    EXPECT_EQ(cache->textureForKey("a.png"), nullptr);
    EXPECT_EQ(cache->textureForKey("c.png"), c);
}

// A snapshot is a recorded list of draw items that the cache serves like an image, under a key
// instead of a path.
TEST(TextureCache, SnapshotsByKey) {
    test::Rig rig;
    TextureCache* cache = TextureCache::getInstance();
    DrawItem item;
    item.kind = DrawKind::Sprite;
    item.textureKey = "bg.png";
    item.blend = BlendFunc(blend::kZero, blend::kOneMinusSrcAlpha);
    int marker = 0;
    // Any non-null address will do: the pointer is there to be cleared and is not followed. A
    // snapshot can outlive the nodes it was taken from, so its items must not point at them.
    item.node = reinterpret_cast<const Node*>(&marker);
    Snapshot* first = Snapshot::create(Size(64, 32), Color4(1, 2, 3, 4), {item});
    EXPECT_EQ(cache->addSnapshot(nullptr, "shot"), nullptr);
    EXPECT_EQ(cache->addSnapshot(first, ""), nullptr);
    Texture* t = cache->addSnapshot(first, "shot");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache->textureForKey("shot"), t);
    EXPECT_EQ(t->getSnapshot(), first);
    EXPECT_EQ(t->getContentSizeInPixels(), Size(64, 32));
    ASSERT_EQ(first->getItems().size(), 1u);
    EXPECT_EQ(first->getItems()[0].node, nullptr);
    EXPECT_EQ(first->getItems()[0].blend, item.blend);
    EXPECT_EQ(first->getClearColor(), Color4(1, 2, 3, 4));
    // There is no file behind this key, yet the reload counts as a success.
    EXPECT_TRUE(cache->reloadTexture("shot"));

    // A new snapshot under the same key changes the texture its holders show.
    Snapshot* second = Snapshot::create(Size(8, 8), Color4(0, 0, 0, 255), {});
    // The same texture object comes back with new contents, so whoever holds it needs no update.
    EXPECT_EQ(cache->addSnapshot(second, "shot"), t);
    EXPECT_EQ(t->getSnapshot(), second);
    EXPECT_EQ(t->getContentSizeInPixels(), Size(8, 8));
    // Read while the pool still holds the first snapshot. The frame then frees that one alone,
    // since the texture holds the second and the cache holds the texture.
    long before = rig.liveObjects();
    rig.stepFrames(1);  // the first snapshot is no longer held
    if (rig.countsLiveObjects()) {
        EXPECT_EQ(rig.liveObjects(), before - 1);
    }
}

// Rectangles are given in points and the factor is 2, so the 256 x 128 pixel sheet is 128 x 64
// points, and the part at (10, 20) starts at pixel (20, 40).
TEST(SpriteFrame, RectangleTrimmingAndTheWholeImage) {
    test::Rig rig;
    rig.addFile("sheet.png", test::pngHeader(256, 128));
    Director::getInstance()->setContentScaleFactor(2);
    SpriteFrame* whole = SpriteFrame::create(TextureCache::getInstance()->addImage("sheet.png"));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getRect(), Rect(0, 0, 128, 64));
    EXPECT_EQ(whole->getOriginalSize(), Size(128, 64));
    SpriteFrame* part = SpriteFrame::create("sheet.png", Rect(10, 20, 30, 40));
    ASSERT_NE(part, nullptr);
    // Creating a frame by file name goes through the texture cache, so both frames share one
    // texture.
    EXPECT_EQ(part->getTexture(), whole->getTexture());
    EXPECT_EQ(part->getRectInPixels(), Rect(20, 40, 60, 80));
    EXPECT_FALSE(part->isEqual(whole));
    // Compares two separate objects: frames are equal when their texture and rectangle match.
    EXPECT_TRUE(part->isEqual(SpriteFrame::create(part->getTexture(), Rect(10, 20, 30, 40))));
    EXPECT_EQ(SpriteFrame::create("missing.png", Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(SpriteFrame::create(static_cast<Texture*>(nullptr)), nullptr);
}

TEST(Animation, FramesDelayAndTheCachePurge) {
    test::Rig rig;
    rig.addFile("f1.png", test::pngHeader(10, 10));
    rig.addFile("f2.png", test::pngHeader(12, 10));
    Array* frames = Array::create();
    frames->addObject(SpriteFrame::create("f1.png", Rect(0, 0, 10, 10)));
    frames->addObject(Integer::create(3));  // not a frame: skipped
    Animation* a = Animation::createWithSpriteFrames(frames, 0.1f, 2);
    // A frame made from a file name covers the whole image, here 12 x 10. A missing file gives
    // false and adds no frame.
    EXPECT_TRUE(a->addSpriteFrameWithFileName("f2.png"));
    EXPECT_FALSE(a->addSpriteFrameWithFileName("f3.png"));
    ASSERT_EQ(a->frameCount(), 2u);
    EXPECT_EQ(a->frameAt(1)->getRect(), Rect(0, 0, 12, 10));
    EXPECT_EQ(a->frameAt(2), nullptr);
    // Two frames of 0.1 seconds each; the loop count does not enter into it.
    EXPECT_FLOAT_EQ(a->getDuration(), 0.2f);
    EXPECT_EQ(a->getLoops(), 2u);

    // Read while the pool still holds the animation and its frames, so the drop below includes
    // them.
    long start = rig.liveObjects();
    AnimationCache::getInstance()->addAnimation(a, "walk");
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("walk"), a);
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("run"), nullptr);
    // Purging empties the cache but leaves it usable: the next getInstance gives one that can be
    // filled again. The animation itself is still in the pool, so the pointer stays valid until
    // the frame ends.
    AnimationCache::purge();
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("walk"), nullptr);
    AnimationCache::getInstance()->addAnimation(Animation::create(), "idle");
    AnimationCache::getInstance()->removeAnimationByName("idle");
    EXPECT_EQ(AnimationCache::getInstance()->animationCount(), 0u);
    rig.stepFrames(1);
    if (rig.countsLiveObjects()) {
        EXPECT_LT(rig.liveObjects(), start);  // the animation and its frames are gone
    }
}

TEST(ShaderProgram, KeepsItsTextsAndShadesThroughTheSoftwareFragment) {
    test::Rig rig;
    const std::string grey = "varying lowp vec4 v_color;\nvoid main() { /* grey */ }\n";
    // Both texts are needed; an empty vertex source gives no program.
    EXPECT_EQ(ShaderProgram::createWithSources("", grey), nullptr);
    ShaderProgram* p =
        ShaderProgram::createWithSources(ShaderProgram::standardVertexSource(), grey);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->getVertexSource().find(ShaderProgram::kAttributePosition), std::string::npos);
    EXPECT_EQ(p->getFragmentSource(), grey);

    p->bindAttribute(ShaderProgram::kAttributePosition, ShaderProgram::kVertexAttribPosition);
    p->bindAttribute(ShaderProgram::kAttributeColor, 5);
    // Binding a name again replaces its index, so the 5 from the line before is gone. A name that
    // was never bound reads as -1.
    p->bindAttribute(ShaderProgram::kAttributeColor, ShaderProgram::kVertexAttribColor);
    EXPECT_EQ(p->attributeIndex(ShaderProgram::kAttributeColor), 1);
    EXPECT_EQ(p->attributeIndex(ShaderProgram::kAttributeTexCoord), -1);
    // Before linking, the call does nothing but log, so the counter stays at 0.
    p->updateUniforms();
    EXPECT_EQ(p->uniformUpdates(), 0);
    EXPECT_TRUE(rig.logContains("before the program was linked"));
    EXPECT_TRUE(p->link());
    p->updateUniforms();
    EXPECT_EQ(p->uniformUpdates(), 1);

    const Color4 white(255, 255, 255, 255), texel(200, 100, 50, 128);
    // Without a fragment function the texel is modulated by the vertex colour.
    EXPECT_EQ(p->shade(white, texel), texel);
    // Each channel is multiplied and divided by 255, rounding down: 200 * 128 / 255 = 100, 100 * 0
    // = 0, and 50 and the alpha are multiplied by 255 / 255 and stay.
    EXPECT_EQ(p->shade(Color4(128, 0, 255, 255), texel), Color4(100, 0, 50, 128));
    // Replaces the plain modulation with C++ code, since shade does not run the shader text. The
    // weights add up to 1000: (200 * 299 + 100 * 587 + 50 * 114) / 1000 = 124. The products are
    // computed as int, so they do not overflow a byte.
    p->setSoftwareFragment([](const Color4& vertex, const Color4& t) {
        auto g = static_cast<uint8_t>((t.r * 299 + t.g * 587 + t.b * 114) / 1000);
        return Color4(g, g, g, static_cast<uint8_t>(t.a * vertex.a / 255));
    });
    EXPECT_EQ(p->shade(white, texel), Color4(124, 124, 124, 128));
}

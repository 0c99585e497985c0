// Sprites and Animate, bitmap labels, nine-slice sprites, render textures and the rig's read-back
// of them.
#include <gtest/gtest.h>

#include "EngineData.h"
#include "engine/actions/Animation.h"
#include "engine/effects/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/ShaderProgram.h"
#include "engine/sprites/Snapshot.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"
#include "engine/text/BitmapLabel.h"

using namespace engine;

namespace {

// Counts texture changes, as a label's shadow keeper would see them.
class CountingSprite : public Sprite {
public:
    static CountingSprite* create(const std::string& file) {
        auto* s = new CountingSprite();
        return finishCreate(s, s->initWithFile(file));
    }
    static CountingSprite* createWithTexture(Texture* texture) {
        auto* s = new CountingSprite();
        return finishCreate(s, s->initWithTexture(texture));
    }
    // Counts calls and does not compare textures, so a needless call by Sprite shows up as an
    // extra change. Init runs after construction, so a setTexture made inside it already arrives
    // here. That is why a sprite created from a file starts with a count of 1.
    void setTexture(Texture* texture) override {
        ++changes;
        Sprite::setTexture(texture);
    }
    int changes = 0;
};

// Four frames of 0.1 s over two textures: x = 0, 10 on "a.png", 20, 30 on "b.png".
Animation* fourFrames(test::Rig& rig) {
    // Both images are registered with the rig before addImage asks for them by name. The four
    // rectangles have different x values, so x alone tells a test which frame is showing.
    rig.addFile("a.png", test::pngHeader(40, 10));
    rig.addFile("b.png", test::pngHeader(40, 10));
    Animation* a = Animation::create();
    a->addSpriteFrameWithTexture(TextureCache::getInstance()->addImage("a.png"),
                                 Rect(0, 0, 10, 10));
    a->addSpriteFrameWithTexture(TextureCache::getInstance()->addImage("a.png"),
                                 Rect(10, 0, 10, 10));
    a->addSpriteFrameWithTexture(TextureCache::getInstance()->addImage("b.png"),
                                 Rect(20, 0, 10, 10));
    a->addSpriteFrameWithTexture(TextureCache::getInstance()->addImage("b.png"),
                                 Rect(30, 0, 10, 10));
    a->setDelayPerUnit(0.1f);
    return a;
}

// The frame rectangle's x shown after each of `frames` frames.
std::vector<int> shownPerFrame(test::Rig& rig, Sprite* s, int frames) {
    std::vector<int> shown;
    for (int i = 0; i < frames; ++i) {
        // The step comes before the reading, so entry i holds what is shown after i + 1 frames.
        rig.stepFrames(1);
        shown.push_back(static_cast<int>(s->getTextureRect().origin.x));
    }
    return shown;
}

// The first frame (1-based) at which each value starts to show.
std::vector<std::pair<int, int>> changes(const std::vector<int>& shown) {
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Keeps the start of each run of equal values: {0, 0, 10, 10} gives {1, 0} and {3, 10}.
        // The first value is always reported, and testing i == 0 first keeps shown[i - 1] from
        // reading before the start.
        if (i == 0 || shown[i] != shown[i - 1]) out.emplace_back(static_cast<int>(i) + 1, shown[i]);
    }
    return out;
}

// Clips its children the two ways the game does: through the view, or in raw pixels.
class ClipNode : public Node {
public:
    static ClipNode* create(bool throughView, const Rect& rect) {
        auto* n = new ClipNode();
        n->m_throughView = throughView;
        n->m_rect = rect;
        return finishCreate(n, n->init());
    }
    // The scissor is set before the children are visited and switched off after them, so nodes
    // drawn later are not clipped. The rectangle is used as given: parentToWorld goes on to the
    // children but does not move the clip.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override {
        if (m_throughView) {
            Director::getInstance()->getView()->setScissorInPoints(
                m_rect.origin.x, m_rect.origin.y, m_rect.size.width, m_rect.size.height);
        } else {
            renderer.setScissorPixels(m_rect);
        }
        Node::visit(renderer, parentToWorld);
        renderer.disableScissor();
    }

private:
    bool m_throughView = false;
    Rect m_rect;
};

}  // namespace

TEST(Sprite, FactoriesGiveTheRectangleAsContentOrNull) {
    test::Rig rig;
    rig.addFile("hero.png", test::pngHeader(120, 80));
    Texture* texture = TextureCache::getInstance()->addImage("hero.png");
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(texture, Rect(10, 10, 40, 30)), "hero_head.png");
    struct Case {
        const char* name;
        Sprite* sprite;
        Rect rect;
    };
    // The factories run while this array is being filled, so the texture and the name
    // hero_head.png have to be in their caches by now.
    const Case cases[] = {
        {"file", Sprite::create("hero.png"), Rect(0, 0, 120, 80)},
        {"file and rect", Sprite::create("hero.png", Rect(5, 6, 20, 10)), Rect(5, 6, 20, 10)},
        {"texture", Sprite::createWithTexture(texture), Rect(0, 0, 120, 80)},
        {"texture and rect", Sprite::createWithTexture(texture, Rect(1, 2, 3, 4)),
         Rect(1, 2, 3, 4)},
        {"frame name", Sprite::createWithSpriteFrameName("hero_head.png"), Rect(10, 10, 40, 30)},
        {"empty", Sprite::create(), Rect()},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.sprite, nullptr) << c.name;
        EXPECT_EQ(c.sprite->getTextureRect(), c.rect) << c.name;
        // The content size comes from the rectangle, not from the image: the second case is 20 x
        // 10 although hero.png is 120 x 80.
        EXPECT_EQ(c.sprite->getContentSize(), c.rect.size) << c.name;
        EXPECT_EQ(c.sprite->getAnchorPoint(), Point(0.5f, 0.5f)) << c.name;
    }
    // A missing file, a null texture, a null frame and an unknown frame name all give null. Only
    // create() without arguments gives a sprite that has nothing to show.
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create("missing.png", Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nobody.png"), nullptr);
}

TEST(Sprite, DrawsItsRectangleAsAWorldQuad) {
    test::Rig rig;
    rig.addFile("hero.png", test::pngHeader(120, 80));
    Scene* scene = rig.runScene();
    Sprite* s = Sprite::create("hero.png", Rect(0, 0, 40, 20));
    s->setPosition(100, 200);
    s->setScale(2);
    s->setColor(Color3(10, 20, 30));
    s->setOpacity(128);
    ShaderProgram* grey =
        ShaderProgram::createWithSources(ShaderProgram::standardVertexSource(), "grey");
    // The draw item reports this name as its shader and the pointer itself as its program, and
    // both are checked below.
    grey->setName("grey");
    s->setShaderProgram(grey);
    scene->addChild(s);
    auto items = rig.drawItemsOf(s);
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& item = items[0];
    EXPECT_EQ(item.kind, DrawKind::Sprite);
    EXPECT_EQ(item.textureKey, "hero.png");
    EXPECT_EQ(item.textureRect, Rect(0, 0, 40, 20));
    // The 40 x 20 rectangle at scale 2 covers 80 x 40, centred on (100, 200) by the default
    // anchor. It therefore runs from 60 to 140 across and from 180 to 220 up. Corner 0 of the quad
    // is the lower left and corner 3 the upper right.
    EXPECT_TRUE(item.worldBox().equals(Rect(60, 180, 80, 40)));
    EXPECT_TRUE(item.quad[0].equals(Point(60, 180)));
    EXPECT_TRUE(item.quad[3].equals(Point(140, 220)));
    EXPECT_EQ(item.color, Color3(10, 20, 30));
    EXPECT_EQ(item.opacity, 128);
    EXPECT_EQ(item.blend, BlendFunc::alphaPremultiplied());
    EXPECT_EQ(item.shader, "grey");
    EXPECT_EQ(item.program, grey);

    // An empty sprite draws nothing until it is given a rectangle, then an untextured quad.
    Sprite* blank = Sprite::create();
    scene->addChild(blank);
    EXPECT_TRUE(rig.drawItemsOf(blank).empty());
    blank->setTextureRect(Rect(0, 0, 10, 10));
    ASSERT_EQ(rig.drawItemsOf(blank).size(), 1u);
    EXPECT_EQ(rig.drawItemsOf(blank)[0].textureKey, "");
    // Without a texture the blend is the non-premultiplied one, unlike the PNG sprite above.
    EXPECT_EQ(rig.drawItemsOf(blank)[0].blend, BlendFunc::alphaNonPremultiplied());
}

TEST(Sprite, TrimmedFramesSitByTheirOffsetAndFlipMirrorsIt) {
    test::Rig rig;
    useEngineData();
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/battle.plist"));
    Scene* scene = rig.runScene();
    // stone_fire: 100 x 104 of a 106 x 108 original, offset (-1.5, 2) from the centre.
    Sprite* s = Sprite::createWithSpriteFrameName("stone_fire.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(106, 108));
    // The margin around the trimmed image is split evenly and the offset added: (106 - 100) / 2 -
    // 1.5 = 1.5 and (108 - 104) / 2 + 2 = 4.
    EXPECT_EQ(s->getOffsetPosition(), Point(1.5f, 4));
    // With the anchor at the lower left and no position set, the world box starts exactly at the
    // offset position.
    s->setAnchorPoint(Point(0, 0));
    scene->addChild(s);
    EXPECT_TRUE(rig.drawItemsOf(s)[0].worldBox().equals(Rect(1.5f, 4, 100, 104)));
    s->setFlipX(true);
    // Flipping negates the horizontal offset, so x becomes 3 + 1.5 = 4.5. The vertical offset
    // stays as it was.
    EXPECT_EQ(s->getOffsetPosition(), Point(4.5f, 4));
    EXPECT_TRUE(rig.drawItemsOf(s)[0].flipX);

    // Another sprite shows the same through displayFrame.
    Sprite* copy = Sprite::create();
    // The frame taken from a sprite carries the untrimmed size as well as the rectangle, so the
    // copy is 106 x 108 and not 100 x 104.
    copy->setDisplayFrame(s->displayFrame());
    EXPECT_EQ(copy->getTexture(), s->getTexture());
    EXPECT_EQ(copy->getTextureRect(), s->getTextureRect());
    EXPECT_EQ(copy->getContentSize(), Size(106, 108));
    EXPECT_TRUE(copy->isFrameDisplayed(
        SpriteFrameCache::getInstance()->spriteFrameByName("stone_fire.png")));
    EXPECT_FALSE(copy->isFrameDisplayed(
        SpriteFrameCache::getInstance()->spriteFrameByName("stone_water.png")));
    EXPECT_EQ(Sprite::create()->displayFrame(), nullptr);
}

TEST(Sprite, SetTextureRunsOncePerChange) {
    test::Rig rig;
    rig.addFile("a.png", test::pngHeader(10, 10));
    rig.addFile("b.png", test::pngHeader(20, 20));
    CountingSprite* s = CountingSprite::create("a.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->changes, 1);
    Texture* a = s->getTexture();
    Texture* b = TextureCache::getInstance()->addImage("b.png");
    struct Step {
        SpriteFrame* frame;
        int changes;
    };
    // The steps run in order on one sprite and the counts add up. A frame on the texture already
    // shown moves only the rectangle, so going from b to b stays at 2.
    const Step steps[] = {
        {SpriteFrame::create(a, Rect(0, 0, 5, 5)), 1},
        {SpriteFrame::create(b, Rect(0, 0, 5, 5)), 2},
        {SpriteFrame::create(b, Rect(5, 5, 5, 5)), 2},
        {SpriteFrame::create(a, Rect(0, 0, 10, 10)), 3},
        {nullptr, 3},
    };
    for (const Step& step : steps) {
        s->setDisplayFrame(step.frame);
        EXPECT_EQ(s->changes, step.changes);
    }
    // The last step passed a null frame, which changes nothing: the size is still that of the 10 x
    // 10 frame before it.
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
}

TEST(Sprite, BlendFollowsTheTextureUntilSet) {
    test::Rig rig;
    rig.addFile("a.png", test::pngHeader(10, 10));
    Sprite* s = Sprite::create();
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::alphaNonPremultiplied());
    EXPECT_FALSE(s->isOpacityModifyRGB());
    Texture* a = TextureCache::getInstance()->addImage("a.png");
    s->setTexture(a);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::alphaPremultiplied());
    EXPECT_TRUE(s->isOpacityModifyRGB());
    // The source adds nothing and what is already there is scaled by one minus the source alpha,
    // so opaque parts of the sprite wipe out what lies below.
    const BlendFunc erase(blend::kZero, blend::kOneMinusSrcAlpha);
    s->setBlendFunc(erase);
    // Taking the texture away and giving it back would each pick a default blend if none had been
    // set. After setBlendFunc, neither does.
    s->setTexture(nullptr);
    s->setTexture(a);
    EXPECT_EQ(s->getBlendFunc(), erase);
}

TEST(Animate, FrameIShowsFromProgressIOverN) {
    test::Rig rig;
    RefPtr<Animation> animation(fourFrames(rig));
    rig.addFile("idle.png", test::pngHeader(8, 8));
    Scene* scene = rig.runScene();
    // The sprite starts on a third texture, so showing the first frame is already a real texture
    // change.
    CountingSprite* s =
        CountingSprite::createWithTexture(TextureCache::getInstance()->addImage("idle.png"));
    scene->addChild(s);
    // Creating the sprite has already counted one change. Starting again from 0 leaves only those
    // made by the action.
    s->changes = 0;
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    s->runAction(animate);
    // Started between frames: the first step (elapsed 0) shows frame 0, and frame i shows once
    // i x 0.1 s have passed, 6 frames each; the action is done at frame 25.
    auto shown = shownPerFrame(rig, s, 30);
    EXPECT_EQ(changes(shown),
              (std::vector<std::pair<int, int>>{{1, 0}, {7, 10}, {13, 20}, {19, 30}}));
    EXPECT_EQ(s->changes, 2);  // idle to a, a to b: only real changes
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
}

TEST(Animate, RestoresTheOriginalFrameLoopsAndReverses) {
    test::Rig rig;
    // One animation serves all the actions in this test, so a reference is held here that does not
    // depend on any of them.
    RefPtr<Animation> animation(fourFrames(rig));
    Scene* scene = rig.runScene();
    Texture* b = TextureCache::getInstance()->addImage("b.png");
    // None of the four frames has x = 5, so seeing 5 again can only mean that the original frame
    // came back.
    Sprite* s = Sprite::createWithTexture(b, Rect(5, 0, 10, 10));
    scene->addChild(s);

    s->runAction(Animate::create(animation, true));
    // The original returns once the full 0.4 s have passed, at frame 25, so the run has to go at
    // least that far.
    auto shown = shownPerFrame(rig, s, 26);
    EXPECT_EQ(changes(shown),
              (std::vector<std::pair<int, int>>{{1, 0}, {7, 10}, {13, 20}, {19, 30}, {25, 5}}));
    EXPECT_EQ(s->getTexture(), b);

    // Two loops: 0.8 s, each loop's frames at the same offsets.
    animation->setLoops(2);
    Animate* twice = Animate::create(animation);
    EXPECT_FLOAT_EQ(twice->getDuration(), 0.8f);
    s->runAction(twice);
    // The second loop starts 24 frames after the first, which puts its frame 0 at frame 25.
    // Without the restore flag the sprite then stays on the last frame, x = 30.
    shown = shownPerFrame(rig, s, 50);
    EXPECT_EQ(changes(shown),
              (std::vector<std::pair<int, int>>{
                  {1, 0}, {7, 10}, {13, 20}, {19, 30}, {25, 0}, {31, 10}, {37, 20}, {43, 30}}));

    // Back to a single loop before reversing, so the reversed action makes one pass of 0.4 s.
    animation->setLoops(1);
    Animate* back = Animate::create(animation)->reverse();
    ASSERT_NE(back, nullptr);
    s->runAction(back);
    shown = shownPerFrame(rig, s, 20);
    EXPECT_EQ(changes(shown),
              (std::vector<std::pair<int, int>>{{1, 30}, {7, 20}, {13, 10}, {19, 0}}));
    EXPECT_EQ(animation->frameAt(0)->getRect().origin.x, 0);  // the original is untouched

    // With no animation, or one without frames, there is nothing to show and no action is made.
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
}

TEST(BitmapLabel, SizeFromAdvancesKerningAndLineHeight) {
    test::Rig rig;
    useEngineData();
    // '0' advances 16, '1' 10, 'A' and 'V' 17 with an A-V kerning of -3; lines are 30 high.
    struct Case {
        const char* text;
        Size size;
    };
    // Kerning depends on order: AV is 17 + 17 - 3 = 31, but VA stays 34. A V comes to 41, which
    // leaves 7 for the space and no kerning across it. The width is that of the widest line, and a
    // newline at the end opens another line, so "1\n" is 60 high. Empty text has no line at all
    // and no height.
    const Case cases[] = {
        {"0", Size(16, 30)},   {"10", Size(26, 30)},    {"AV", Size(31, 30)},  {"VA", Size(34, 30)},
        {"A V", Size(41, 30)}, {"10\n1", Size(26, 60)}, {"1\n", Size(10, 60)}, {"", Size(0, 0)},
    };
    for (const Case& c : cases) {
        BitmapLabel* label = BitmapLabel::create(c.text, "fonts/score.fnt");
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
    }
    BitmapLabel* label = BitmapLabel::create("1", "fonts/score.fnt");
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
    label->setString("0\n10\n1");
    EXPECT_EQ(label->getContentSize(), Size(26, 90));
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"0", "10", "1"}));
    // The factor is set before setString, which measures again: 26 x 30 pixels become 13 x 15
    // points.
    Director::getInstance()->setContentScaleFactor(2);
    label->setString("10");
    EXPECT_EQ(label->getContentSize(), Size(13, 15));
    EXPECT_EQ(BitmapLabel::create("1", "fonts/none.fnt"), nullptr);
}

TEST(BitmapLabel, UnknownGlyphsAreSkippedAndLoggedOncePerLabel) {
    test::Rig rig;
    useEngineData();
    // Counts over the whole log of the rig, so the numbers below add up across labels. Each
    // comparison adds 1 or 0.
    auto unknownLines = [&] {
        int n = 0;
        for (const std::string& line : rig.logLines())
            n += line.find("has no glyph") != std::string::npos;
        return n;
    };
    BitmapLabel* label = BitmapLabel::create("1x1", "fonts/score.fnt");
    ASSERT_NE(label, nullptr);
    // The x takes no room: only the two ones count, 10 + 10 = 20.
    EXPECT_EQ(label->getContentSize(), Size(20, 30));
    EXPECT_EQ(unknownLines(), 1);
    EXPECT_TRUE(rig.logContains("U+0078"));
    // None of these characters has a glyph, so the width is 0, but the text still has one line and
    // keeps its height of 30. This label has already logged once, so the count does not move.
    label->setString("\xE4\xB8\x80y\xFF");  // a CJK character, 'y' and a stray byte
    EXPECT_EQ(label->getContentSize(), Size(0, 30));
    EXPECT_EQ(unknownLines(), 1);
    // A new label reports for itself, even though an earlier one has already logged with the same
    // font.
    BitmapLabel::create("z", "fonts/score.fnt");
    EXPECT_EQ(unknownLines(), 2);
}

TEST(BitmapLabel, DrawsOneItemWithItsText) {
    test::Rig rig;
    useEngineData();
    Scene* scene = rig.runScene();
    BitmapLabel* label = BitmapLabel::create("10\n1", "fonts/score.fnt");
    label->setPosition(100, 100);
    label->setColor(Color3(255, 0, 0));
    scene->addChild(label);
    auto items = rig.drawItemsOf(label);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawKind::BitmapLabel);
    EXPECT_EQ(items[0].text, "10\n1");
    EXPECT_EQ(items[0].lines, (std::vector<std::string>{"10", "1"}));
    // The texture is the image belonging to the font, not the .fnt file the label was created
    // with.
    EXPECT_EQ(items[0].textureKey, "fonts/score.png");
    EXPECT_EQ(items[0].color, Color3(255, 0, 0));
    // The label is 26 x 60 and centred on (100, 100), so its box starts at 100 - 13 = 87 and 100 -
    // 30 = 70.
    EXPECT_TRUE(items[0].worldBox().equals(Rect(87, 70, 26, 60)));
    label->setString("");
    EXPECT_TRUE(rig.drawItemsOf(label).empty());
}

TEST(Scale9Sprite, NineQuadsKeepTheCornersAndStretchTheRest) {
    test::Rig rig;
    rig.addFile("panel.png", test::pngHeader(30, 30));
    Scene* scene = rig.runScene();
    // Caps of 10 on the left, 5 on the right, 8 at the top, 2 at the bottom.
    Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(0, 0, 30, 30), Rect(10, 8, 15, 20));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(30, 30));
    // The centre rectangle is given from the top left of the image, and the caps are what remains
    // around it: 30 - 10 - 15 = 5 on the right and 30 - 8 - 20 = 2 at the bottom.
    EXPECT_EQ(s->getInsetLeft(), 10);
    EXPECT_EQ(s->getInsetTop(), 8);
    EXPECT_EQ(s->getInsetRight(), 5);
    EXPECT_EQ(s->getInsetBottom(), 2);
    s->setAnchorPoint(Point(0, 0));
    s->setPreferredSize(Size(100, 50));
    s->setColor(Color3(1, 2, 3));
    scene->addChild(s);
    auto items = rig.drawItemsOf(s);
    ASSERT_EQ(items.size(), 9u);
    // Both tables go row by row from the top left. Texture y grows downwards and world y upwards,
    // so the top row has y = 0 here and y = 42 in the world table.
    const Rect tex[9] = {Rect(0, 0, 10, 8),  Rect(10, 0, 15, 8),  Rect(25, 0, 5, 8),
                         Rect(0, 8, 10, 20), Rect(10, 8, 15, 20), Rect(25, 8, 5, 20),
                         Rect(0, 28, 10, 2), Rect(10, 28, 15, 2), Rect(25, 28, 5, 2)};
    // The caps keep their pixel size and the centre takes the rest: 100 - 10 - 5 = 85 wide and 50
    // - 8 - 2 = 40 high.
    const Rect world[9] = {Rect(0, 42, 10, 8), Rect(10, 42, 85, 8), Rect(95, 42, 5, 8),
                           Rect(0, 2, 10, 40), Rect(10, 2, 85, 40), Rect(95, 2, 5, 40),
                           Rect(0, 0, 10, 2),  Rect(10, 0, 85, 2),  Rect(95, 0, 5, 2)};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(items[i].kind, DrawKind::Scale9Quad) << i;
        EXPECT_EQ(items[i].textureKey, "panel.png") << i;
        EXPECT_EQ(items[i].textureRect, tex[i]) << i;
        EXPECT_TRUE(items[i].worldBox().equals(world[i])) << i;
        EXPECT_EQ(items[i].color, Color3(1, 2, 3)) << i;
    }

    // Smaller than the caps: the caps shrink in proportion and the centre vanishes.
    s->setPreferredSize(Size(6, 5));
    items = rig.drawItemsOf(s);
    // Each direction shrinks by its own factor. Across, caps of 10 + 5 fit into 6 at 0.4 and
    // become 4 and 2. Upwards, 8 + 2 fit into 5 at 0.5 and become 4 and 1.
    EXPECT_TRUE(items[0].worldBox().equals(Rect(0, 1, 4, 4)));
    EXPECT_TRUE(items[4].worldBox().equals(Rect(4, 1, 0, 0)));
    EXPECT_TRUE(items[8].worldBox().equals(Rect(4, 0, 2, 1)));
}

TEST(Scale9Sprite, InsetsDefaultToTheCentreThirdAndMoveOneEdgeEach) {
    test::Rig rig;
    rig.addFile("panel.png", test::pngHeader(30, 60));
    Scale9Sprite* s = Scale9Sprite::create("panel.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getCapInsets(), Rect(10, 20, 10, 20));
    // Only the left edge moves. The right edge of the centre stays at 20, so its width grows from
    // 10 to 16.
    s->setInsetLeft(4);
    EXPECT_EQ(s->getCapInsets(), Rect(4, 20, 16, 20));
    // The bottom cap is measured from the lower edge of the image, which leaves 60 - 20 - 30 = 10
    // for the height of the centre.
    s->setInsetBottom(30);
    EXPECT_EQ(s->getCapInsets(), Rect(4, 20, 16, 10));
    s->setInsetRight(40);  // more than the image: no centre, nothing negative
    EXPECT_EQ(s->getCapInsets(), Rect(4, 20, 0, 10));
    // The rectangle is cut to the 30 x 60 image: x rises from -5 to 0, the width drops to 30, and
    // from y = 50 only 10 are left.
    s->setCapInsets(Rect(-5, 50, 100, 100));
    EXPECT_EQ(s->getCapInsets(), Rect(0, 50, 30, 10));
    // An empty rectangle stands for no insets of its own and brings the thirds back.
    s->setCapInsets(Rect());
    EXPECT_EQ(s->getCapInsets(), Rect(10, 20, 10, 20));

    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(TextureCache::getInstance()->addImage("panel.png"),
                            Rect(0, 30, 30, 30)),
        "btn.png");
    Scale9Sprite* framed = Scale9Sprite::createWithSpriteFrameName("btn.png");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getOriginalSize(), Size(30, 30));
    // The thirds are those of the 30 x 30 frame, not of the 60 high texture, and they are counted
    // from the corner of the frame.
    EXPECT_EQ(framed->getCapInsets(), Rect(10, 10, 10, 10));
    // Made empty, a sprite takes its first frame's size; one sized before keeps its size.
    Scale9Sprite* empty = Scale9Sprite::create();
    Texture* panel = TextureCache::getInstance()->addImage("panel.png");
    ASSERT_TRUE(empty->setSpriteFrame(SpriteFrame::create(panel, Rect(0, 30, 30, 30))));
    EXPECT_EQ(empty->getPreferredSize(), Size(30, 30));
    empty->setPreferredSize(Size(80, 20));
    // This frame covers the whole 30 x 60 texture, yet the size set just before is kept.
    ASSERT_TRUE(empty->setSpriteFrame(SpriteFrame::create(panel)));
    EXPECT_EQ(empty->getPreferredSize(), Size(80, 20));
    EXPECT_EQ(Scale9Sprite::create("nothing.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
}

TEST(RenderTexture, CapturesItsClearColourAndAnEraseQuad) {
    test::Rig rig;
    rig.addFile("hole.png", test::pngHeader(20, 20));
    Scene* scene = rig.runScene();
    RenderTexture* rt = RenderTexture::create(320, 480);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getTexture()->getContentSizeInPixels(), Size(320, 480));
    Sprite* hole = Sprite::create("hole.png");
    const BlendFunc erase(blend::kZero, blend::kOneMinusSrcAlpha);
    hole->setBlendFunc(erase);
    hole->setPosition(50, 60);

    rt->beginWithClear(0, 0, 0, 0.75f);
    rt->visitNode(hole);
    rt->end();
    // The clear colour is given from 0 to 1 and kept in bytes: 0.75 x 255 = 191.25 becomes 191.
    EXPECT_EQ(rt->getClearColor(), Color4(0, 0, 0, 191));
    ASSERT_EQ(rt->getCapturedItems().size(), 1u);
    // This refers into the captured list, so it is used only before the next capture adds to that
    // list.
    const DrawItem& captured = rt->getCapturedItems()[0];
    EXPECT_EQ(captured.captureTarget, rt);
    EXPECT_EQ(captured.blend, erase);
    EXPECT_TRUE(captured.worldBox().equals(Rect(40, 50, 20, 20)));  // in the texture's space

    // begin draws on top; clear forgets.
    rt->begin();
    rt->visitNode(hole);
    rt->end();
    EXPECT_EQ(rt->getCapturedItems().size(), 2u);
    rt->clear(1, 0, 0, 1);
    EXPECT_TRUE(rt->getCapturedItems().empty());
    EXPECT_EQ(rt->getClearColor(), Color4(255, 0, 0, 255));
    // clear does not open a capture, so this visit has no target: it is logged and draws nothing.
    rt->visitNode(hole);
    EXPECT_TRUE(rig.logContains("outside begin and end"));
    EXPECT_TRUE(rig.drawItems().empty());  // nothing leaked to the screen

    // On screen, its sprite shows the texture, centred on the render texture.
    rt->setPosition(160, 240);
    // Only now does the render texture join the scene, so the empty draw list above did not
    // include its own sprite.
    scene->addChild(rt);
    auto items = rig.drawItemsOf(rt->getSprite());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].textureKey, rt->getTexture()->getKey());
    EXPECT_TRUE(items[0].worldBox().equals(Rect(0, 0, 320, 480)));
}

TEST(RenderTexture, CapturesInsideTheWalkAndSnapshotsByKey) {
    test::Rig rig;
    rig.addFile("star.png", test::pngHeader(8, 8));
    Scene* scene = rig.runScene();
    RenderTexture* rt = RenderTexture::create(64, 64);
    Sprite* star = Sprite::create("star.png");
    scene->addChild(star);
    // A capture begun during a walk takes what the walk draws until it ends.
    {
        // The walk is driven by hand with its own renderer, so the test can open and close the
        // capture around it and then read the raw items.
        Renderer renderer;
        rt->beginWithClear(0, 0, 1, 1);
        scene->visit(renderer, AffineTransform::identity());
        rt->end();
        // The star is visited a second time after the capture has ended. The renderer holds both
        // items, but only the first names a target, and only that one is in the captured list.
        star->visit(renderer, AffineTransform::identity());
        ASSERT_EQ(renderer.items().size(), 2u);
        EXPECT_EQ(renderer.items()[0].captureTarget, rt);
        EXPECT_EQ(renderer.items()[1].captureTarget, nullptr);
    }
    ASSERT_EQ(rt->getCapturedItems().size(), 1u);

    Snapshot* shot = rt->newSnapshot();
    EXPECT_EQ(shot->getPixelSize(), Size(64, 64));
    EXPECT_EQ(shot->getClearColor(), Color4(0, 0, 255, 255));
    ASSERT_EQ(shot->getItems().size(), 1u);
    EXPECT_EQ(shot->getItems()[0].textureKey, "star.png");
    Texture* t = TextureCache::getInstance()->addSnapshot(shot, "blurred_bg");
    // newSnapshot hands its reference to the caller, who gives it up here. The texture in the
    // cache still reaches the snapshot afterwards, as the last check shows.
    shot->release();
    Sprite* bg =
        Sprite::createWithTexture(TextureCache::getInstance()->textureForKey("blurred_bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getTexture(), t);
    EXPECT_EQ(bg->getContentSize(), Size(64, 64));
    EXPECT_EQ(t->getSnapshot()->getItems().size(), 1u);
}

TEST(Rig, DrawItemsHaveNoSideEffects) {
    test::Rig rig;
    rig.addFile("a.png", test::pngHeader(4, 4));
    Scene* scene = rig.runScene();
    // The z orders run 2, 1, 0, the reverse of the order of adding, so drawing in the order of
    // adding would not pass.
    for (int i = 0; i < 3; ++i) scene->addChild(Sprite::create("a.png"), 2 - i);
    rig.stepFrames(1);
    // Counted after the step and right before the two reads, so a difference can only come from
    // drawItems.
    long live = rig.liveObjects();
    auto first = rig.drawItems();
    auto second = rig.drawItems();
    EXPECT_EQ(rig.liveObjects(), live);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].node, second[i].node);
    // Children draw in z order.
    EXPECT_EQ(first[0].node, scene->getChildren()->objectAtIndex(0));
    // The child added last has z order 0 and now stands first, so the child list itself has been
    // sorted.
    EXPECT_EQ(static_cast<Node*>(scene->getChildren()->objectAtIndex(0))->getZOrder(), 0);
}

TEST(Rig, IsDrawnAndClipOf) {
    test::Rig rig;  // 640 x 960 frame and design: one pixel per point
    rig.addFile("a.png", test::pngHeader(20, 20));
    Scene* scene = rig.runScene();
    Node* group = Node::create();
    scene->addChild(group);
    Sprite* s = Sprite::create("a.png");
    s->setPosition(100, 100);
    group->addChild(s);
    EXPECT_TRUE(rig.isDrawn(s));
    // The group has nothing of its own to draw. It counts as drawn because its child is.
    EXPECT_TRUE(rig.isDrawn(group));
    EXPECT_FALSE(rig.clipOf(s).viewScissor.enabled);
    // Being found and being clipped are separate answers: this sprite is in the scene without a
    // scissor, while one in no scene is not found at all.
    EXPECT_TRUE(rig.clipOf(s).found);

    group->setVisible(false);
    EXPECT_FALSE(rig.isDrawn(s));
    group->setVisible(true);
    s->setOpacity(0);
    EXPECT_FALSE(rig.isDrawn(s));
    // An opacity of 1 out of 255 is enough to count as drawn. Only 0 hides the sprite.
    s->setOpacity(1);
    EXPECT_TRUE(rig.isDrawn(s));
    EXPECT_FALSE(rig.isDrawn(Sprite::create("a.png")));  // in no scene
    EXPECT_FALSE(rig.isDrawn(nullptr));
    EXPECT_FALSE(rig.clipOf(Sprite::create("a.png")).found);

    struct Case {
        bool throughView;
        Rect clip;
        bool drawn;
    };
    const Case cases[] = {
        {true, Rect(0, 0, 95, 95), true},   // overlaps the sprite's 90..110 box
        {true, Rect(0, 0, 90, 90), false},  // touches a corner only
        {true, Rect(200, 200, 50, 50), false},  {false, Rect(105, 105, 100, 100), true},
        {false, Rect(0, 300, 640, 100), false},
    };
    for (const Case& c : cases) {
        ClipNode* clip = ClipNode::create(c.throughView, c.clip);
        scene->addChild(clip);
        // The parent may hold the only reference, so the sprite is retained while it moves between
        // parents and released once the clip node has it.
        s->retain();
        s->removeFromParent(false);
        clip->addChild(s);
        s->release();
        EXPECT_EQ(rig.isDrawn(s), c.drawn) << c.clip.origin.x << "," << c.clip.origin.y;
        test::Clip where = rig.clipOf(s);
        EXPECT_EQ(where.viewScissor.enabled, c.throughView);
        EXPECT_EQ(where.pixelScissor.enabled, !c.throughView);
        // Both ways must give the same rectangle here, because with one pixel per point the
        // conversion in the view leaves the numbers unchanged.
        EXPECT_TRUE((c.throughView ? where.viewScissor : where.pixelScissor).pixels.equals(c.clip));
        clip->removeFromParent();
    }
}

// Sprites with clip insets and the grey look, anchored positions, and the game's layout loaders.
#include <gtest/gtest.h>

#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNodeLoaders.h"
#include "Global/UI/ZyScale9Sprite.h"
#include "Global/UI/ZySprite.h"
#include "Team/ZyPetTeamHeaderCell.h"
#include "ZyShell.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/ShaderProgram.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"
#include "engine/ui/Menu.h"

namespace {
// Checks sprites and loaded layouts by their outcome: the scissor boxes of a drawn sprite, the
// colour a shader program computes, and the places of nodes read from a layout file. The loader
// tests call this helper, which adds the test data folder to the search path and supplies a 100 x
// 40 button image. Positions depend on the design size held by the shared ZyLayout, so each test
// that checks them sets that size before placing or reading nodes. The loader tests also install
// ZyShell's loaders before they read.
void useUiData(engine::test::Rig& rig) {
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/Global/UI");
    rig.addFile("ui_btn.png", engine::test::pngHeader(100, 40));
}
}  // namespace

TEST(ZySprite, ClipInsetsCutTheBoxInPointsOrInTruncatedPixelsAtFactorTwo) {
    struct Case {
        float factor;
        float x;
        bool pixels;
        engine::Rect expected;
    };
    // The sprite is centred on its position, so at x 320 its left edge is 270 and its lower edge
    // 460. Factor 1.5 gives 270 * 1.5 = 405 and 460 * 1.5 = 690. At factor 2 the left edge is
    // 270.3 * 2 = 540.6, which is cut to 540, not rounded to 541.
    const Case cases[] = {
        {1, 320, false, engine::Rect(270, 460, 100, 30)},
        {2, 320.3f, true, engine::Rect(540, 920, 200, 60)},
        {1.5f, 320, false, engine::Rect(405, 690, 150, 45)},
    };
    for (const Case& c : cases) {
        engine::test::Rig rig;
        // 100 x 40 points at every factor.
        rig.addFile("ui_btn.png", engine::test::pngHeader(static_cast<int>(100 * c.factor),
                                                          static_cast<int>(40 * c.factor)));
        // The factor is set before the sprite is made, so that the 200-pixel image at factor 2
        // measures 100 points.
        engine::Director::getInstance()->setContentScaleFactor(c.factor);
        engine::Scene* scene = rig.runScene();
        ZySprite* sprite = ZySprite::create("ui_btn.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(engine::Point(c.x, 480));
        // The second inset cuts the top: the height drops from 40 to 30 while the lower edge stays
        // at 460.
        sprite->setClipInsets(0, 10, 0, 0);
        scene->addChild(sprite);
        engine::test::Clip clip = rig.clipOf(sprite);
        ASSERT_TRUE(clip.found);
        // Just one of the two scissors may be on: the pixel one at factor 2, the view one at 1 and
        // 1.5.
        const engine::ScissorRecord& used = c.pixels ? clip.pixelScissor : clip.viewScissor;
        const engine::ScissorRecord& unused = c.pixels ? clip.viewScissor : clip.pixelScissor;
        EXPECT_TRUE(used.enabled) << c.factor;
        EXPECT_FALSE(unused.enabled) << c.factor;
        // The view scissor is kept in frame pixels (scale 1 here).
        EXPECT_NEAR(used.pixels.origin.x, c.expected.origin.x, 1e-3) << c.factor;
        EXPECT_NEAR(used.pixels.origin.y, c.expected.origin.y, 1e-3) << c.factor;
        EXPECT_NEAR(used.pixels.size.width, c.expected.size.width, 1e-3) << c.factor;
        EXPECT_NEAR(used.pixels.size.height, c.expected.size.height, 1e-3) << c.factor;
    }
}

TEST(ZySprite, WithoutInsetsItDrawsUnclipped) {
    engine::test::Rig rig;
    rig.addFile("ui_btn.png", engine::test::pngHeader(100, 40));
    engine::Scene* scene = rig.runScene();
    ZySprite* sprite = ZySprite::create("ui_btn.png");
    scene->addChild(sprite);
    engine::test::Clip clip = rig.clipOf(sprite);
    EXPECT_FALSE(clip.viewScissor.enabled);
    EXPECT_FALSE(clip.pixelScissor.enabled);
    // A missing image or frame gives null, not an empty sprite; an empty one comes from create
    // without a name.
    EXPECT_EQ(ZySprite::create("missing.png"), nullptr);
    EXPECT_EQ(ZySprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_NE(ZySprite::create(), nullptr);
}

TEST(ZySprite, GreyModeKeepsAlphaAndIsMadeOnce) {
    engine::test::Rig rig;
    ZySprite* sprite = ZySprite::create();
    sprite->setSpriteGrayMode();
    engine::ShaderProgram* program = sprite->getShaderProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isLinked());
    EXPECT_EQ(program->uniformUpdates(), 1);
    // The attribute slots have to match those the sprite's vertex data is fed into, or positions,
    // colours and texture coordinates would be mixed up.
    EXPECT_EQ(program->attributeIndex("a_position"), 0);
    EXPECT_EQ(program->attributeIndex("a_color"), 1);
    EXPECT_EQ(program->attributeIndex("a_texCoord"), 2);
    EXPECT_EQ(program->getVertexSource(), engine::ShaderProgram::standardVertexSource());
    // g = .299 R + .587 G + .114 B of the modulated pixel; alpha 128 stays 128.
    engine::Color4 out =
        program->shade(engine::Color4(255, 255, 255, 255), engine::Color4(200, 100, 50, 128));
    // White leaves the second colour unchanged, so the grey is 0.299 * 200 + 0.587 * 100 + 0.114 *
    // 50 = 59.8 + 58.7 + 5.7 = 124.2, stored as 124 in all three channels.
    EXPECT_EQ(out.r, 124);
    EXPECT_EQ(out.g, 124);
    EXPECT_EQ(out.b, 124);
    EXPECT_EQ(out.a, 128);
    // Asking again must keep the program already made, not build a second one.
    sprite->setSpriteGrayMode();
    EXPECT_EQ(sprite->getShaderProgram(), program);
}

TEST(ZyNodes, AlignedPositionsScaleLikeDesignOffsets) {
    engine::test::Rig rig;
    // The window is 640 x 960, twice this design size, so offsets are doubled.
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(320, 480));
    ZyNode* node = ZyNode::create();
    // Offsets count from the named corner: 640 - 2 * 10 = 620 and 960 - 2 * 20 = 920.
    node->setPosition(engine::Point(-10, -20), kZyAlignmentTopRight);
    EXPECT_TRUE(node->getPosition().equals(engine::Point(620, 920)));
    ZySprite* sprite = ZySprite::create();
    sprite->setPosition(engine::Point(10, 20), kZyAlignmentBottomLeft);
    EXPECT_TRUE(sprite->getPosition().equals(engine::Point(20, 40)));
    ZyScale9Sprite* nine = ZyScale9Sprite::create();
    // A zero offset from the centre is the middle of the window.
    nine->setPosition(engine::Point(0, 0), kZyAlignmentCenter);
    EXPECT_TRUE(nine->getPosition().equals(engine::Point(320, 480)));
}

TEST(ZyLayoutLoaders, BuildTheGameNodesAndPlaceThem) {
    engine::test::Rig rig;
    ZyShell::install();  // the loaders of the feature screens' nodes
    useUiData(rig);
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    engine::LayoutReader* reader =
        engine::LayoutReader::create(ZyLayout::sharedInstance()->getLoaderLibrary());
    engine::Node* root = reader->read("widgets.ccbi");
    ASSERT_NE(root, nullptr);

    // Nodes are found by the tags given in the layout file. The casts prove that the game's own
    // classes were built, since a plain engine node would give null.
    auto* sprite = dynamic_cast<ZySprite*>(root->getChildByTag(2));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getPosition().equals(engine::Point(100, 200)));  // type 0, window = design
    // The reader's context keeps the value as written in the file, next to the position worked out
    // from it.
    const Json::Value* base = reader->getContext()->getBaseValue(sprite, "position");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ((*base)["x"].asInt(), 100);

    auto* label = dynamic_cast<ZyLabel*>(root->getChildByTag(3));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getShadow(), nullptr);
    EXPECT_EQ(label->getShadow()->getOpacity(), 128);
    EXPECT_FLOAT_EQ(label->getFontSize(), 20);
    EXPECT_NEAR(label->getShadow()->getPosition().x, 1.7f, 1e-5);
    EXPECT_EQ(label->getFontName(), "JLinXin.ttf");
    EXPECT_TRUE(label->getPosition().equals(engine::Point(150, 840)));  // the label's own rule

    auto* button = dynamic_cast<ZyButton*>(root->getChildByTag(4));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->getPosition().equals(engine::Point(30, 40)));
    // A property the loader doesn't know is logged and passed over; the nodes checked below are
    // still built.
    EXPECT_TRUE(rig.logContains("Unexpected property: 'offset'!"));

    auto* nine = dynamic_cast<ZyScale9Sprite*>(root->getChildByTag(5));
    ASSERT_NE(nine, nullptr);
    EXPECT_TRUE(nine->getPosition().equals(engine::Point(50, 60)));
    auto* menu = dynamic_cast<engine::Menu*>(root->getChildByTag(6));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->getPosition().equals(engine::Point(10, 20)));
    EXPECT_NE(dynamic_cast<ZyPetTeamHeaderCell*>(root->getChildByTag(7)), nullptr);
}

TEST(ZyLayoutLoaders, PositionsAreDesignOffsetsConvertedTwice) {
    engine::test::Rig rig;
    ZyShell::install();
    useUiData(rig);
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(320, 480));  // window twice the design
    engine::Node* root = ZyEffectManager::GET_CCBI_Node("widgets.ccbi");
    ASSERT_NE(root, nullptr);
    // The same file gave (100, 200) with the larger design size; with the window at twice the
    // design it gives double, and so does the menu.
    EXPECT_TRUE(root->getChildByTag(2)->getPosition().equals(engine::Point(200, 400)));
    EXPECT_TRUE(root->getChildByTag(6)->getPosition().equals(engine::Point(20, 40)));

    // A top-left position converted twice lands back where the file put it.
    engine::LayoutProperty p;
    p.name = "position";
    p.containerSize = engine::Size(640, 960);
    // Measured from the top of a 960-high container, y 100 becomes 860, and the second conversion
    // turns 860 back into 100.
    EXPECT_TRUE(ZyDesignerPosition(p, engine::Point(30, 100), 1).equals(engine::Point(30, 100)));
    const engine::Point percent = ZyDesignerPosition(p, engine::Point(50, 50), 4);
    EXPECT_NEAR(percent.x, 2048, 1e-2);  // 50 % of 640, then 320 % of 640
    // The height goes the same way: 50 % of 960 is 480, then 480 % of 960 is 4608.
    EXPECT_NEAR(percent.y, 4608, 1e-2);
    // A layout that is not there gives null, so callers have to check before using the node.
    EXPECT_EQ(ZyEffectManager::GET_CCBI_Node("missing.ccbi"), nullptr);
}

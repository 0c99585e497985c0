// The tutorial's widgets on screen: the guide mask with its hole, frames and arrow, the touch
// cover and the speech dialog.
#include <gtest/gtest.h>

#include "../../ScreenFixture.h"

#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/UI/ZyTutorialLayer.h"
#include "engine/effects/RenderTexture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

namespace {

using testscreen::Beneath;

// Drives the tutorial widgets through simulated taps and frames, then reads back what they built.
// The fixture registers the pictures and starts a scene with a Beneath layer in it, whose touch
// count rises when a tap gets past the widget above it. Most tests add a mask or cover straight to
// that scene and compare the touch count with the tutorial's current step. The last test goes
// through ZyTutorialGuide instead, on a screen pushed to SceneManager. The tutorial manager is a
// shared instance, so a test that depends on the step sets it first.
struct TutorialWidgets : ::testing::Test {
    engine::test::Rig rig;
    engine::Scene* scene = nullptr;
    Beneath* beneath = nullptr;
    ZyTutorialManager* tutorial = nullptr;

    void SetUp() override {
        // The picture sizes feed later expectations: the circle's 100 x 100 divides the ring's
        // scale, the arrow's height of 60 spaces the text, and the dialog background's 265 fixes
        // where the dialog stands.
        rig.addFile("guide_circle.png", engine::test::pngHeader(100, 100));
        rig.addFile("guide_arrow.png", engine::test::pngHeader(40, 60));
        rig.addFile("teacher.png", engine::test::pngHeader(260, 300));
        rig.addFile("guideDialog_bg.png", engine::test::pngHeader(640, 265));
        scene = rig.runScene();
        beneath = Beneath::create();
        // Added before any widget, so that masks and covers added later lie over it and get the
        // touch first.
        scene->addChild(beneath);
        tutorial = ZyTutorialManager::sharedInstance();
    }

    // Sets the layer up before it joins the scene, then runs one frame so that it is on stage when
    // the test taps. The point p is the hole's lower left corner, w and h its size; a size of 0 x
    // 0 makes no hole.
    ZyGuideMaskLayer* mask(float w, float h, const engine::Point& p, int arrow, const char* text,
                           int frame) {
        ZyGuideMaskLayer* layer = ZyGuideMaskLayer::create();
        layer->onSetSpriteAndPosition(w, h, p, arrow, text, frame);
        scene->addChild(layer);
        rig.stepFrames(1);
        return layer;
    }
};

}  // namespace

// The hole runs from (100, 200) to (220, 280), so the first two taps land inside it and (400, 600)
// outside. Letting touches through and completing the step are separate effects: the first goes on
// for as long as the layer stands, the second happens a single time.
TEST_F(TutorialWidgets, ATouchInTheHoleReachesTheControlAndCompletesTheStepOnce) {
    tutorial->setCurrentStep(105);
    mask(120, 80, engine::Point(100, 200), kZyArrowNone, nullptr, kZyMaskFrameDimmed);
    rig.tap(engine::Point(160, 240));
    EXPECT_EQ(beneath->touches, 1);
    // Completing step 105 leads to 200, not 106, so the next step can't be worked out by adding
    // one.
    EXPECT_EQ(tutorial->getCurrentStep(), 200);
    rig.tap(engine::Point(110, 210));
    EXPECT_EQ(beneath->touches, 2);
    EXPECT_EQ(tutorial->getCurrentStep(), 200);  // once only
    rig.tap(engine::Point(400, 600));            // outside: swallowed
    EXPECT_EQ(beneath->touches, 2);
    EXPECT_EQ(tutorial->getCurrentStep(), 200);
}

TEST_F(TutorialWidgets, AnOwnerThatCompletesTheStepItselfTurnsTheHoleOff) {
    tutorial->setCurrentStep(105);
    ZyGuideMaskLayer* layer = ZyGuideMaskLayer::create();
    // With this off the hole still passes touches, but the step stays at 105 until the owner
    // completes it.
    layer->setHoleCompletesStep(false);
    layer->onSetSpriteAndPosition(120, 80, engine::Point(100, 200), kZyArrowNone, nullptr, 7);
    scene->addChild(layer);
    rig.stepFrames(1);
    rig.tap(engine::Point(160, 240));
    EXPECT_EQ(beneath->touches, 1);
    EXPECT_EQ(tutorial->getCurrentStep(), 105);
    // Frame 7 adds neither a mask nor a circle.
    EXPECT_EQ(layer->getMaskTexture(), nullptr);
    EXPECT_EQ(layer->getCircleSprite(), nullptr);

    // Without a hole every touch is swallowed.
    ZyGuideMaskLayer* full = mask(0, 0, engine::Point(100, 200), kZyArrowNone, nullptr, 0);
    // The same point as before. The earlier layer with its hole is still in the scene, so the
    // count staying at 1 shows that the newer layer takes the touch first.
    rig.tap(engine::Point(160, 240));
    EXPECT_EQ(beneath->touches, 1);
    EXPECT_EQ(full->getHoleLayer(), nullptr);
}

TEST_F(TutorialWidgets, TheDimmedFrameCutsTheHoleOutOfAWindowSizedMask) {
    ZyGuideMaskLayer* layer =
        mask(120, 80, engine::Point(100, 200), kZyArrowNone, nullptr, kZyMaskFrameDimmed);
    // The mask is a render texture cleared to a translucent black, into which the hole layer is
    // drawn to erase a rectangle.
    engine::RenderTexture* texture = layer->getMaskTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getSprite()->getContentSize(), engine::Size(640, 960));
    // The centre of the 640 x 960 window, as the texture is placed by its middle.
    EXPECT_EQ(texture->getPosition(), engine::Point(320, 480));
    EXPECT_EQ(texture->getSprite()->getBlendFunc(), engine::BlendFunc::alphaNonPremultiplied());
    // An alpha of 153 is 60 percent of 255.
    EXPECT_EQ(texture->getClearColor(), engine::Color4(0, 0, 0, 153));
    const auto& items = texture->getCapturedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].node, layer->getHoleLayer());
    // The source factor is zero, so the hole's own colour adds nothing, and what is already there
    // is multiplied by one minus the hole's alpha. An opaque hole turns the mask's alpha of 153
    // into 153 x (1 - 1) = 0, which is fully clear. Ordinary alpha blending would paint a
    // rectangle instead of cutting one.
    EXPECT_EQ(items[0].blend,
              engine::BlendFunc(engine::blend::kZero, engine::blend::kOneMinusSrcAlpha));
    EXPECT_EQ(items[0].quad[0], engine::Point(100, 200));
    // The corner opposite to quad[0]: 100 + 120 = 220 and 200 + 80 = 280.
    EXPECT_EQ(items[0].quad[3], engine::Point(220, 280));
    EXPECT_EQ(layer->getCircleSprite(), nullptr);

    // The mask's sprite carries the layer's opacity.
    layer->setOpacity(90);
    EXPECT_EQ(texture->getSprite()->getOpacity(), 90);
    EXPECT_EQ(layer->getOpacity(), 90);
    layer->setColor(engine::Color3(1, 2, 3));
    // Compared with the sprite and not with the colour just set, since the layer reports whatever
    // its mask sprite holds.
    EXPECT_EQ(layer->getColor(), texture->getSprite()->getColor());
    EXPECT_FALSE(layer->isOpacityModifyRGB());
}

TEST_F(TutorialWidgets, AMaskRectSetFirstIsTheOneTheDimmedFrameKeeps) {
    ZyGuideMaskLayer* layer = ZyGuideMaskLayer::create();
    // The point is the rectangle's centre: 262.5 is half of 525, so this mask covers the lower 525
    // points of the window and leaves the rest undimmed. It has to be set before the frame is
    // chosen, because the dimmed frame makes a window-sized mask when there is none yet.
    layer->setMaskRect(engine::Point(320, 262.5f), 640, 525);
    engine::RenderTexture* texture = layer->getMaskTexture();
    ASSERT_NE(texture, nullptr);
    layer->setMaskRect(engine::Point(0, 0), 10, 10);  // only the first counts
    layer->onSetSpriteAndPosition(120, 80, engine::Point(100, 200), kZyArrowNone, nullptr,
                                  kZyMaskFrameDimmed);
    // The same pointer shows that the texture was reused; one made anew for the frame would be 960
    // high.
    EXPECT_EQ(layer->getMaskTexture(), texture);
    EXPECT_EQ(texture->getSprite()->getContentSize(), engine::Size(640, 525));
    EXPECT_EQ(texture->getPosition(), engine::Point(320, 262.5f));
}

TEST_F(TutorialWidgets, TheCircleFrameRingsTheHoleWithoutDimming) {
    ZyGuideMaskLayer* layer =
        mask(120, 80, engine::Point(100, 200), kZyArrowNone, nullptr, kZyMaskFrameCircle);
    EXPECT_EQ(layer->getMaskTexture(), nullptr);
    engine::Sprite* circle = layer->getCircleSprite();
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->getScaleX(), 1.5f);  // (120 + 30) / 100
    EXPECT_FLOAT_EQ(circle->getScaleY(), 1.0f);  // (80 + 20) / 100
    // The hole's centre: 100 + 120 / 2 = 160 and 200 + 80 / 2 = 240.
    EXPECT_EQ(circle->getPosition(), engine::Point(160, 240));
    // Without a mask the layer reads white and opaque.
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_EQ(layer->getColor(), engine::Color3(255, 255, 255));
    // It pulses: out over 0.4 s.
    rig.advance(0.2);
    // Halfway through the fade the exact opacity doesn't matter, only that it has left 255.
    EXPECT_LT(circle->getOpacity(), 255);
}

TEST_F(TutorialWidgets, TheArrowPointsAtTheHoleAndTheTextStaysInTheWindow) {
    struct Case {
        int arrow;
        engine::Point hole;
        float rotation;
        engine::Point arrowAt, labelAnchor, labelAt;
    };
    // A 120 x 80 hole and an arrow 60 high; the text's width comes from a label like it.
    ZyLabel* probe = ZyLabel::create("Tap here", "JLinXin.ttf", 38);
    // Measured rather than written down, so the expected positions follow the font's real width.
    // It holds only while the layer sets short texts in this same font and size.
    const float lw = probe->getContentSize().width;
    // Each arrow touches the middle of one side of the hole, and the text starts where the arrow
    // ends. For the bottom arrow the tip is at y 200 and the text's top at 200 - 60 = 140. For the
    // top one the tip is at 280 and the text begins at 280 + 60 + 10 = 350. The side arrows add or
    // take 60 in x: 220 + 60 = 280 and 300 - 60 = 240. The last two rows push the centred text
    // past a window edge.
    const Case cases[] = {
        {kZyArrowBottom, {100, 200}, 0, {160, 200}, {0, 1}, {160 - lw / 2, 140}},
        {kZyArrowTop, {100, 200}, 180, {160, 280}, {0, 0}, {160 - lw / 2, 350}},
        {kZyArrowRight, {100, 200}, -90, {220, 240}, {0, 0.5f}, {280, 240}},
        {kZyArrowLeft, {300, 200}, 90, {300, 240}, {1, 0.5f}, {240, 240}},
        {kZyArrowBottom, {0, 200}, 0, {60, 200}, {0, 1}, {0, 140}},            // clamped to 0
        {kZyArrowBottom, {600, 200}, 0, {660, 200}, {0, 1}, {640 - lw, 140}},  // to W - lw
    };
    for (const Case& c : cases) {
        ZyGuideMaskLayer* layer = mask(120, 80, c.hole, c.arrow, "Tap here", kZyMaskFrameCircle);
        engine::Sprite* arrow = layer->getArrowSprite();
        ASSERT_NE(arrow, nullptr) << c.arrow;
        // The anchor is the middle of the picture's top edge, so the arrow turns about its tip and
        // the tip stays on the hole whatever the rotation.
        EXPECT_EQ(arrow->getAnchorPoint(), engine::Point(0.5f, 1));
        EXPECT_FLOAT_EQ(arrow->getRotation(), c.rotation) << c.arrow;
        EXPECT_EQ(arrow->getPosition(), c.arrowAt) << c.arrow;
        engine::Node* label = layer->getTextLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getAnchorPoint(), c.labelAnchor) << c.arrow;
        EXPECT_EQ(label->getPosition(), c.labelAt) << c.arrow << " at " << c.hole.x;
        // Each case starts without the layer of the case before it.
        layer->removeFromParent();
    }
    // Texts of 16 bytes or more are set smaller.
    ZyGuideMaskLayer* longText =
        mask(120, 80, {100, 200}, kZyArrowNone, "sixteen bytes ok", kZyMaskFrameCircle);
    // The text is exactly 16 bytes long, the shortest that gets the smaller size of 34 instead of
    // 38.
    EXPECT_FLOAT_EQ(static_cast<ZyLabel*>(longText->getTextLabel())->getFontSize(), 34);
    EXPECT_EQ(longText->getArrowSprite(), nullptr);
}

TEST_F(TutorialWidgets, TheCoverCompletesTheStepOnTouchAndStaysArmedInto608) {
    CGameData::sharedInstance()->ParseDisStrData("<D><Str ID='500' Desp='Touch to go on'/></D>");
    // Taken before the cover enters, since the check below is that the count of stacked layers
    // doesn't move.
    unsigned stacked = ZyLayout::sharedInstance()->layerCount();
    ZyTutorialLayer* cover = ZyTutorialLayer::create();
    scene->addChild(cover);
    rig.stepFrames(1);
    EXPECT_EQ(ZyLayout::sharedInstance()->layerCount(), stacked);  // enters as a plain layer
    EXPECT_EQ(cover->getTouchPriority(), -200);
    EXPECT_EQ(rig.textOf(cover->getChildByTag(ZyTutorialLayer::kHintTag)), "Touch to go on");
    EXPECT_EQ(cover->getChildByTag(ZyTutorialLayer::kHintTag)->getPosition(),
              engine::Point(320, 50));

    // Traces the one exception to a cover working once. The tap at 607 moves to 608 and leaves the
    // cover armed, the tap at 608 moves to 609 and disarms it, and the third tap changes nothing.
    tutorial->setCurrentStep(607);
    rig.tap(engine::Point(320, 480));
    EXPECT_EQ(tutorial->getCurrentStep(), 608);
    EXPECT_TRUE(cover->isTouchCompletesStep());
    rig.tap(engine::Point(320, 480));
    EXPECT_EQ(tutorial->getCurrentStep(), 609);
    EXPECT_FALSE(cover->isTouchCompletesStep());
    rig.tap(engine::Point(320, 480));
    EXPECT_EQ(tutorial->getCurrentStep(), 609);
    EXPECT_EQ(beneath->touches, 0);  // every touch swallowed
}

TEST_F(TutorialWidgets, TheDialogShowsItsTextAndLetsGoOfTheTeacherPicture) {
    ZyTutorialDialog* dialog = ZyTutorialDialog::create();
    ASSERT_NE(dialog, nullptr);
    // The dialog has no parent here, so this reference keeps it alive over the frame stepped
    // below. The matching release is what lets it go, and with it the picture.
    dialog->retain();
    dialog->setContentText("Drag a stone.");
    EXPECT_EQ(dialog->getContentLabel()->getString(), "Drag a stone.");
    EXPECT_EQ(dialog->getContentLabel()->getPosition(), engine::Point(280, 25));
    // The cached picture must be there first, or its absence at the end would prove nothing.
    EXPECT_NE(engine::TextureCache::getInstance()->textureForKey("teacher.png"), nullptr);
    rig.stepFrames(1);
    dialog->release();
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("teacher.png"), nullptr);
}

namespace {

// Counts direct children only; a cover nested deeper in the screen is missed.
unsigned coversOn(engine::Node* screen) {
    unsigned n = 0;
    for (engine::Object* o : *screen->getChildren())
        if (dynamic_cast<ZyTutorialLayer*>(o)) ++n;
    return n;
}

}  // namespace

TEST_F(TutorialWidgets, TheDialogComesWithADimmedCoverOnTheRunningScreen) {
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    CGameData::sharedInstance()->ParseDisStrData("<D><Str ID='279' Desp='Drag a stone.'/></D>");
    ZyLayer* screen = ZyLayer::create();
    SceneManager::sharedInstance()->pushLayer(screen);
    rig.stepFrames(1);

    tutorial->setCurrentStep(102);  // no speech: nothing at all
    // Step 102 has no speech, so neither a dialog nor a cover may appear; a cover alone would
    // block the screen with nothing to read.
    ZyTutorialGuide::sharedInstance()->showTutorialDialog();
    EXPECT_EQ(ZyTutorialGuide::sharedInstance()->getCoverLayer(), nullptr);
    EXPECT_EQ(coversOn(screen), 0u);

    tutorial->setCurrentStep(101);
    ZyTutorialGuide::sharedInstance()->showTutorialDialog();
    ZyTutorialLayer* cover = ZyTutorialGuide::sharedInstance()->getCoverLayer();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getParent(), screen);
    EXPECT_EQ(cover->getZOrder(), 180);
    // 105 is the tag of the dimming layer here, not a tutorial step.
    auto* dim = dynamic_cast<engine::ColorLayer*>(cover->getChildByTag(105));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 150);
    // A negative order draws the dimming behind children of the cover that have order 0 or above.
    EXPECT_EQ(dim->getZOrder(), -2);
    EXPECT_EQ(dim->getContentSize(), engine::Size(640, 960));
    ZyTutorialDialog* dialog = ZyTutorialGuide::sharedInstance()->getTutorialDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), cover);
    // Centred in height: (960 - 265) / 2 = 347.5. The background is as wide as the screen, so x is
    // 0.
    EXPECT_EQ(dialog->getPosition(), engine::Point(0, 347.5f));
    EXPECT_EQ(dialog->getContentLabel()->getString(), "Drag a stone.");

    // Again: a new cover in place of the old one, the same dialog moved onto it.
    ZyTutorialGuide::sharedInstance()->showTutorialDialog();
    EXPECT_EQ(coversOn(screen), 1u);
    // The old pointer is compared as an address and not read, because its cover has been taken off
    // the screen.
    EXPECT_NE(ZyTutorialGuide::sharedInstance()->getCoverLayer(), cover);
    EXPECT_EQ(ZyTutorialGuide::sharedInstance()->getTutorialDialog(), dialog);
    EXPECT_EQ(dialog->getParent(), ZyTutorialGuide::sharedInstance()->getCoverLayer());

    // Takes away the dialog and the dimming but leaves the cover itself, which stays on the screen
    // until removeTouchLayer.
    ZyTutorialGuide::sharedInstance()->removeTutorialDialog();
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(ZyTutorialGuide::sharedInstance()->getCoverLayer()->getChildByTag(105), nullptr);
    EXPECT_EQ(coversOn(screen), 1u);

    ZyTutorialGuide::sharedInstance()->setCoverLayerNext(false);
    EXPECT_FALSE(ZyTutorialGuide::sharedInstance()->getCoverLayer()->isTouchCompletesStep());
    ZyTutorialGuide::sharedInstance()->removeTouchLayer();
    EXPECT_EQ(coversOn(screen), 0u);
    EXPECT_EQ(ZyTutorialGuide::sharedInstance()->getCoverLayer(), nullptr);
    // Both calls run with no cover present and must do nothing.
    ZyTutorialGuide::sharedInstance()->removeTouchLayer();  // nothing left to remove
    ZyTutorialGuide::sharedInstance()->setCoverLayerNext(true);

    // A cover whose screen went away is forgotten safely by the next one.
    ZyTutorialGuide::sharedInstance()->coverTouchLayer();
    // Replacing the screen removes the cover along with it, without the guide being told; the
    // frames let that change finish before the next cover is asked for.
    SceneManager::sharedInstance()->replaceLayer(ZyLayer::create());
    rig.stepFrames(2);
    ZyTutorialGuide::sharedInstance()->coverTouchLayer();
    EXPECT_EQ(ZyTutorialGuide::sharedInstance()->getCoverLayer()->getParent(),
              SceneManager::sharedInstance()->getCurrentRunningLayer());
}

// Anchored screen points, the swallowing-layer stack, parent priorities and the view origin.
#include <gtest/gtest.h>

#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyLayer.h"
#include "engine/layout/NodeLoader.h"
#include "engine/scene/Layer.h"
#include "engine/test/Rig.h"

namespace {
// Window and design size are the same, so the rig itself adds no scaling and the expected points
// can be worked out in window pixels.
engine::test::RigOptions window(int w, int h) {
    engine::test::RigOptions o;
    o.frameWidth = w;
    o.frameHeight = h;
    o.designWidth = static_cast<float>(w);
    o.designHeight = static_cast<float>(h);
    return o;
}

// The defaults make a layer that counts as a swallowing parent: single touch and enabled. Changing
// either flag gives one that the parent lookup passes over.
engine::Layer* layerAt(int priority, bool oneByOne = true, bool enabled = true) {
    engine::Layer* l = engine::Layer::create();
    l->setTouchMode(oneByOne ? engine::TouchMode::OneByOne : engine::TouchMode::AllAtOnce);
    l->setTouchEnabled(enabled);
    l->setTouchPriority(priority);
    return l;
}
}  // namespace

TEST(ZyLayout, ScreenPointFromEachAnchor) {
    struct Case {
        int w, h;
        float x, y;
        // From 0 to 8 the column is a % 3 (left, centre, right) and the row is a / 3 counted from
        // the bottom. So 7 is the centre of the top row.
        int a;
        engine::Point p;
    };
    // The offset is added to the anchor point, and a negative one leads back inside: anchor 8 on
    // 640x960 with -256, -52 gives 640 - 256 = 384 and 960 - 52 = 908.
    const Case cases[] = {
        {640, 1136, 10, 20, 0, {10, 20}},
        {640, 1136, 10, 20, 4, {330, 588}},
        {640, 1136, 10, 20, 8, {650, 1156}},
        {640, 960, 0, -160, 7, {320, 800}},
        {640, 960, -256, -52, 8, {384, 908}},
        {640, 960, 10, 20, 2, {650, 20}},
        {640, 960, 10, 20, 3, {10, 500}},
        {640, 960, 10, 20, 5, {650, 500}},
        {640, 960, 10, 20, 6, {10, 980}},
        {640, 960, 10, 20, -1, {330, 20}},  // centre column, bottom row
        {640, 960, 10, 20, -2, {330, 20}},
        {640, 960, 10, 20, -3, {10, 500}},  // -3 % 3 is 0: left; outside -2..8: middle
        {640, 960, 10, 20, 9, {10, 500}},   // left column, middle row
        {640, 960, 10, 20, 11, {650, 500}},
    };
    for (const Case& c : cases) {
        engine::test::Rig rig(window(c.w, c.h));
        // A new rig starts without a design size, so it is set again for each case. Equal to the
        // window, it keeps both scales at 1.
        ZyLayout::sharedInstance()->setDesignSize(
            engine::Size(static_cast<float>(c.w), static_cast<float>(c.h)));
        engine::Point p = ZyGetScreenPoint(c.x, c.y, c.a);
        EXPECT_TRUE(p.equals(c.p))
            << c.a << " on " << c.w << "x" << c.h << ": " << p.x << "," << p.y;
    }
}

TEST(ZyLayout, ScalesAreWindowOverDesign) {
    engine::test::Rig rig(window(640, 960));
    EXPECT_FLOAT_EQ(ZyGetScaleX(), 1.0f);  // no design size yet
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(320, 480));
    EXPECT_FLOAT_EQ(ZyGetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(ZyGetScaleY(), 2.0f);
    // Offsets are in design units and get scaled, while the anchor is in window pixels: 640 - 10 *
    // 2 = 620 and 960 - 20 * 2 = 920.
    EXPECT_TRUE(ZyGetScreenPoint(-10, -20, kZyAlignmentTopRight).equals(engine::Point(620, 920)));
}

TEST(ZyLayout, StackGivesTheNextPriorityTenBelowTheTop) {
    engine::test::Rig rig;
    ZyLayout* layout = ZyLayout::sharedInstance();
    EXPECT_EQ(layout->topLayer(), nullptr);
    // An empty stack counts as a top priority of 0, so the first layer gets -10.
    EXPECT_EQ(layout->getNextTopLayerEventPriority(), -10);
    layout->popLayer();  // nothing on an empty stack
    EXPECT_EQ(layout->layerCount(), 0u);
    ZyLayer* a = ZyLayer::create();
    a->setTouchPriority(-10);
    ZyLayer* b = ZyLayer::create();
    b->setTouchPriority(-20);
    layout->pushLayer(a);
    layout->pushLayer(b);
    rig.stepFrames(1);  // the autorelease pool drains: the stack keeps them
    EXPECT_EQ(layout->topLayer(), b);
    // Derived from the top layer's own priority, -20 - 10, and not from the number of layers.
    EXPECT_EQ(layout->getNextTopLayerEventPriority(), -30);
    layout->popLayer();
    EXPECT_EQ(layout->topLayer(), a);
    EXPECT_EQ(layout->getNextTopLayerEventPriority(), -20);
    layout->popLayer();
    EXPECT_EQ(layout->getNextTopLayerEventPriority(), -10);
}

TEST(ZyLayout, ParentPriorityComesFromTheNearestSingleTouchLayerAbove) {
    engine::test::Rig rig;
    ZyLayout* layout = ZyLayout::sharedInstance();
    engine::Layer* outer = layerAt(-10);
    engine::Layer* screen = layerAt(-20);
    // The two layers to be passed over have priorities of their own, -70 and -80, so picking the
    // wrong one would show in the result.
    engine::Layer* multi = layerAt(-70, false);
    engine::Layer* off = layerAt(-80, true, false);
    engine::Node* holder = engine::Node::create();
    engine::Node* button = engine::Node::create();
    outer->addChild(screen);
    screen->addChild(multi);
    multi->addChild(off);
    off->addChild(holder);
    holder->addChild(button);
    // The search climbs from the button past the plain holder, the disabled layer and the
    // multi-touch layer, and stops at the screen with -20. It does not go on to the outer layer
    // with -10.
    EXPECT_EQ(layout->getParentSwallowEventLayerPriority(button), -20);
    EXPECT_EQ(layout->getParentSwallowEventLayerPriority(button) - kZyButtonPriorityOffset, -25);
    EXPECT_EQ(layout->getParentSwallowEventLayerPriority(screen), -10);  // itself excluded
    // With no layer above, the answer is 0, the same as for a null node further down.
    EXPECT_EQ(layout->getParentSwallowEventLayerPriority(outer), 0);
    engine::Node* bare = engine::Node::create();
    bare->addChild(engine::Node::create());
    EXPECT_EQ(layout->getParentSwallowEventLayerPriority(
                  bare->getChildren()->objectAtIndexAs<engine::Node>(0)) -
                  kZyButtonPriorityOffset,
              -5);
    EXPECT_EQ(layout->getParentSwallowEventLayerPriority(nullptr), 0);
}

TEST(ZyLayout, DesignLengthsInRealPixels) {
    engine::test::Rig rig;
    ZyLayout* layout = ZyLayout::sharedInstance();
    EXPECT_FLOAT_EQ(layout->convertDesignToReal(320), 320);  // no design width yet
    layout->setDesignSize(engine::Size(640, 960));
    layout->setRealUISize(engine::Size(1080, 1620));
    // 320 of 640 design points are half the width, so the result is half of 1080.
    EXPECT_FLOAT_EQ(layout->convertDesignToReal(320), 540);
}

TEST(ZyLayout, GameViewOriginIsTheLetterboxInWholePoints) {
    struct Case {
        int w, h;
        engine::Point origin;
    };
    // The smaller of the two window ratios is the scale: 1536 / 640 = 2.4 and 2048 / 960 = 2.1333
    // give 2.1333. What is left over on the other axis is halved, as in (1136 - 960) / 2 = 88.
    const Case cases[] = {
        {1536, 2048, {40, 0}},  // scale 2.1333: 720 - 640 = 80 points across
        {640, 1136, {0, 88}},
        {1080, 2400, {0, 231}},  // 1422.2 - 960 truncated to 462, halved
        {640, 960, {0, 0}},
    };
    for (const Case& c : cases) {
        engine::test::RigOptions o;
        o.frameWidth = c.w;
        o.frameHeight = c.h;
        engine::test::Rig rig(o);
        ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
        engine::Point p = ZyLayout::sharedInstance()->getGameViewOriginal();
        EXPECT_TRUE(p.equals(c.origin)) << c.w << "x" << c.h << ": " << p.x << "," << p.y;
    }
}

TEST(ZyLayout, LoaderLibraryIsMadeOnceWithTheBaseLoaders) {
    engine::test::Rig rig;
    engine::NodeLoaderLibrary* library = ZyLayout::sharedInstance()->getLoaderLibrary();
    ASSERT_NE(library, nullptr);
    rig.stepFrames(1);  // kept past the frame's pool
    EXPECT_EQ(ZyLayout::sharedInstance()->getLoaderLibrary(), library);
    for (const char* name : {"Node", "Layer", "Sprite", "Menu"})
        EXPECT_NE(library->getLoader(name), nullptr) << name;
}

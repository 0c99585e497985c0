// The view: show-all scales and letterbox offsets, touch conversion and both scissors.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/View.h"
#include "engine/test/Rig.h"

using namespace engine;

// The scale is the smaller of width / 640 and height / 960, and the space left over is halved. For
// 1080 x 2400 that is the smaller of 1.6875 and 2.5; the design is then 1620 pixels high, and
// (2400 - 1620) / 2 = 390.
TEST(View, ShowAllScalesEvenlyAndCentresTheDesign) {
    struct Case {
        int width, height;
        float scale;
        Point origin;
    };
    const Case cases[] = {
        {640, 960, 1.0f, {0, 0}},
        {640, 1136, 1.0f, {0, 88}},
        {1536, 2048, 2.1333333f, {85.333333f, 0}},
        {1080, 2400, 1.6875f, {0, 390}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        test::RigOptions options;
        options.frameWidth = c.width;
        options.frameHeight = c.height;
        // Each case builds its own rig for its frame size, so the director and the view are
        // fetched after it, not once before the loop.
        test::Rig rig(options);
        Director* director = Director::getInstance();
        View* view = director->getView();
        EXPECT_NEAR(view->getScaleX(), c.scale, 1e-5);
        EXPECT_EQ(view->getScaleX(), view->getScaleY());
        EXPECT_TRUE(view->getViewPortRect().origin.equals(c.origin, 1e-3f));
        EXPECT_TRUE(view->getViewPortRect().size.equals(Size(640 * c.scale, 960 * c.scale), 1e-2f));
        // These sizes are in design points, so they stay the same for every frame.
        EXPECT_EQ(director->getWinSize(), Size(640, 960));
        EXPECT_EQ(director->getVisibleSize(), Size(640, 960));
        EXPECT_EQ(director->getVisibleOrigin(), Point(0, 0));
    }
    // The 40-point side bar of the 1536 x 2048 frame.
    test::RigOptions options;
    options.frameWidth = 1536;
    options.frameHeight = 2048;
    test::Rig rig(options);
    View* view = Director::getInstance()->getView();
    // The bar is 85.33 pixels wide; divided by the scale 2.1333 that is 40 points.
    EXPECT_NEAR(view->getViewOrigin().x / view->getScaleX(), 40, 1e-4);
}

// The frame is as wide as the design, so the scale is 1 and the spare 176 pixels make two bars of
// 88.
TEST(View, FramePixelsInTheLetterboxMapToDesignPoints) {
    test::RigOptions options;
    options.frameWidth = 640;
    options.frameHeight = 1136;
    test::Rig rig(options);
    View* view = Director::getInstance()->getView();
    struct Case {
        Point pixel;  // from the frame's top-left
        Point viewPoint;
    };
    const Case cases[] = {
        {{0, 88}, {0, 0}},         // the design area's top-left corner
        {{320, 568}, {320, 480}},  // the centre
        {{10, 1048}, {10, 960}},   // its bottom-left corner
        {{10, 20}, {10, -68}},     // in the top bar, above the design area
    };
    // View points are measured down from the top of the design area and are not clamped: pixel row
    // 20 gives 20 - 88 = -68, inside the top bar.
    for (const Case& c : cases)
        EXPECT_TRUE(view->viewPointFromFramePixel(c.pixel).equals(c.viewPoint));
    // Design points count up from the bottom, so y is flipped on the way: 0 becomes 960 from the
    // top, plus the bar of 88 makes 1048.
    EXPECT_TRUE(view->framePixelFromPoint(Point(10, 0)).equals(Point(10, 1048)));

    // A touch through the rig arrives where it was aimed, in design points from the bottom-left.
    struct Probe : Layer {
        std::vector<Point> seen;
        bool touchBegan(Touch* t) override {
            seen.push_back(t->getLocation());
            return true;
        }
    };
    Scene* scene = rig.runScene();
    Probe* probe = new Probe();
    probe->init();
    probe->autorelease();
    probe->setTouchEnabled(true);
    probe->setTouchMode(TouchMode::OneByOne);
    scene->addChild(probe);
    // The rig turns this design point into frame pixels and the view turns it back, so the
    // equality below covers the round trip.
    rig.tap(Point(100, 200));
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_TRUE(probe->seen[0].equals(Point(100, 200)));
}

TEST(View, ScissorsRecordPointsScaledIntoPixelsAndPixelsAsGiven) {
    test::RigOptions options;
    options.frameWidth = 1536;
    options.frameHeight = 2048;
    test::Rig rig(options);
    // Sets a scissor, draws its children and switches it off again. The child's draw item records
    // the scissor in force when it was drawn, so it can be read after the visit.
    struct Clipper : Node {
        bool inPoints = true;
        void visit(Renderer& renderer, const AffineTransform& parentToWorld) override {
            if (inPoints)
                Director::getInstance()->getView()->setScissorInPoints(10, 20, 100, 50);
            else
                renderer.setScissorPixels(Rect(10, 20, 100, 50));
            Node::visit(renderer, parentToWorld);
            // Without this the scissor would outlast the node and clip whatever is drawn next.
            renderer.disableScissor();
        }
    };
    for (bool inPoints : {true, false}) {
        SCOPED_TRACE(inPoints ? "points" : "pixels");
        Clipper* clipper = new Clipper();
        clipper->init();
        clipper->autorelease();
        clipper->inPoints = inPoints;
        clipper->addChild(ColorLayer::create(Color4(0, 0, 0, 255), 10, 10));
        Renderer renderer;
        clipper->visit(renderer, AffineTransform::identity());
        ASSERT_EQ(renderer.items().size(), 1u);
        const DrawItem& item = renderer.items()[0];
        // The height is the limiting side in this frame, so this is the view's scale, about
        // 2.1333. Only x gets an offset, since the bars are at the sides: 10 points become 21.33 +
        // 85.33 = 106.67 pixels.
        float s = 2048.0f / 960.0f;
        if (inPoints) {
            EXPECT_TRUE(item.viewScissor.enabled);
            EXPECT_FALSE(item.pixelScissor.enabled);
            EXPECT_TRUE(item.viewScissor.pixels.equals(
                Rect(10 * s + 85.333333f, 20 * s, 100 * s, 50 * s), 1e-3f));
        } else {
            EXPECT_FALSE(item.viewScissor.enabled);
            EXPECT_TRUE(item.pixelScissor.enabled);
            // Pixels are neither scaled nor shifted, so the comparison can be exact.
            EXPECT_EQ(item.pixelScissor.pixels, Rect(10, 20, 100, 50));
        }
        EXPECT_FALSE(renderer.viewScissor().enabled);
    }
}

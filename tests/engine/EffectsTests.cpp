// Effects: gradient layers, progress timers, particle systems and motion streaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {

Scene* runScene(test::Rig& rig) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    rig.stepFrames(1);
    return scene;
}

// Picks one node's items out of the rig's list, as copies, so a test must call this again after a
// change. No frame is needed after adding a node. An empty result means that the node drew
// nothing.
std::vector<DrawItem> itemsOf(const test::Rig& rig, const Node* node) {
    std::vector<DrawItem> out;
    for (const DrawItem& item : rig.drawItems()) {
        if (item.node == node) out.push_back(item);
    }
    return out;
}

// A progress timer on a 100 x 20 sprite.
ProgressTimer* barOf100By20() {
    return ProgressTimer::create(Sprite::createWithTexture(Texture::create("bar.png", 100, 20)));
}

// Takes the points three at a time and adds up half the cross product of two edges. The absolute
// value makes the winding irrelevant; overlapping triangles would count twice. A bar of 30 x 20 is
// two triangles of 300, so 600. No points give 0.
float areaOf(const std::vector<Point>& triangles) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Point a = triangles[i + 1] - triangles[i], b = triangles[i + 2] - triangles[i];
        area += std::fabs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

// The smallest upright box round the points. It starts from the first point, so the list must not
// be empty.
Rect boxOf(const std::vector<Point>& points) {
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

TEST(GradientLayers, DrawBothEndsAlongTheirDirection) {
    test::Rig rig;
    Scene* scene = runScene(rig);
    GradientLayer* plain = GradientLayer::create(Color4(255, 0, 0, 255), Color4(0, 0, 255, 128));
    scene->addChild(plain);
    GradientLayer* sideways = GradientLayer::create(Color4(0, 0, 0, 0), Color4(255, 255, 255, 255), Point(1, 0));
    sideways->setContentSize(Size(100, 50));
    sideways->setPosition(Point(10, 20));
    scene->addChild(sideways);

    std::vector<DrawItem> items = itemsOf(rig, plain);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawKind::GradientLayer);
    EXPECT_EQ(items[0].worldBox(), Rect(0, 0, 640, 960));  // the window by default
    EXPECT_EQ(items[0].startColor, Color4(255, 0, 0, 255));
    EXPECT_EQ(items[0].endColor, Color4(0, 0, 255, 128));
    // With no direction given, the gradient runs straight down, from the start colour at the top
    // to the end colour at the bottom.
    EXPECT_EQ(items[0].direction, Point(0, -1));
    EXPECT_EQ(items[0].opacity, 255);
    items = itemsOf(rig, sideways);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].worldBox(), Rect(10, 20, 100, 50));
    EXPECT_EQ(items[0].direction, Point(1, 0));

    // The colourable colour is the start's; a fade scales the whole layer, ends untouched.
    plain->setColor(Color3(0, 255, 0));
    // The colour set has no alpha, so the start colour keeps its own 255.
    EXPECT_EQ(plain->getStartColor(), Color4(0, 255, 0, 255));
    plain->runAction(FadeOut::create(0.1f));
    // The fade lasts six frames after the one that starts it, so eight leave one to spare.
    rig.stepFrames(8);
    items = itemsOf(rig, plain);
    EXPECT_EQ(items[0].opacity, 0);
    EXPECT_EQ(items[0].startColor, Color4(0, 255, 0, 255));
    EXPECT_EQ(items[0].endColor, Color4(0, 0, 255, 128));
}

// Each row sets up a fresh timer outside any scene and checks the triangles it would show, in the
// sprite's own coordinates. Area and box are both needed: the sweeps of a quarter and an eighth
// share a box and differ only in area, while bars from the left and right share an area and differ
// only in place.
TEST(ProgressTimers, ShowThePartTheirSettingsGive) {
    test::Rig rig;
    struct Case {
        const char* name;
        ProgressTimerType type;
        // The midpoint is a fraction of the sprite's size, (0.5, 0.5) being (50, 10) here. The
        // rate says how far a bar's length follows the percentage along each axis; 0 keeps that
        // axis at full size.
        Point midpoint, rate;
        bool reverse;
        float percentage;
        float area;  // of the 2000 square points
        Rect box;
    };
    const ProgressTimerType bar = ProgressTimerType::Bar, radial = ProgressTimerType::Radial;
    // A bar growing along both axes at 50 % is 50 x 10, a quarter of the sprite. Sweeps start at
    // the top and run clockwise, or the other way when reversed. Angles stretch with the sprite:
    // an eighth ends at the top right corner (100, 20), leaving one triangle of 50 * 10 / 2 = 250.
    // Round the bottom left corner, the quarter from up to right already covers the whole sprite,
    // hence 2000 at 25 %.
    const Case cases[] = {
        {"bar from the left", bar, Point(0, 0.5f), Point(1, 0), false, 30, 600, Rect(0, 0, 30, 20)},
        {"bar from the right", bar, Point(1, 0.5f), Point(1, 0), false, 30, 600, Rect(70, 0, 30, 20)},
        {"bar from the centre", bar, Point(0.5f, 0.5f), Point(1, 0), false, 50, 1000, Rect(25, 0, 50, 20)},
        {"bar from the bottom", bar, Point(0.5f, 0), Point(0, 1), false, 25, 500, Rect(0, 0, 100, 5)},
        {"bar growing both ways", bar, Point(0.5f, 0.5f), Point(1, 1), false, 50, 500, Rect(25, 5, 50, 10)},
        {"reversed bar shows the rest", bar, Point(0, 0.5f), Point(1, 0), true, 30, 1400, Rect(30, 0, 70, 20)},
        {"full bar", bar, Point(0, 0.5f), Point(1, 0), false, 100, 2000, Rect(0, 0, 100, 20)},
        {"sweep of a quarter", radial, Point(0.5f, 0.5f), Point(1, 1), false, 25, 500, Rect(50, 10, 50, 10)},
        {"reversed sweep of a quarter", radial, Point(0.5f, 0.5f), Point(1, 1), true, 25, 500, Rect(0, 10, 50, 10)},
        {"sweep of an eighth", radial, Point(0.5f, 0.5f), Point(1, 1), false, 12.5f, 250, Rect(50, 10, 50, 10)},
        {"sweep of three quarters", radial, Point(0.5f, 0.5f), Point(1, 1), false, 75, 1500, Rect(0, 0, 100, 20)},
        {"whole turn", radial, Point(0.5f, 0.5f), Point(1, 1), false, 100, 2000, Rect(0, 0, 100, 20)},
        {"sweep round a corner", radial, Point(0, 0), Point(1, 1), false, 25, 2000, Rect(0, 0, 100, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* timer = barOf100By20();
        timer->setType(c.type);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percentage);
        std::vector<Point> shown = timer->shownTriangles();
        // Guards the calls to boxOf below, which read the first point.
        ASSERT_FALSE(shown.empty());
        EXPECT_NEAR(areaOf(shown), c.area, 1e-2);
        // The box is printed by hand because a failed equals would report no more than false.
        EXPECT_TRUE(boxOf(shown).equals(c.box, 1e-3f)) << boxOf(shown).origin.x << "," << boxOf(shown).origin.y << " "
                                                      << boxOf(shown).size.width << "x" << boxOf(shown).size.height;
    }
    // Nothing shows at 0 %, nor reversed at 100 %; percentages are clamped.
    ProgressTimer* timer = barOf100By20();
    EXPECT_TRUE(timer->shownTriangles().empty());
    timer->setType(ProgressTimerType::Bar);
    timer->setReverseDirection(true);
    // Clamped to 100, which leaves a reversed bar nothing to show.
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    EXPECT_TRUE(timer->shownTriangles().empty());
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    // A timer cannot exist without a sprite to show.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST(ProgressTimers, DrawTheShownPartInTheSpritesLook) {
    test::Rig rig;
    Scene* scene = runScene(rig);
    ProgressTimer* timer = barOf100By20();
    timer->setType(ProgressTimerType::Bar);
    timer->setMidpoint(Point(0, 0.5f));
    timer->setBarChangeRate(Point(1, 0));
    timer->setPercentage(40);
    timer->setPosition(Point(200, 100));  // content 100 x 20 round its centre
    timer->setColor(Color3(0, 255, 0));
    scene->addChild(timer);
    EXPECT_EQ(timer->getContentSize(), Size(100, 20));
    // Colour set on the timer reaches the sprite it wraps, and the draw item below carries it too.
    EXPECT_EQ(timer->getSprite()->getColor(), Color3(0, 255, 0));

    std::vector<DrawItem> items = itemsOf(rig, timer);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawKind::ProgressTimer);
    EXPECT_EQ(items[0].textureKey, "bar.png");
    EXPECT_EQ(items[0].percentage, 40);
    // Centred on (200, 100), the content begins at (150, 90); 40 % of the width of 100 leaves 40.
    EXPECT_EQ(items[0].worldBox(), Rect(150, 90, 40, 20));
    // One rectangle, as two separate triangles with no shared points.
    EXPECT_EQ(items[0].points.size(), 6u);
    EXPECT_EQ(items[0].color, Color3(0, 255, 0));

    // A label works as the sprite; an empty timer draws nothing.
    ProgressTimer* text = ProgressTimer::create(Label::create("abcd", "JLinXin.ttf", 10));
    text->setType(ProgressTimerType::Bar);
    text->setMidpoint(Point(0, 0.5f));
    text->setBarChangeRate(Point(1, 0));
    text->setPercentage(50);
    // Half of the label's width, at its full height: the text measures 20 x 12 here.
    EXPECT_TRUE(boxOf(text->shownTriangles()).equals(Rect(0, 0, 10, 12)));
    timer->setPercentage(0);
    // At 0 % the timer adds no item at all, rather than one without points.
    EXPECT_TRUE(itemsOf(rig, timer).empty());
}

TEST(ProgressTimers, ProgressActionsMoveThePercentage) {
    test::Rig rig;
    RefPtr<ProgressTimer> timer = barOf100By20();
    // Entered by hand, as no scene holds the timer and its actions have to run.
    timer->onEnter();
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(0.1f, 80));
    rig.stepFrames(4);  // three frames counted of six
    // Halfway from the 20 it showed at the start to 80: 20 + 60 * 3 / 6 = 50.
    EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
    rig.stepFrames(3);
    EXPECT_EQ(timer->getPercentage(), 80);
    // The action is removed in the same frame that reaches its end.
    EXPECT_EQ(timer->numberOfRunningActions(), 0u);

    // From-to starts from its own value, whatever the timer showed.
    RefPtr<ProgressFromTo> down = ProgressFromTo::create(0.2f, 100, 0);
    timer->runAction(Sequence::create({down, ProgressTo::create(0.1f, 60)}));
    // The starting frame already applies the action with no time passed, so the timer jumps from
    // 80 to 100.
    rig.stepFrames(1);
    EXPECT_EQ(timer->getPercentage(), 100);
    rig.stepFrames(6);
    // Six of the twelve frames of 0.2 s are counted, so half of the way from 100 to 0 is done.
    EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
    rig.stepFrames(6);  // the next part starts in the same frame, from 0
    EXPECT_NEAR(timer->getPercentage(), 0, 1e-3);
    rig.stepFrames(6);
    EXPECT_EQ(timer->getPercentage(), 60);

    // Clones run apart; neither has a reverse; a node that is no timer is left alone.
    RefPtr<ProgressTimer> other = barOf100By20();
    other->onEnter();
    other->runAction(down->clone());
    // One frame to start and twelve to run. The clone does its full course on another timer
    // although the original has already ended.
    rig.stepFrames(13);
    EXPECT_EQ(other->getPercentage(), 0);
    EXPECT_EQ(down->reverse(), nullptr);
    EXPECT_EQ(ProgressTo::create(1, 50)->reverse(), nullptr);
    RefPtr<Node> plain = Node::create();
    plain->onEnter();
    plain->runAction(ProgressTo::create(0.1f, 50));
    rig.stepFrames(8);
    // On a plain node the action still runs out its time and is removed, so it cannot hold up
    // whatever waits for it.
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

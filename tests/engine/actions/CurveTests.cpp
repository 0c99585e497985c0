// Curves: each ease against a hand-computed table, and eased actions end to end.
#include <gtest/gtest.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture.h"
#include "engine/test/Rig.h"

using namespace engine;

TEST(Curves, EachEaseAtQuarterSteps) {
    struct Case {
        EaseKind kind;
        float param;
        float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
    };
    const Case cases[] = {
        {EaseKind::In, 2, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        {EaseKind::In, 3, {0, 0.015625f, 0.125f, 0.421875f, 1}},
        {EaseKind::Out, 2, {0, 0.5f, 0.7071068f, 0.8660254f, 1}},
        {EaseKind::InOut, 2, {0, 0.125f, 0.5f, 0.875f, 1}},
        {EaseKind::InOut, 3, {0, 0.0625f, 0.5f, 0.9375f, 1}},
        {EaseKind::SineIn, 0, {0, 0.0761205f, 0.2928932f, 0.6173166f, 1}},
        {EaseKind::SineOut, 0, {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}},
        {EaseKind::SineInOut, 0, {0, 0.1464466f, 0.5f, 0.8535534f, 1}},
        // Elastic: 2^(10(t-1)) sin((t - 1 - p/4) 2pi/p), period p; out and in-out by symmetry.
        {EaseKind::ElasticIn, 0.3f, {0, -0.005524272f, -0.015625f, 0.088388348f, 1}},
        {EaseKind::ElasticOut, 0.3f, {0, 0.9116117f, 1.015625f, 1.005524272f, 1}},
        {EaseKind::ElasticOut, 0.45f, {0, 1.166115756f, 0.976061111f, 1.002762136f, 1}},
        {EaseKind::ElasticInOut, 0.3f, {0, -0.0078125f, 0.5f, 1.0078125f, 1}},
        // Bounce: 7.5625 t^2 on four arcs.
        {EaseKind::BounceIn, 0, {0, 0.02734375f, 0.234375f, 0.52734375f, 1}},
        {EaseKind::BounceOut, 0, {0, 0.47265625f, 0.765625f, 0.97265625f, 1}},
        {EaseKind::BounceInOut, 0, {0, 0.1171875f, 0.5f, 0.8828125f, 1}},
        // Back: t^2 ((s + 1) t - s), s = 1.70158 (times 1.525 for in-out).
        {EaseKind::BackIn, 0, {0, -0.064136563f, -0.0876975f, 0.182590312f, 1}},
        {EaseKind::BackOut, 0, {0, 0.817409688f, 1.0876975f, 1.064136563f, 1}},
        {EaseKind::BackInOut, 0, {0, -0.099681844f, 0.5f, 1.099681844f, 1}},
        // Exponential: 2^(10(t-1)), exactly 0 at 0; out by symmetry, exactly 1 at 1.
        {EaseKind::ExpoIn, 0, {0, 0.005524272f, 0.03125f, 0.176776695f, 1}},
        {EaseKind::ExpoOut, 0, {0, 0.823223305f, 0.96875f, 0.994475728f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(Ease::apply(c.kind, i * 0.25f, c.param), c.at[i], 1e-6)
                << "t=" << i * 0.25f;
        EXPECT_EQ(Ease::apply(c.kind, 1, c.param), 1.0f);
        EXPECT_EQ(Ease::apply(c.kind, 0, c.param), 0.0f);
    }
}

TEST(Curves, ReversedEasesRunTheCurveBackwards) {
    struct Case {
        EaseKind kind, reversed;
        float param, reversedParam;
    };
    const Case cases[] = {
        {EaseKind::In, EaseKind::In, 2, 0.5f},
        {EaseKind::Out, EaseKind::Out, 4, 0.25f},
        {EaseKind::InOut, EaseKind::InOut, 2, 2},
        {EaseKind::SineIn, EaseKind::SineOut, 2, 2},
        {EaseKind::SineInOut, EaseKind::SineInOut, 2, 2},
        {EaseKind::ElasticIn, EaseKind::ElasticOut, 0.3f, 0.3f},
        {EaseKind::BackOut, EaseKind::BackIn, 2, 2},
        {EaseKind::ExpoIn, EaseKind::ExpoOut, 2, 2},
        {EaseKind::BounceIn, EaseKind::BounceOut, 2, 2},
        {EaseKind::BackInOut, EaseKind::BackInOut, 2, 2},
    };
    test::Rig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Ease* r = Ease::create(c.kind, MoveBy::create(1, Point(10, 0)), c.param)->reverse();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getKind(), c.reversed);
        EXPECT_FLOAT_EQ(r->getParam(), c.reversedParam);
        // The rate kinds invert their rate instead; every other reversed curve is the original
        // walked from its end: g(t) = 1 - f(1 - t).
        if (c.kind == EaseKind::In || c.kind == EaseKind::Out) continue;
        for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
            EXPECT_NEAR(Ease::apply(r->getKind(), t, r->getParam()),
                        1 - Ease::apply(c.kind, 1 - t, c.param), 1e-5)
                << "t=" << t;
        }
    }
    EXPECT_EQ(Ease::create(EaseKind::In, MoveTo::create(1, Point()), 2)->reverse(), nullptr);
    EXPECT_FLOAT_EQ(Ease::create(EaseKind::ElasticIn, MoveBy::create(1, Point()))->getParam(),
                    0.3f);
}

TEST(Curves, EaseWrapsASequenceAndKeepsItsLength) {
    test::Rig rig;
    RefPtr<Node> node = Node::create();
    node->onEnter();
    // Two moves of 0.5 s; eased In(2), half the time covers a quarter of the progress.
    Sequence* two = Sequence::create(
        {MoveBy::create(0.5f, Point(100, 0)), MoveBy::create(0.5f, Point(0, 100))});
    node->runAction(Ease::create(EaseKind::In, two, 2));
    rig.stepFrames(31);  // 30 frames counted: t = 0.5
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(node->getPositionY(), 0);
    rig.stepFrames(30);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Point(100, 100));
}

TEST(Curves, JumpsAndBeziersEndExactlyAndFollowTheirPaths) {
    test::Rig rig;
    RefPtr<Node> node = Node::create();
    node->onEnter();
    node->setPosition(Point(10.1f, 20.3f));
    // Two jumps of height 30 over 0.1 s (6 frames): at t = 1/4 the first jump peaks.
    JumpBy* jump = JumpBy::create(0.1f, Point(60.7f, -15.1f), 30, 2);
    node->runAction(jump);
    rig.stepFrames(1);
    EXPECT_EQ(node->getPosition(), Point(10.1f, 20.3f));
    // At t = 1/2 the first landing: the line only.
    rig.stepFrames(3);
    EXPECT_TRUE(node->getPosition().equals(Point(10.1f + 60.7f / 2, 20.3f - 15.1f / 2), 1e-3f));
    rig.stepFrames(3);
    EXPECT_EQ(node->getPosition(), Point(10.1f, 20.3f) + Point(60.7f, -15.1f));

    // A quarter of the way through one jump: the height term is 30 x 4 x 0.25 x 0.75.
    node->setPosition(Point());
    Sequence* quarter =
        Sequence::create({JumpBy::create(0.4f, Point(24, 0), 30, 1), Delay::create(0)});
    node->runAction(quarter);
    rig.stepFrames(7);  // 6 of 24 frames
    EXPECT_TRUE(node->getPosition().equals(Point(6, 22.5f), 1e-3f));
    rig.stepFrames(18);

    // Bezier: relative controls; at t = 1/2 the point is (c1 + c2) x 3/8 + end / 8.
    node->setPosition(Point(5.3f, 7.7f));
    node->runAction(BezierBy::create(0.1f, Point(0, 40), Point(40, 40), Point(41.3f, 0.9f)));
    rig.stepFrames(4);
    EXPECT_TRUE(
        node->getPosition().equals(Point(5.3f + 15 + 41.3f / 8, 7.7f + 30 + 0.9f / 8), 1e-3f));
    rig.stepFrames(3);
    EXPECT_EQ(node->getPosition(), Point(5.3f, 7.7f) + Point(41.3f, 0.9f));

    // The "to" forms end on their goal from anywhere; the reverses retrace the way back.
    node->setPosition(Point(3.3f, -2.2f));
    BezierBy* curve = BezierBy::create(0.1f, Point(10, 30), Point(50, 30), Point(60, 0));
    node->runAction(Sequence::create(
        {BezierTo::create(0.1f, Point(0, 9), Point(9, 9), Point(17.7f, 1.1f)),
         JumpTo::create(0.1f, Point(-4.4f, 8.8f), 12, 3), curve, curve->reverse()}));
    rig.stepFrames(7);
    EXPECT_EQ(node->getPosition(), Point(17.7f, 1.1f));
    rig.stepFrames(6);
    EXPECT_EQ(node->getPosition(), Point(-4.4f, 8.8f));
    rig.stepFrames(9);  // half-way back: the same point as half-way out
    EXPECT_TRUE(node->getPosition().equals(Point(-4.4f, 8.8f) + Point(30, 22.5f), 1e-3f));
    rig.stepFrames(3);
    EXPECT_TRUE(node->getPosition().equals(Point(-4.4f, 8.8f), 1e-4f));
    EXPECT_EQ(JumpTo::create(1, Point(), 1, 1)->reverse(), nullptr);
    EXPECT_EQ(BezierTo::create(1, Point(), Point(), Point())->reverse(), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST(Curves, OvershootingEasesCarryTheNodePastTheEnd) {
    test::Rig rig;
    RefPtr<Node> node = Node::create();
    node->onEnter();
    node->runAction(Ease::create(EaseKind::BackOut, MoveBy::create(0.1f, Point(100, 0))));
    rig.stepFrames(4);  // t = 1/2: 108.77
    EXPECT_NEAR(node->getPositionX(), 108.76975f, 1e-3);
    rig.stepFrames(3);
    EXPECT_EQ(node->getPositionX(), 100);
}

TEST(Curves, TurnsTintsAndFlips) {
    test::Rig rig;
    RefPtr<Node> node = Node::create();
    node->onEnter();
    struct Turn {
        float from, to;
        float halfway;
    };
    // RotateTo takes the short way and ends exactly on its goal.
    const Turn turns[] = {{0, 90, 45},   {350, 10, 360}, {10, 350, 0},
                          {0, 270, -45}, {720, 30, 735}, {-170, 170, -180}};
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.from);
        node->setRotation(t.from);
        node->runAction(RotateTo::create(0.1f, t.to));
        rig.stepFrames(4);
        EXPECT_NEAR(node->getRotation(), t.halfway, 1e-3);
        rig.stepFrames(3);
        EXPECT_EQ(node->getRotation(), t.to);
    }
    // RotateBy turns any angle; its reverse turns back.
    node->setRotation(15);
    RotateBy* spin = RotateBy::create(0.1f, 2475);
    node->runAction(Sequence::create({spin, spin->reverse()}));
    rig.stepFrames(7);
    EXPECT_EQ(node->getRotation(), 15 + 2475);
    rig.stepFrames(6);
    EXPECT_EQ(node->getRotation(), 15);

    // Tints through Colorable; TintBy stays within the channel range, and its reverse undoes it.
    RefPtr<ColorLayer> layer = ColorLayer::create(Color4(100, 200, 50, 255));
    layer->onEnter();
    layer->runAction(TintTo::create(0.1f, 200, 0, 50));
    rig.stepFrames(4);
    EXPECT_EQ(layer->getColor(), Color3(150, 100, 50));
    rig.stepFrames(3);
    EXPECT_EQ(layer->getColor(), Color3(200, 0, 50));
    TintBy* shift = TintBy::create(0.1f, 40, 30, -20);
    layer->runAction(Sequence::create({shift, shift->reverse()}));
    rig.stepFrames(7);
    EXPECT_EQ(layer->getColor(), Color3(240, 30, 30));
    rig.stepFrames(6);
    EXPECT_EQ(layer->getColor(), Color3(200, 0, 50));
    layer->runAction(TintBy::create(0.1f, 100, -100, 0));
    rig.stepFrames(7);
    EXPECT_EQ(layer->getColor(), Color3(255, 0, 50));
    EXPECT_EQ(TintTo::create(1, 0, 0, 0)->reverse(), nullptr);
    EXPECT_EQ(RotateTo::create(1, 0)->reverse(), nullptr);

    // FlipX mirrors a sprite, and leaves other nodes alone.
    RefPtr<Sprite> sprite = Sprite::createWithTexture(Texture::create("a.png", 4, 4));
    sprite->onEnter();
    sprite->runAction(
        Sequence::create({FlipX::create(true), Delay::create(0.1f), FlipX::create(false)}));
    rig.stepFrames(1);
    EXPECT_TRUE(sprite->isFlipX());
    rig.stepFrames(6);
    EXPECT_FALSE(sprite->isFlipX());
    node->runAction(FlipX::create(true));
    rig.stepFrames(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(FlipX::create(true)->reverse(), nullptr);
}

// Curves: each ease against a hand-computed table, and eased actions end to end.
#include <gtest/gtest.h>

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/test/Rig.h"

using namespace engine;

TEST(Curves, EachEaseAtQuarterSteps) {
    struct Case {
        EaseKind kind;
        float param;
        float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
    };
    // In raises t to the rate and Out to one over it, so at t = 0.25 with rate 2 they give 0.0625
    // and 0.5. InOut bends each half separately: 0.5 * (2 * 0.25)^2 = 0.125, mirrored to 0.875 at
    // 0.75.
    const Case cases[] = {
        {EaseKind::In, 2, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        {EaseKind::In, 3, {0, 0.015625f, 0.125f, 0.421875f, 1}},
        {EaseKind::Out, 2, {0, 0.5f, 0.7071068f, 0.8660254f, 1}},
        {EaseKind::InOut, 2, {0, 0.125f, 0.5f, 0.875f, 1}},
        {EaseKind::InOut, 3, {0, 0.0625f, 0.5f, 0.9375f, 1}},
        {EaseKind::SineIn, 0, {0, 0.0761205f, 0.2928932f, 0.6173166f, 1}},
        {EaseKind::SineOut, 0, {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}},
        {EaseKind::SineInOut, 0, {0, 0.1464466f, 0.5f, 0.8535534f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(Ease::apply(c.kind, i * 0.25f, c.param), c.at[i], 1e-6) << "t=" << i * 0.25f;
        // Compared exactly, unlike the table above: an eased action must land on its target with
        // no rounding left over.
        EXPECT_EQ(Ease::apply(c.kind, 1, c.param), 1.0f);
    }
}

TEST(Curves, ReversedEasesRunTheCurveBackwards) {
    struct Case {
        EaseKind kind, reversed;
        float param, reversedParam;
    };
    // The power curves In and Out keep their kind and invert the rate, 4 becoming 0.25. InOut is
    // symmetric about its middle, so it stays as it is. The one-sided sine, elastic, back and
    // exponential kinds swap In and Out and keep the parameter.
    const Case cases[] = {
        {EaseKind::In, EaseKind::In, 2, 0.5f},
        {EaseKind::Out, EaseKind::Out, 4, 0.25f},
        {EaseKind::InOut, EaseKind::InOut, 2, 2},
        {EaseKind::SineIn, EaseKind::SineOut, 2, 2},
        {EaseKind::SineInOut, EaseKind::SineInOut, 2, 2},
        {EaseKind::ElasticIn, EaseKind::ElasticOut, 0.3f, 0.3f},
        {EaseKind::BackOut, EaseKind::BackIn, 2, 2},
        {EaseKind::ExpoIn, EaseKind::ExpoOut, 2, 2},
    };
    test::Rig rig;
    for (const Case& c : cases) {
        Ease* r = Ease::create(c.kind, MoveBy::create(1, Point(10, 0)), c.param)->reverse();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getKind(), c.reversed);
        EXPECT_FLOAT_EQ(r->getParam(), c.reversedParam);
    }
    // A move to a fixed point has no reverse, and the ease passes that null on instead of wrapping
    // it.
    EXPECT_EQ(Ease::create(EaseKind::In, MoveTo::create(1, Point()), 2)->reverse(), nullptr);
    EXPECT_FLOAT_EQ(Ease::create(EaseKind::ElasticIn, MoveBy::create(1, Point()))->getParam(), 0.3f);
}

TEST(Curves, EaseWrapsASequenceAndKeepsItsLength) {
    test::Rig rig;
    RefPtr<Node> node = Node::create();
    // The node is in no scene, so the test enters it by hand for its actions to run.
    node->onEnter();
    // Two moves of 0.5 s; eased In(2), half the time covers a quarter of the progress.
    Sequence* two = Sequence::create({MoveBy::create(0.5f, Point(100, 0)), MoveBy::create(0.5f, Point(0, 100))});
    node->runAction(Ease::create(EaseKind::In, two, 2));
    // The first frame only starts the action. Progress 0.5^2 = 0.25 of the sequence is half of the
    // first move: x = 50, y still 0.
    rig.stepFrames(31);  // 30 frames counted: t = 0.5
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(node->getPositionY(), 0);
    rig.stepFrames(30);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Point(100, 100));
}

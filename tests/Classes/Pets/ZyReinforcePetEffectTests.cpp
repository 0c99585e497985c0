// The reinforce and evolve effect tick by tick on the virtual clock: where the heads stand, the
// merge, the flowers drawn from lrand48, the result picture of each rarity, the angle one effect
// leaves to the next, the close that waits for the end and calls back once, and the tutorial hint.
#include "Pets/ZyReinforcePetEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../PetFixture.h"
#include "Global/Data/ZyCardData.h"
#include "Global/UI/ZySprite.h"
#include "PetScreenRig.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprites/Texture.h"

namespace {

// Kept in double, because onCircle does its sum in double and narrows to float only before the
// angle is added.
const double kPi = 3.14159265358979323846;

// The screen that made the effect: slid aside while it plays, called back when it closes.
class GrowthScreen : public ZyLayer {
public:
    static GrowthScreen* create() {
        auto* s = new GrowthScreen();
        return engine::finishCreate(s, s->init());
    }
    // Keeps only the bare pointer of the last object and takes no reference, so a test that
    // compares it must hold the parameter itself.
    void onClose(engine::Object* object) {
        ++calls;
        got = object;
    }
    int calls = 0;
    engine::Object* got = nullptr;

protected:
    GrowthScreen() = default;
};

// The base rig is built first, then the screen by its initializer, and only then does the
// constructor body show it. The controller is therefore null until show returns.
struct EffectRig : testpets::PetScreenRig {
    ZyNavigationController* controller = nullptr;
    GrowthScreen* screen = GrowthScreen::create();

    EffectRig() { controller = show(screen); }

    // The ids start at "100" so that no material shares the id "1" of the pet body. With n = 0 the
    // array is empty but not null, which is what an evolution without materials is given.
    static engine::Array* materials(int n) {
        engine::Array* cards = engine::Array::create();
        for (int i = 0; i < n; ++i)
            cards->addObject(testpets::Card::pet(std::to_string(100 + i), 158).make());
        return cards;
    }
    // Made and added as the growth screens do, and entered; no tick has run yet.
    ZyReinforcePetEffect* play(ZyReinforcePetEffect* effect, int heads,
                               engine::Object* parameter = nullptr) {
        // The cards and the callback are all set before addChild, so the effect has everything it
        // needs when it comes on stage.
        effect->setOblations(materials(heads));
        effect->setPetBody(testpets::Card::pet("1", 157).make());
        // The evolved card keeps the id "1" of the body and differs in its configuration, 159
        // instead of 157. Reading 159 back from the body card later proves that the swap took
        // place.
        if (effect->getEffectType() == kZyEffectEvolve)
            effect->setEvolveData(testpets::Card::pet("1", 159).make());
        effect->setRemoveCallback(
            screen, engine::selector<engine::ObjectSelector>(&GrowthScreen::onClose), parameter);
        controller->addChild(effect, 99);
        return effect;
    }
    // The rarity comes in as an int so that a table of cases can hold it, and it is cast back
    // here.
    ZyReinforcePetEffect* reinforce(int heads, int rarity = kZyReinforceSuccess) {
        return play(ZyReinforcePetEffect::create(kZyEffectReinforce,
                                                 static_cast<ZyReinforceResultRarity>(rarity)),
                    heads);
    }
    ZyReinforcePetEffect* evolve(int heads) {
        return play(ZyReinforcePetEffect::createWithNumber(kZyEffectEvolve, 7), heads);
    }
    // Ticks until the effect can be closed; false when it still runs after 10 s.
    bool runOut(ZyReinforcePetEffect* effect) {
        // Both flags are asked, so one helper serves either type of effect. 600 frames at 60 a
        // second make the 10 s.
        return rig.stepUntil(
            [effect] { return !effect->isReinforceRunning() && !effect->isEvolveRunning(); }, 600);
    }
    // Head offsets are measured from this point, and the flower test expects the body to stand
    // here.
    static engine::Point centre() { return engine::Point(320, 480); }
};

// The head must still exist. getHead gives null once the heads have merged into the body, so this
// is for the ticks before that.
engine::Point offsetOf(const ZySprite* head) { return head->getPosition() - EffectRig::centre(); }

// A length has no sign, so this cannot tell a radius of -2 from one of 2. Where the side matters,
// compare offsetOf with onCircle instead.
float distanceOf(const ZySprite* head) {
    const engine::Point d = offsetOf(head);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The place on a circle of `radius` of head i at `angle`, worked as the effect does.
engine::Point onCircle(int i, float radius, float angle) {
    // The circle has five places however many heads there are, 72 degrees apart and counted
    // anticlockwise from the top. With radius 120 and angle 0, head 0 is at (0, 120) and head 1 at
    // about (-114, 37). A negative radius gives the point opposite.
    const float a = static_cast<float>(2 * kPi * i / 5 + kPi / 2) + angle;
    return engine::Point(radius * std::cos(a), radius * std::sin(a));
}

// The margin of a thousandth of a point takes up the float rounding that builds up over many
// ticks.
void expectNear(const engine::Point& got, const engine::Point& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// Looks at direct children only and tells a flash by its type. The pointers are not owned and are
// good only while the effect keeps those children.
std::vector<engine::ColorLayer*> flashesOf(const ZyReinforcePetEffect* effect) {
    std::vector<engine::ColorLayer*> out;
    for (engine::Object* o : *effect->getChildren())
        if (auto* flash = dynamic_cast<engine::ColorLayer*>(o)) out.push_back(flash);
    return out;
}

// The flowers: empty sprites at z 10 scaled 2.5.
std::vector<engine::Point> flowersOf(const ZyReinforcePetEffect* effect) {
    // The positions keep the order of the child list, and the evolve test compares them index by
    // index with the order of the draws.
    std::vector<engine::Point> out;
    for (engine::Object* o : *effect->getChildren()) {
        auto* node = static_cast<engine::Node*>(o);
        // Comparing the scale with == is exact here, since 2.5 has an exact binary form.
        if (node->getZOrder() == ZyReinforcePetEffect::kFlowerZOrder && node->getScale() == 2.5f)
            out.push_back(node->getPosition());
    }
    return out;
}

}  // namespace

TEST(ZyReinforcePetEffect, ReinforceHeadsCircleForSixtyTicksThenStandInThePentagon) {
    EffectRig r;
    ZyReinforcePetEffect* effect = r.reinforce(5);
    ASSERT_EQ(effect->getHeadCount(), 5);
    r.rig.stepFrames(1);
    // One tick moves the effect's own time by 0.1, not by the sixtieth of a second that a frame
    // lasts.
    EXPECT_NEAR(effect->getTime(), 0.1, 1e-12);
    // Tick 1: the angle has fallen by 0.036 from where it started, clockwise from the top.
    for (int i = 0; i < 5; ++i)
        expectNear(offsetOf(effect->getHead(i)), onCircle(i, 120, -0.036f), "tick 1");
    r.rig.stepFrames(59);
    // Tick 60, the last on the circle: 60 falls of 0.03 plus 0.006 k.
    const float angle = ZyReinforceEffectMotion::sharedInstance()->reinforceAngle;
    // Tick k lowers the angle by 0.03 + 0.006 k, so the first fall is 0.036. The k from 1 to 60
    // add up to 1830, which gives 1.8 + 10.98 = 12.78 in all. The check counts from zero, so the
    // shared angle must be 0 when this test begins.
    EXPECT_NEAR(angle, -(60 * 0.03 + 0.006 * 1830), 1e-3);
    expectNear(offsetOf(effect->getHead(2)), onCircle(2, 120, angle), "tick 60");
    r.rig.stepFrames(1);
    // These places run clockwise from the top, while onCircle counts anticlockwise, so head 1 goes
    // to the right side here. They are fixed offsets and not points of the circle: (110, 20) is
    // about 112 from the centre, (60, -110) about 125.
    const engine::Point pentagon[] = {{0, 120}, {110, 20}, {60, -110}, {-60, -110}, {-110, 20}};
    for (int i = 0; i < 5; ++i) expectNear(offsetOf(effect->getHead(i)), pentagon[i], "tick 61");
    // The motion is shared by all effects. The step goes back to 0 so that the next circle starts
    // slowly, while the angle is left for it to carry on from.
    EXPECT_FLOAT_EQ(ZyReinforceEffectMotion::sharedInstance()->reinforceStep, 0);
    EXPECT_FLOAT_EQ(ZyReinforceEffectMotion::sharedInstance()->reinforceAngle, angle)
        << "the angle stays where the circle stopped";
    // The heads shrink into the body and are gone.
    r.rig.advance(1.1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(effect->getHead(i), nullptr) << i;
    EXPECT_TRUE(effect->isReinforceRunning()) << "the result picture is still to come";
    ASSERT_TRUE(r.runOut(effect));
    EXPECT_TRUE(effect->getResultPicture()->isVisible());
    EXPECT_FLOAT_EQ(effect->getResultPicture()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(effect->getBody()->getScale(), 1.0f);
}

TEST(ZyReinforcePetEffect, EvolveSpiralsInToTwoPastTheCentreAndBlossomsOncePerHead) {
    EffectRig r;
    // The seed is set before the effect is made and again below, so that the test can replay the
    // same draws. A further lrand48 call in the effect ahead of the flowers would shift the
    // expected distances.
    srand48(41);
    ZyReinforcePetEffect* effect = r.evolve(2);
    r.rig.stepFrames(1);
    // The radius starts at 160 and loses 2 a tick, so it is 158 after the first.
    EXPECT_FLOAT_EQ(distanceOf(effect->getHead(0)), 158);
    r.rig.stepFrames(80);
    // Tick 81: radius -2, the heads 2 points past the centre, opposite their angle.
    const float angle = ZyReinforceEffectMotion::sharedInstance()->evolveAngle;
    // 81 ticks take 162 from 160. The radius runs through zero before the spiral stops, and the
    // next ten ticks only wait.
    EXPECT_FLOAT_EQ(ZyReinforceEffectMotion::sharedInstance()->evolveRadius, -2);
    expectNear(offsetOf(effect->getHead(1)), onCircle(1, -2, angle), "tick 81");
    r.rig.stepFrames(10);
    EXPECT_TRUE(flashesOf(effect).empty()) << "tick 91 still waits";
    r.rig.stepFrames(1);
    EXPECT_EQ(flashesOf(effect).size(), 2u) << "tick 92: a flash a head";
    EXPECT_FLOAT_EQ(ZyReinforceEffectMotion::sharedInstance()->evolveRadius, 160);
    r.rig.stepFrames(1);
    // Tick 92 put the radius back to 160, and the tick after it adds another flash for each of the
    // two heads.
    EXPECT_EQ(flashesOf(effect).size(), 4u) << "tick 93 starts it all again";
    // Clears what has been recorded so far, so that the count below covers only the sounds from
    // here to the end.
    r.rig.audio()->clearEvents();
    ASSERT_TRUE(r.runOut(effect));
    EXPECT_EQ(effect->getHead(0), nullptr);
    EXPECT_EQ(effect->getHead(1), nullptr);

    // One blossom a head, each with four flowers at lrand48's distances below 200.
    srand48(41);
    std::vector<engine::Point> want;
    const engine::Point body = EffectRig::centre();
    for (int head = 0; head < 2; ++head) {
        float d[4];
        // The four distances of a head are drawn before any position is worked out, and one head
        // is finished before the next. A draw of 2^30, half the range, gives 100.
        for (float& dk : d)
            dk = static_cast<float>(static_cast<double>(lrand48()) * 200.0 / 2147483648.0);
        // Each head has five flowers: one on the body, then lower left, upper right, lower right
        // and upper left. Each distance is used for both x and y, so the flowers lie on the
        // diagonals.
        want.insert(want.end(),
                    {body, body + engine::Point(-d[0], -d[0]), body + engine::Point(d[1], d[1]),
                     body + engine::Point(d[2], -d[2]), body + engine::Point(-d[3], d[3])});
    }
    const std::vector<engine::Point> got = flowersOf(effect);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) expectNear(got[i], want[i], "flower");
    // Two heads with five flowers each make ten sounds.
    EXPECT_EQ(r.rig.audio()->eventsOf(engine::AudioEventKind::PlayEffect).size(), 10u)
        << "the result sound with every flower";
    EXPECT_EQ(effect->getBodyCard()->getPetConfId(), 159) << "the body is the evolved head";
}

TEST(ZyReinforcePetEffect, TapsWaitForTheEndAndTheCallbackRunsOnce) {
    struct Case {
        const char* name;
        int type;
        int heads;
    };
    // The last row has no heads to spiral in. Such an evolution must still run, come to its end
    // and close on a tap like the others.
    const Case cases[] = {
        {"reinforce", kZyEffectReinforce, 1},
        {"evolve", kZyEffectEvolve, 3},
        {"evolve without materials", kZyEffectEvolve, 0},
    };
    for (const Case& c : cases) {
        EffectRig r;
        engine::RefPtr<engine::String> parameter = engine::String::create("answer");
        ZyReinforcePetEffect* made =
            c.type == kZyEffectReinforce
                ? ZyReinforcePetEffect::create(kZyEffectReinforce, kZyReinforceSuccess)
                : ZyReinforcePetEffect::createWithNumber(kZyEffectEvolve, 0);
        // Held by the test, because closing takes the effect off the controller and its parent is
        // still read after that.
        engine::RefPtr<ZyReinforcePetEffect> effect = r.play(made, c.heads, parameter);
        // Long enough for the screen to slide one stage width to the left, and well short of the
        // 60 ticks that the reinforce circle alone takes.
        r.rig.stepFrames(30);
        EXPECT_FLOAT_EQ(r.screen->getPositionX(), -640) << c.name << ": slid out of view";
        r.rig.tap(engine::Point(320, 480));
        r.rig.stepFrames(1);
        EXPECT_EQ(r.screen->calls, 0) << c.name;
        EXPECT_EQ(effect->getParent(), r.controller) << c.name;
        ASSERT_TRUE(r.runOut(effect)) << c.name;
        r.rig.tap(engine::Point(320, 480));
        EXPECT_EQ(r.screen->calls, 1) << c.name;
        EXPECT_EQ(r.screen->got, parameter.get()) << c.name;
        EXPECT_EQ(effect->getParent(), nullptr) << c.name;
        // This tap comes after the effect has gone and must not call back again. The 0.4 s then
        // gives the screen time to slide back.
        r.rig.tap(engine::Point(320, 480));
        r.rig.advance(0.4);
        EXPECT_EQ(r.screen->calls, 1) << c.name;
        EXPECT_FLOAT_EQ(r.screen->getPositionX(), 0) << c.name << ": back in place";
    }
}

TEST(ZyReinforcePetEffect, TheAngleCarriesOnWhileStepsAndRadiusStartFresh) {
    EffectRig r;
    ZyReinforcePetEffect* first = r.reinforce(1);
    ASSERT_TRUE(r.runOut(first));
    // Copied before the second effect is made, since its first tick already changes the shared
    // angle.
    const float left = ZyReinforceEffectMotion::sharedInstance()->reinforceAngle;
    ZyReinforcePetEffect* second = r.reinforce(1);
    r.rig.stepFrames(1);
    // A fall of exactly 0.036 shows that the step began again from zero. The first effect is still
    // on the controller, so this also needs an ended effect to leave the shared angle alone.
    expectNear(offsetOf(second->getHead(0)), onCircle(0, 120, left - 0.036f),
               "the second circle starts where the first stopped");

    ZyReinforcePetEffect* evolved = r.evolve(1);
    ASSERT_TRUE(r.runOut(evolved));
    const float evolveLeft = ZyReinforceEffectMotion::sharedInstance()->evolveAngle;
    ZyReinforcePetEffect* again = r.evolve(1);
    r.rig.stepFrames(1);
    EXPECT_FLOAT_EQ(distanceOf(again->getHead(0)), 158) << "the radius starts at 160 again";
    // The first fall of an evolution is 0.035, not the 0.036 of a reinforcement, and each type
    // carries on its own angle.
    expectNear(offsetOf(again->getHead(0)), onCircle(0, 158, evolveLeft - 0.035f), "evolve");
}

TEST(ZyReinforcePetEffect, EachRarityHasItsPictureAndScale) {
    struct Case {
        int rarity;
        const char* picture;
        float scale;
    };
    // The last row shows that a result without a rarity falls back to the picture and scale of a
    // plain success.
    const Case cases[] = {
        {kZyReinforceSuccess, "petReinforce_success.png", 1.5f},
        {kZyReinforceBigSuccess, "petReinforce_bigSuccess.png", 1.75f},
        {kZyReinforceSuperSuccess, "petReinforce_superSuccess.png", 2.0f},
        {kZyReinforceNoRarity, "petReinforce_success.png", 1.5f},
    };
    for (const Case& c : cases) {
        EffectRig r;
        ZyReinforcePetEffect* effect = r.reinforce(2, c.rarity);
        ASSERT_NE(effect->getResultPicture(), nullptr) << c.rarity;
        EXPECT_EQ(effect->getResultPicture()->getTexture()->getKey(), c.picture) << c.rarity;
        EXPECT_FLOAT_EQ(effect->getResultScale(), c.scale) << c.rarity;
        EXPECT_FALSE(effect->getResultPicture()->isVisible()) << c.rarity;
        EXPECT_FLOAT_EQ(effect->getResultPicture()->getScale(), 0.2f) << c.rarity;
        // The body grows to the target scale after the merge and a second's wait.
        float largest = 0;
        // The frame limit ends the loop if the effect never finishes. The scale is sampled on
        // every tick because the body only passes through its peak and is back at 1 by the end.
        while (effect->isReinforceRunning() && r.rig.frame() < 1200) {
            r.rig.stepFrames(1);
            largest = std::max(largest, effect->getBody()->getScale());
        }
        // The margin is wider than elsewhere because a tick may fall just beside the peak.
        EXPECT_NEAR(largest, c.scale, 0.01) << c.rarity;
        EXPECT_TRUE(effect->getResultPicture()->isVisible()) << c.rarity;
    }
}

TEST(ZyReinforcePetEffect, TheTutorialHintShowsOnceAndOnlyAfterAReinforcement) {
    EffectRig r;
    ZyTutorialManager::sharedInstance()->setCurrentStep(409);
    ZyReinforcePetEffect* reinforced = r.reinforce(1);
    ASSERT_TRUE(r.runOut(reinforced));
    ASSERT_NE(reinforced->getChildByTag(ZyReinforcePetEffect::kHintTag), nullptr);
    EXPECT_EQ(r.rig.textOf(reinforced->getChildByTag(ZyReinforcePetEffect::kHintTag)), "Ds500");
    // getChildByTag returns a single child and would hide a second hint, so the children with the
    // tag are counted.
    int hints = 0;
    for (engine::Object* o : *reinforced->getChildren())
        hints += static_cast<engine::Node*>(o)->getTag() == ZyReinforcePetEffect::kHintTag;
    EXPECT_EQ(hints, 1);

    // The test leaves the tutorial step alone between the two effects, so it is the type that is
    // being tried here.
    ZyReinforcePetEffect* evolved = r.evolve(1);
    ASSERT_TRUE(r.runOut(evolved));
    EXPECT_EQ(evolved->getChildByTag(ZyReinforcePetEffect::kHintTag), nullptr);

    // Now the type is right and the tutorial is over, so again no hint may appear.
    ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
    ZyReinforcePetEffect* after = r.reinforce(1);
    ASSERT_TRUE(r.runOut(after));
    EXPECT_EQ(after->getChildByTag(ZyReinforcePetEffect::kHintTag), nullptr);
}

TEST(ZyReinforcePetEffect, HoldsTheCardsItShowsForItsLife) {
    EffectRig r;
    // Set up by hand instead of through play, so that the test's references to the cards end with
    // the inner block, before the effect comes on stage.
    ZyReinforcePetEffect* effect = ZyReinforcePetEffect::createWithNumber(kZyEffectEvolve, 0);
    {
        // The cards the caller hands over go with the caller's own references.
        engine::RefPtr<ZyCardData> body = testpets::Card::pet("1", 157).make();
        engine::RefPtr<ZyCardData> evolvedCard = testpets::Card::pet("1", 159).make();
        effect->setOblations(EffectRig::materials(1));
        effect->setPetBody(body);
        effect->setEvolveData(evolvedCard);
    }
    effect->setRemoveCallback(
        r.screen, engine::selector<engine::ObjectSelector>(&GrowthScreen::onClose), nullptr);
    r.controller->addChild(effect, 99);
    r.rig.stepFrames(2);
    ASSERT_TRUE(r.runOut(effect));
    // The card is read long after the test dropped its reference, so this holds only if the effect
    // kept one of its own.
    EXPECT_EQ(effect->getBodyCard()->getPetConfId(), 159);
}

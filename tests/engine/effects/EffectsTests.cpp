// Effects: gradient layers, progress timers, particle systems and motion streaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "EngineData.h"
#include "engine/actions/ActionInterval.h"
#include "engine/effects/MotionStreak.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture.h"
#include "engine/test/Rig.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

// A progress timer on a 100 x 20 sprite.
ProgressTimer* barOf100By20() {
    return ProgressTimer::create(Sprite::createWithTexture(Texture::create("bar.png", 100, 20)));
}

float areaOf(const std::vector<Point>& triangles) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Point a = triangles[i + 1] - triangles[i], b = triangles[i + 2] - triangles[i];
        area += std::fabs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

Rect boxOf(const std::vector<Point>& points) {
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

TEST(GradientLayers, DrawBothEndsAlongTheirDirection) {
    test::Rig rig;
    Scene* scene = rig.runScene();
    GradientLayer* plain = GradientLayer::create(Color4(255, 0, 0, 255), Color4(0, 0, 255, 128));
    scene->addChild(plain);
    GradientLayer* sideways =
        GradientLayer::create(Color4(0, 0, 0, 0), Color4(255, 255, 255, 255), Point(1, 0));
    sideways->setContentSize(Size(100, 50));
    sideways->setPosition(Point(10, 20));
    scene->addChild(sideways);

    std::vector<DrawItem> items = rig.drawItemsOf(plain);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawKind::GradientLayer);
    EXPECT_EQ(items[0].worldBox(), Rect(0, 0, 640, 960));  // the window by default
    EXPECT_EQ(items[0].startColor, Color4(255, 0, 0, 255));
    EXPECT_EQ(items[0].endColor, Color4(0, 0, 255, 128));
    EXPECT_EQ(items[0].direction, Point(0, -1));
    EXPECT_EQ(items[0].opacity, 255);
    items = rig.drawItemsOf(sideways);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].worldBox(), Rect(10, 20, 100, 50));
    EXPECT_EQ(items[0].direction, Point(1, 0));

    // The colourable colour is the start's; a fade scales the whole layer, ends untouched.
    plain->setColor(Color3(0, 255, 0));
    EXPECT_EQ(plain->getStartColor(), Color4(0, 255, 0, 255));
    plain->runAction(FadeOut::create(0.1f));
    rig.stepFrames(8);
    items = rig.drawItemsOf(plain);
    EXPECT_EQ(items[0].opacity, 0);
    EXPECT_EQ(items[0].startColor, Color4(0, 255, 0, 255));
    EXPECT_EQ(items[0].endColor, Color4(0, 0, 255, 128));
}

TEST(ProgressTimers, ShowThePartTheirSettingsGive) {
    test::Rig rig;
    struct Case {
        const char* name;
        ProgressTimerType type;
        Point midpoint, rate;
        bool reverse;
        float percentage;
        float area;  // of the 2000 square points
        Rect box;
    };
    const ProgressTimerType bar = ProgressTimerType::Bar, radial = ProgressTimerType::Radial;
    const Case cases[] = {
        {"bar from the left", bar, Point(0, 0.5f), Point(1, 0), false, 30, 600, Rect(0, 0, 30, 20)},
        {"bar from the right", bar, Point(1, 0.5f), Point(1, 0), false, 30, 600,
         Rect(70, 0, 30, 20)},
        {"bar from the centre", bar, Point(0.5f, 0.5f), Point(1, 0), false, 50, 1000,
         Rect(25, 0, 50, 20)},
        {"bar from the bottom", bar, Point(0.5f, 0), Point(0, 1), false, 25, 500,
         Rect(0, 0, 100, 5)},
        {"bar growing both ways", bar, Point(0.5f, 0.5f), Point(1, 1), false, 50, 500,
         Rect(25, 5, 50, 10)},
        {"reversed bar shows the rest", bar, Point(0, 0.5f), Point(1, 0), true, 30, 1400,
         Rect(30, 0, 70, 20)},
        {"full bar", bar, Point(0, 0.5f), Point(1, 0), false, 100, 2000, Rect(0, 0, 100, 20)},
        {"sweep of a quarter", radial, Point(0.5f, 0.5f), Point(1, 1), false, 25, 500,
         Rect(50, 10, 50, 10)},
        {"reversed sweep of a quarter", radial, Point(0.5f, 0.5f), Point(1, 1), true, 25, 500,
         Rect(0, 10, 50, 10)},
        {"sweep of an eighth", radial, Point(0.5f, 0.5f), Point(1, 1), false, 12.5f, 250,
         Rect(50, 10, 50, 10)},
        {"sweep of three quarters", radial, Point(0.5f, 0.5f), Point(1, 1), false, 75, 1500,
         Rect(0, 0, 100, 20)},
        {"whole turn", radial, Point(0.5f, 0.5f), Point(1, 1), false, 100, 2000,
         Rect(0, 0, 100, 20)},
        {"sweep round a corner", radial, Point(0, 0), Point(1, 1), false, 25, 2000,
         Rect(0, 0, 100, 20)},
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
        ASSERT_FALSE(shown.empty());
        EXPECT_NEAR(areaOf(shown), c.area, 1e-2);
        EXPECT_TRUE(boxOf(shown).equals(c.box, 1e-3f))
            << boxOf(shown).origin.x << "," << boxOf(shown).origin.y << " "
            << boxOf(shown).size.width << "x" << boxOf(shown).size.height;
    }
    // Nothing shows at 0 %, nor reversed at 100 %; percentages are clamped.
    ProgressTimer* timer = barOf100By20();
    EXPECT_TRUE(timer->shownTriangles().empty());
    timer->setType(ProgressTimerType::Bar);
    timer->setReverseDirection(true);
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    EXPECT_TRUE(timer->shownTriangles().empty());
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST(ProgressTimers, DrawTheShownPartInTheSpritesLook) {
    test::Rig rig;
    Scene* scene = rig.runScene();
    ProgressTimer* timer = barOf100By20();
    timer->setType(ProgressTimerType::Bar);
    timer->setMidpoint(Point(0, 0.5f));
    timer->setBarChangeRate(Point(1, 0));
    timer->setPercentage(40);
    timer->setPosition(Point(200, 100));  // content 100 x 20 round its centre
    timer->setColor(Color3(0, 255, 0));
    scene->addChild(timer);
    EXPECT_EQ(timer->getContentSize(), Size(100, 20));
    EXPECT_EQ(timer->getSprite()->getColor(), Color3(0, 255, 0));

    std::vector<DrawItem> items = rig.drawItemsOf(timer);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawKind::ProgressTimer);
    EXPECT_EQ(items[0].textureKey, "bar.png");
    EXPECT_EQ(items[0].percentage, 40);
    EXPECT_EQ(items[0].worldBox(), Rect(150, 90, 40, 20));
    EXPECT_EQ(items[0].points.size(), 6u);
    EXPECT_EQ(items[0].color, Color3(0, 255, 0));

    // A label works as the sprite; an empty timer draws nothing.
    ProgressTimer* text = ProgressTimer::create(Label::create("abcd", "JLinXin.ttf", 10));
    text->setType(ProgressTimerType::Bar);
    text->setMidpoint(Point(0, 0.5f));
    text->setBarChangeRate(Point(1, 0));
    text->setPercentage(50);
    EXPECT_TRUE(boxOf(text->shownTriangles()).equals(Rect(0, 0, 10, 12)));
    timer->setPercentage(0);
    EXPECT_TRUE(rig.drawItemsOf(timer).empty());
}

TEST(ProgressTimers, ProgressActionsMoveThePercentage) {
    test::Rig rig;
    RefPtr<ProgressTimer> timer = barOf100By20();
    timer->onEnter();
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(0.1f, 80));
    rig.stepFrames(4);  // three frames counted of six
    EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
    rig.stepFrames(3);
    EXPECT_EQ(timer->getPercentage(), 80);
    EXPECT_EQ(timer->numberOfRunningActions(), 0u);

    // From-to starts from its own value, whatever the timer showed.
    RefPtr<ProgressFromTo> down = ProgressFromTo::create(0.2f, 100, 0);
    timer->runAction(Sequence::create({down, ProgressTo::create(0.1f, 60)}));
    rig.stepFrames(1);
    EXPECT_EQ(timer->getPercentage(), 100);
    rig.stepFrames(6);
    EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
    rig.stepFrames(6);  // the next part starts in the same frame, from 0
    EXPECT_NEAR(timer->getPercentage(), 0, 1e-3);
    rig.stepFrames(6);
    EXPECT_EQ(timer->getPercentage(), 60);

    // Clones run apart; neither has a reverse; a node that is no timer is left alone.
    RefPtr<ProgressTimer> other = barOf100By20();
    other->onEnter();
    other->runAction(down->clone());
    rig.stepFrames(13);
    EXPECT_EQ(other->getPercentage(), 0);
    EXPECT_EQ(down->reverse(), nullptr);
    EXPECT_EQ(ProgressTo::create(1, 50)->reverse(), nullptr);
    RefPtr<Node> plain = Node::create();
    plain->onEnter();
    plain->runAction(ProgressTo::create(0.1f, 50));
    rig.stepFrames(8);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

TEST(ParticleSystems, FiniteSystemRemovesItselfAtAFixedFrame) {
    test::Rig rig;
    useEngineData();
    Scene* scene = rig.runScene();
    // 0.5 s at 10 a second (one every 6 frames), each living 0.25 s (15 frames): the last is born
    // in the 30th update and dies in the 45th, where the system goes.
    RefPtr<ParticleSystem> burst = ParticleSystem::create("particles/burst.plist");
    ASSERT_TRUE(burst);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(Point(100, 200));
    scene->addChild(burst);
    const uint64_t start = rig.frame();
    std::vector<unsigned> counts;
    while (burst->getParent() && rig.frame() < start + 200) {
        rig.stepFrames(1);
        counts.push_back(burst->getParticleCount());
    }
    EXPECT_EQ(rig.frame(), start + 45);
    EXPECT_FALSE(burst->isRunning());
    EXPECT_FALSE(burst->isActive());
    ASSERT_EQ(counts.size(), 45u);
    EXPECT_EQ(counts[4], 0u);   // update 5: nothing yet
    EXPECT_EQ(counts[5], 1u);   // update 6: the first
    EXPECT_EQ(counts[19], 3u);  // update 20: born in 6, 12 and 18
    EXPECT_EQ(counts[20], 2u);  // update 21: the first died
    EXPECT_EQ(counts[29], 3u);  // update 30: the fifth and last is born
    EXPECT_EQ(counts[43], 1u);
    EXPECT_EQ(counts[44], 0u);
    // Cleaned up: stepping on does nothing more.
    rig.stepFrames(5);
    EXPECT_EQ(burst->getParticleCount(), 0u);
}

TEST(ParticleSystems, StoppedSystemLetsItsParticlesFinish) {
    test::Rig rig;
    useEngineData();
    Scene* scene = rig.runScene();
    ParticleSystem* fountain = ParticleSystem::create("particles/fountain.plist");
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(fountain->getDuration(), -1);
    scene->addChild(fountain);
    rig.stepFrames(15);
    EXPECT_EQ(fountain->getParticleCount(), 15u);  // one a frame; the shortest life is 18 frames
    fountain->stopSystem();
    unsigned last = fountain->getParticleCount();
    for (int i = 0; i < 60 && fountain->getParticleCount() > 0; ++i) {
        rig.stepFrames(1);
        EXPECT_LE(fountain->getParticleCount(), last);
        last = fountain->getParticleCount();
    }
    EXPECT_EQ(fountain->getParticleCount(), 0u);
    EXPECT_EQ(fountain->getParent(), scene);  // no auto-removal asked
    fountain->resetSystem();
    EXPECT_TRUE(fountain->isActive());
    rig.stepFrames(3);
    EXPECT_EQ(fountain->getParticleCount(), 3u);
}

TEST(ParticleSystems, DrawsComeFromTheirOwnSeededGenerator) {
    test::Rig rig;
    useEngineData();
    Scene* scene = rig.runScene();
    srand48(7);
    const long expected = lrand48();
    srand48(7);
    ParticleSystem* a = ParticleSystem::create("particles/fountain.plist");
    ParticleSystem* b = ParticleSystem::create("particles/fountain.plist");
    ParticleSystem* c = ParticleSystem::create("particles/fountain.plist");
    c->setRandomSeed(99);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    rig.stepFrames(30);
    EXPECT_EQ(lrand48(), expected);  // the game's sequence is untouched
    std::vector<Point> pa = a->particlePositions(), pb = b->particlePositions(),
                       pc = c->particlePositions();
    ASSERT_EQ(pa.size(), pb.size());
    ASSERT_FALSE(pc.empty());
    for (std::size_t i = 0; i < pa.size(); ++i) EXPECT_EQ(pa[i], pb[i]);
    EXPECT_NE(pa[0], pc[0]);
    // Spread stays in the file's bounds: 10 either way at birth, then upwards within 30 degrees.
    for (const Point& p : pa)
        EXPECT_LE(std::fabs(p.x), 10 + 120 * std::sin(30 * 3.14159265f / 180) * 0.7f + 1e-3f);
}

TEST(ParticleSystems, DrawTheirCountInTheFilesLook) {
    test::Rig rig;
    useEngineData();
    Scene* scene = rig.runScene();
    ParticleSystem* burst = ParticleSystem::create("particles/burst.plist");
    burst->setPosition(Point(100, 200));
    burst->setScale(2);
    scene->addChild(burst);
    EXPECT_TRUE(rig.drawItemsOf(burst).empty());  // none born yet
    rig.stepFrames(7);                            // born in update 6, one step of flight since
    std::vector<DrawItem> items = rig.drawItemsOf(burst);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawKind::Particles);
    EXPECT_EQ(items[0].count, 1);
    EXPECT_EQ(items[0].textureKey, "particles/spark.png");
    EXPECT_EQ(items[0].blend, BlendFunc(blend::kSrcAlpha, blend::kOne));
    ASSERT_EQ(items[0].points.size(), 1u);
    // Straight up at 60 a second less 1 for gravity, for a sixtieth, at scale 2.
    EXPECT_NEAR(items[0].points[0].x, 100, 1e-3);
    EXPECT_NEAR(items[0].points[0].y, 200 + 2 * 59.0f / 60, 1e-3);
    Rect box = items[0].worldBox();
    EXPECT_NEAR(box.getMidX(), 100, 1e-3);
    EXPECT_GT(box.size.width, 0);
    EXPECT_LT(box.size.width, 16);  // shrinking from 8 points, at scale 2
}

TEST(ParticleSystems, UnreadableFilesGiveNoSystem) {
    test::Rig rig;
    useEngineData();
    rig.addFile("broken.plist", "<plist><dict><key>duration</key>");
    rig.addFile("list.plist", "<plist><array><integer>1</integer></array></plist>");
    rig.addFile("huge.plist",
                "<plist><dict><key>maxParticles</key><integer>2000000000</integer>"
                "<key>life</key><string>oops</string><key>texture</key><string>none.png</string></"
                "dict></plist>");
    EXPECT_EQ(ParticleSystem::create("missing.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("broken.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("list.plist"), nullptr);
    // Out-of-range and unreadable values fall back; a missing texture is only logged.
    ParticleSystem* huge = ParticleSystem::create("huge.plist");
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->getTotalParticles(), ParticleSystem::kMaxParticlesCap);
    EXPECT_EQ(huge->getEmissionRate(), 0);  // no life to spread the particles over
    EXPECT_EQ(huge->getTextureKey(), "none.png");
    EXPECT_EQ(huge->getTexture(), nullptr);
    EXPECT_TRUE(rig.logContains("none.png"));

    // A blend factor past any GL enum (here 2^32, which no unsigned holds) keeps the default.
    for (const char* factors : {"<real>4294967296</real><integer>1</integer>",
                                "<integer>1</integer><real>1e300</real>"}) {
        rig.addFile("blend.plist", std::string("<plist><dict><key>blend</key><array>") + factors +
                                       "</array></dict></plist>");
        ParticleSystem* odd = ParticleSystem::create("blend.plist");
        ASSERT_NE(odd, nullptr);
        EXPECT_EQ(odd->getBlendFunc(), BlendFunc::alphaPremultiplied()) << factors;
    }
}

TEST(MotionStreaks, KeepTheWorldPositionsOfTheLastFadeTime) {
    test::Rig rig;
    Scene* scene = rig.runScene();
    Node* holder = Node::create();
    holder->setPosition(Point(100, 50));
    holder->setScale(2);
    scene->addChild(holder);
    // Fade 0.1 s: a point lives 6 frames. Minimum segment 5, stroke 10.
    MotionStreak* streak = MotionStreak::create(0.1f, 5, 10, Color3(255, 255, 255),
                                                Texture::create("streak.png", 16, 16));
    ASSERT_NE(streak, nullptr);
    holder->addChild(streak);
    rig.stepFrames(1);  // frame 1: the first position always goes in
    EXPECT_EQ(streak->getPoints(), (std::vector<Point>{Point(100, 50)}));
    streak->setPosition(Point(2, 0));  // 4 in the world: under a segment
    rig.stepFrames(1);
    EXPECT_EQ(streak->getPoints().size(), 1u);
    streak->setPosition(Point(3, 0));  // 6 from the last point added
    rig.stepFrames(1);                 // frame 3
    EXPECT_EQ(streak->getPoints(), (std::vector<Point>{Point(100, 50), Point(106, 50)}));

    std::vector<DrawItem> items = rig.drawItemsOf(streak);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawKind::MotionStreak);
    EXPECT_EQ(items[0].textureKey, "streak.png");
    EXPECT_EQ(items[0].points, streak->getPoints());
    EXPECT_EQ(items[0].worldBox(), Rect(95, 45, 16, 10));

    rig.stepFrames(3);  // frame 6: the first point has lived five frames
    EXPECT_EQ(streak->getPoints().size(), 2u);
    rig.stepFrames(1);  // frame 7: it is gone
    EXPECT_EQ(streak->getPoints(), (std::vector<Point>{Point(106, 50)}));
    EXPECT_TRUE(rig.drawItemsOf(streak).empty());  // one point is no trail
    rig.stepFrames(2);  // frame 9: the second, added in frame 3, is gone too
    EXPECT_TRUE(streak->getPoints().empty());
    // Standing still adds nothing; moving a segment from the last point added starts again.
    rig.stepFrames(3);
    EXPECT_TRUE(streak->getPoints().empty());
    holder->setPosition(Point(100, 40));
    rig.stepFrames(1);
    EXPECT_EQ(streak->getPoints(), (std::vector<Point>{Point(106, 40)}));
    EXPECT_EQ(MotionStreak::create(1, 1, 1, Color3(), static_cast<Texture*>(nullptr)), nullptr);
}

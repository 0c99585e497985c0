// The skill cut-in: its two looks' lengths, the callback, the swallowed touches and the opacity.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Battle/ZySkillReleaseEffect.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/test/Rig.h"

namespace {

// These tests run the overlay on a rig's frame clock and judge it by what a small recorder sees
// when its callback fires. The fixture's play step hooks the recorder to an effect, adds the
// effect to the scene and counts frames until the first call, which gives the look's length in
// seconds. The recorder's count must be zero when play starts, or the wait ends at once. Touch
// swallowing is tested with a counting layer added to the scene before the overlay, and the scale
// rule needs no scene at all.
struct Caller : engine::Object {
    int calls = 0;
    bool hadParent = false;
    ZySkillReleaseEffect* effect = nullptr;
    void done(engine::Object*) {
        ++calls;
        // Read during the callback itself, as this is the only moment that can tell a call made
        // before the removal from one made after it.
        hadParent = effect && effect->getParent() != nullptr;
    }
};

// A layer below the overlay that counts the touches reaching it.
struct Below : engine::Layer {
    int touches = 0;
    static Below* create() { return engine::finishCreate(new Below(), true); }
    bool touchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
};

std::string pngBytes() {
    std::ifstream in(std::string(RUNEDASH_TEST_DATA) + "/engine/fonts/score.png", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ZySkillReleaseEffectTest : public ::testing::Test {
protected:
    void SetUp() override { scene = rig.runScene(); }
    // Shows the overlay and steps until its callback; the seconds it took.
    double play(ZySkillReleaseEffect* effect) {
        caller.effect = effect;
        effect->setCallback(&caller, static_cast<engine::ObjectSelector>(&Caller::done), nullptr);
        scene->addChild(effect);
        // Taken before any stepping, so the difference divided by 60 is the running time: 90
        // frames give 1.5 seconds.
        uint64_t start = rig.frame();
        EXPECT_TRUE(rig.stepUntil([&] { return caller.calls > 0; }, 600));
        return static_cast<double>(rig.frame() - start) / 60.0;
    }
    engine::test::Rig rig;
    engine::Scene* scene = nullptr;
    Caller caller;
};

}  // namespace

TEST_F(ZySkillReleaseEffectTest, OwnLookEndsAfterItsNameAndCallsBackOnceBeforeLeaving) {
    ZySkillReleaseEffect* effect = ZySkillReleaseEffect::create(12, "Blaze", 2, false, -1);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->getChildByTag(ZySkillReleaseEffect::kDarkTag), nullptr);
    EXPECT_NE(effect->getChildByTag(ZySkillReleaseEffect::kNameTag), nullptr);
    EXPECT_EQ(effect->getChildByTag(ZySkillReleaseEffect::kPortraitTag), nullptr)
        << "no picture for pet 12";
    EXPECT_EQ(effect->getOpacity(), 255);
    // Keeps the effect alive once the scene lets go of it, so its parent can still be read below.
    engine::RefPtr<ZySkillReleaseEffect> keep = effect;
    EXPECT_NEAR(play(effect), 1.86, 0.05);
    EXPECT_TRUE(caller.hadParent) << "the callback comes before the removal";
    // A further second gives a repeated callback the chance to show up in the count.
    rig.advance(1.0);
    EXPECT_EQ(caller.calls, 1);
    EXPECT_EQ(effect->getParent(), nullptr);
}

TEST_F(ZySkillReleaseEffectTest, EquipmentLookLastsItsAnimationAndHalfASecond) {
    std::string png = pngBytes();
    for (int i = 1; i <= 15; ++i) {
        char name[96];
        // The number is padded to two digits, so 1 gives 01 and 15 stays 15.
        std::snprintf(name, sizeof name, "skillReleaseEffect/Equips_waterAttack%02d.png", i);
        rig.addFile(name, png);
        std::snprintf(name, sizeof name, "skillReleaseEffect/EquipSkillType_Poision%02d.png", i);
        rig.addFile(name, png);
    }
    struct Case {
        int type, element;
        double seconds;
    };
    // Water expects 9 * 0.125 + 0.5 = 1.625 seconds although 15 water pictures were added, so its
    // length does not follow the number of files; poison expects 2.375.
    const Case cases[] = {
        {2, 0, 9 * 0.125 + 0.5},   // water frames
        {9, 1, 15 * 0.125 + 0.5},  // poison frames whatever the element
        {2, -1, ZySkillReleaseEffect::kFallbackSeconds + 0.5},  // no named animation here
        {2, 2, ZySkillReleaseEffect::kFallbackSeconds + 0.5},   // wood frames missing
    };
    for (const Case& c : cases) {
        // The recorder is shared by all the cases, and a count left over would make play measure
        // zero frames.
        caller.calls = 0;
        engine::RefPtr<ZySkillReleaseEffect> effect =
            ZySkillReleaseEffect::create(99999, "Spark", c.type, true, c.element);
        ASSERT_TRUE(effect->isEquipmentLook());
        EXPECT_NEAR(play(effect), c.seconds, 0.05) << c.type << "/" << c.element;
        rig.advance(0.1);
        EXPECT_EQ(effect->getParent(), nullptr);
    }
}

TEST_F(ZySkillReleaseEffectTest, SwallowsTouchesBelowIt) {
    Below* below = Below::create();
    below->setTouchMode(engine::TouchMode::OneByOne);
    below->setTouchEnabled(true);
    scene->addChild(below);
    rig.stepFrames(1);
    rig.tap(engine::Point(320, 480));
    // Proves that the tap reaches the layer while nothing covers it; without this, the unchanged
    // count at the end would mean nothing.
    EXPECT_EQ(below->touches, 1);
    scene->addChild(ZySkillReleaseEffect::create(1, "Guard", 5, false, -1));
    rig.stepFrames(1);
    rig.tap(engine::Point(320, 480));
    EXPECT_EQ(below->touches, 1);
}

TEST(ZySkillReleaseEffectScale, NamedAnimationScaleByWindowHeight) {
    // Both factors are exact in binary, so plain equality works without a tolerance.
    EXPECT_EQ(ZySkillReleaseEffect::namedAnimationScale(960), 1.75f);
    EXPECT_EQ(ZySkillReleaseEffect::namedAnimationScale(1136), 2.0f);
}

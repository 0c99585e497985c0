// Labels: the shadow's offset, how it follows text, colour and opacity, and the shadow switch.
#include <gtest/gtest.h>

#include "Global/UI/ZyLabel.h"
#include "engine/sprites/Sprite.h"
#include "engine/test/Rig.h"

namespace {
// Puts the shared switch back for the tests that follow.
struct ShadowSwitch {
    // Sets the static shadow switch for as long as the object lives. The destructor always sets it
    // to true and does not restore an earlier value, so nested objects would not give the outer
    // setting back.
    explicit ShadowSwitch(bool on) { ZyLabel::setShadowEnable(on); }
    ~ShadowSwitch() { ZyLabel::setShadowEnable(true); }
};
}  // namespace

TEST(ZyLabel, ShadowSitsBelowRightByItsFontSize) {
    engine::test::Rig rig;
    struct Case {
        float size;
        float d;
    };
    // The offset is 0.085 times the font size and at least 1: 20 gives 1.7 and 40 gives 3.4, while
    // 10 and 5 would give 0.85 and 0.425 and are raised to 1. The shadow moves right by that much
    // and down by the same.
    const Case cases[] = {{20, 1.7f}, {10, 1.0f}, {5, 1.0f}, {40, 3.4f}};
    for (const Case& c : cases) {
        ZyLabel* label = ZyLabel::create("Hi", "JLinXin.ttf", c.size);
        engine::Sprite* shadow = label->getShadow();
        ASSERT_NE(shadow, nullptr);
        EXPECT_NEAR(shadow->getPosition().x, c.d, 1e-5) << c.size;
        EXPECT_NEAR(shadow->getPosition().y, -c.d, 1e-5) << c.size;
        EXPECT_EQ(shadow->getTag(), ZyLabel::kShadowTag);
        EXPECT_EQ(shadow->getZOrder(), ZyLabel::kShadowZOrder);
        EXPECT_TRUE(shadow->getAnchorPoint().equals(engine::Point()));
        // The channels are added as ints, so a sum of 0 is possible only when all three are 0,
        // which is black.
        EXPECT_EQ(shadow->getColor().r + shadow->getColor().g + shadow->getColor().b, 0);
    }
    // The form without arguments works the offset out for 30 points.
    EXPECT_NEAR(ZyLabel::create()->getShadow()->getPosition().x, 2.55f, 1e-5);
}

TEST(ZyLabel, ShadowFollowsTextAndSizeAtOnce) {
    engine::test::Rig rig;
    ZyLabel* label = ZyLabel::create("Hi", "JLinXin.ttf", 20);
    // The pointer is taken once and used after both changes: the label updates its shadow in place
    // and does not make a new one. The new texture has to be handed over each time, or the shadow
    // would still show the old text.
    engine::Sprite* shadow = label->getShadow();
    label->setString("A longer text");
    EXPECT_EQ(shadow->getTexture(), label->getTexture());
    EXPECT_FLOAT_EQ(shadow->getContentSize().width, label->getContentSize().width);
    label->setFontSize(40);
    EXPECT_EQ(shadow->getTexture(), label->getTexture());
    EXPECT_NEAR(shadow->getPosition().x, 3.4f, 1e-5);
    EXPECT_FLOAT_EQ(shadow->getContentSize().height, label->getContentSize().height);
}

TEST(ZyLabel, DarkTextsCarryNoShadowAndOpacityReachesIt) {
    engine::test::Rig rig;
    ZyLabel* label = ZyLabel::create("Hi", "JLinXin.ttf", 20);
    engine::Sprite* shadow = label->getShadow();
    struct Case {
        uint8_t grey;
        bool shown;
    };
    // The limit lies between 50 and 60, and 50 itself still counts as dark. The last row goes back
    // to a light colour to show that hiding is not permanent.
    const Case cases[] = {{60, true}, {50, false}, {40, false}, {255, true}};
    for (const Case& c : cases) {
        label->setColor(engine::Color3(c.grey, c.grey, c.grey));
        EXPECT_EQ(shadow->isVisible(), c.shown) << int(c.grey);
    }
    label->setOpacity(128);
    EXPECT_EQ(shadow->getOpacity(), 128);
    EXPECT_EQ(label->getOpacity(), 128);
}

TEST(ZyLabel, SwitchIsReadWhenALabelIsMadeAndOnlyByThePlainFactories) {
    engine::test::Rig rig;
    ZyLabel* before = ZyLabel::create("a", "JLinXin.ttf", 20);
    {
        // The inner block ends the switch's time before the checks below, so createWithoutShadow
        // is tried with shadows allowed and still makes none.
        ShadowSwitch off(false);
        EXPECT_EQ(ZyLabel::create("a", "JLinXin.ttf", 20)->getShadow(), nullptr);
        EXPECT_EQ(ZyLabel::create()->getShadow(), nullptr);
        // This factory asks for a shadow by name and does not look at the switch.
        EXPECT_NE(ZyLabel::createWithBlackShadow("a", "JLinXin.ttf", 20)->getShadow(), nullptr);
        EXPECT_NE(before->getShadow(), nullptr);  // made earlier: keeps its shadow
    }
    EXPECT_EQ(ZyLabel::createWithoutShadow("a", "JLinXin.ttf", 20)->getShadow(), nullptr);
    EXPECT_EQ(ZyLabel::createWithoutShadow()->getShadow(), nullptr);
    ZyLabel* boxed =
        ZyLabel::create("a b", "JLinXin.ttf", 20, engine::Size(100, 50),
                        engine::TextAlignment::Right, engine::VerticalTextAlignment::Bottom);
    EXPECT_EQ(boxed->getHorizontalAlignment(), engine::TextAlignment::Right);
    EXPECT_EQ(boxed->getVerticalAlignment(), engine::VerticalTextAlignment::Bottom);
    // The shadow takes the width of the box, 100, and not that of the short text, so both line up
    // under the same alignment.
    EXPECT_FLOAT_EQ(boxed->getShadow()->getContentSize().width, 100);
}

TEST(ZyLabel, AttachShadowNeedsBothAndAnotherColourIsNotHiddenByDarkText) {
    engine::test::Rig rig;
    ZyLabel* label = ZyLabel::createWithoutShadow("Hi", "JLinXin.ttf", 20);
    // With either argument null the call does nothing, and the label stays without a shadow.
    ZyLabel::attachShadow(label, nullptr, 20, engine::Color3(0, 0, 0));
    ZyLabel::attachShadow(nullptr, engine::Sprite::create(), 20, engine::Color3(0, 0, 0));
    EXPECT_EQ(label->getShadow(), nullptr);
    ZyLabel::attachShadow(label, engine::Sprite::create(), 20, engine::Color3(255, 0, 0));
    ASSERT_NE(label->getShadow(), nullptr);
    // Grey 10 is dark enough to hide a black shadow, so the red one staying visible shows that the
    // shadow's own colour is part of the rule.
    label->setColor(engine::Color3(10, 10, 10));
    EXPECT_TRUE(label->getShadow()->isVisible());  // only a black shadow hides
}

// The typing tip bubble: its lines, its typing, and how touches finish, close and pass it.
#include <gtest/gtest.h>

#include "../../ScreenFixture.h"

#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyOpenTutorialTip.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

namespace {

using Calls = std::vector<std::string>;

using testscreen::Beneath;

// Checks a tip that types its text and then closes on a touch, with a touch-counting layer placed
// beneath it. That layer's count tells whether a touch was claimed by the tip or went on, and the
// data manager's list of calls tells whether the closing was reported. A touch during typing only
// completes the text; once the text is complete, the next one closes the tip. Layout is read
// straight after create, while typing and touches need the tip in the running scene, which show()
// sees to.
struct TipTest : ::testing::Test {
    engine::test::Rig rig;
    engine::Scene* scene = nullptr;
    Beneath* beneath = nullptr;

    void SetUp() override {
        // The image gives the bubble its size. Standing at y 160 and 260 high, it cannot reach
        // beyond y 420, so the taps at y 800 fall outside it.
        rig.addFile("ZyconnectionCustomServiceBG.png", engine::test::pngHeader(600, 260));
        scene = rig.runScene();
        beneath = Beneath::create();
        scene->addChild(beneath);
        // The data manager is shared between tests, so calls left by an earlier one are dropped
        // first.
        ZyDataManager::sharedInstance()->clearAskedCalls();
    }

    ZyOpenTutorialTip* show(const std::string& text, int id) {
        ZyOpenTutorialTip* tip = ZyOpenTutorialTip::create(text, id);
        scene->addChild(tip);
        rig.stepFrames(1);
        return tip;
    }
};

// Takes a string, not a char, because one UTF-8 character may need several bytes. The three-byte
// one used below must count once: ten of them after ten letters give 20 characters, not 40.
std::string repeat(const std::string& character, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += character;
    return s;
}

}  // namespace

TEST_F(TipTest, FifteenCharactersALineAndTheBlockCentredOnThreeLines) {
    struct Case {
        std::string text;
        unsigned count;
        float firstY;  // the first line's height; 170 for three lines
    };
    // Lines are the count divided by 15, rounded up, and each further line raises the first by 20:
    // one line gives 130, two 150, three 170, and 50 characters fill four lines, giving 190.
    const Case cases[] = {
        {repeat("a", 10) + repeat("\xE4\xB8\xAD", 10), 20, 150},  // two lines: 20 down
        {repeat("b", 45), 45, 170},
        {repeat("c", 50), 50, 190},  // four lines: 20 up
        {"x", 1, 130},
    };
    for (const Case& c : cases) {
        ZyOpenTutorialTip* tip = ZyOpenTutorialTip::create(c.text, 1);
        ASSERT_NE(tip, nullptr);
        ASSERT_EQ(tip->getCharacterCount(), c.count) << c.text;
        EXPECT_TRUE(tip->isTyping());
        engine::Node* bubble = tip->getChildByTag(ZyOpenTutorialTip::kBubbleTag);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->getPosition(), engine::Point(320, 160));
        ZyLabel* first = tip->getCharacterLabel(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getParent(), bubble);
        EXPECT_EQ(first->getPosition(), engine::Point(58, c.firstY)) << c.text;
        // The labels exist from the start and are only transparent until typed.
        EXPECT_EQ(first->getOpacity(), 0);
        if (c.count > 15) {
            // Fourteen steps from x 58 to 548 make columns 35 points apart; character 15 starts
            // the next line, 40 lower.
            EXPECT_EQ(tip->getCharacterLabel(14)->getPosition(), engine::Point(548, c.firstY));
            EXPECT_EQ(tip->getCharacterLabel(15)->getPosition(), engine::Point(58, c.firstY - 40));
        }
        // The count itself is one past the last index and gives null.
        EXPECT_EQ(tip->getCharacterLabel(c.count), nullptr);
    }
    EXPECT_EQ(ZyOpenTutorialTip::create(repeat("\xE4\xB8\xAD", 20), 1)
                  ->getCharacterLabel(19)
                  ->getString(),
              "\xE4\xB8\xAD");
}

TEST_F(TipTest, CharactersAppearOneAfterAnotherAndTheTypingEndsByItself) {
    ZyOpenTutorialTip* tip = show(repeat("a", 20), 3);
    // At 0.825 s the typing is about five characters in, with 0.6 s of lead and 0.045 s for each.
    // Character 10 would be due only at about 1.05 s.
    rig.advance(0.6 + 5 * 0.045);
    EXPECT_GT(tip->getCharacterLabel(0)->getOpacity(), 0);
    EXPECT_EQ(tip->getCharacterLabel(10)->getOpacity(), 0);
    EXPECT_TRUE(tip->isTyping());
    rig.advance(20 * 0.045 + 0.1);
    EXPECT_FALSE(tip->isTyping());
    for (unsigned i = 0; i < 20; ++i) {
        EXPECT_EQ(tip->getCharacterLabel(i)->getOpacity(), 255) << i;
        EXPECT_EQ(tip->getCharacterLabel(i)->getColor(), engine::Color3(255, 255, 255)) << i;
    }
}

TEST_F(TipTest, ATouchFinishesTheTypingThenClosesTheTipAndReportsItsId) {
    ZyOpenTutorialTip* tip = show(repeat("a", 20), 7);
    // Closing takes the tip out of the scene, which may hold the last reference; this one keeps it
    // alive for the checks that follow.
    engine::RefPtr<ZyOpenTutorialTip> held(tip);
    rig.tap(engine::Point(320, 800));  // outside the bubble, but typing: finished and claimed
    EXPECT_FALSE(tip->isTyping());
    EXPECT_EQ(tip->getParent(), scene);
    // Finishing shows the whole text at once, down to the last character.
    EXPECT_EQ(tip->getCharacterLabel(19)->getOpacity(), 255);
    EXPECT_EQ(beneath->touches, 0);
    EXPECT_EQ(ZyDataManager::sharedInstance()->askedCalls(), Calls{});

    rig.advance(0.6);
    rig.tap(engine::Point(320, 160));  // inside the bubble: closed, claimed, reported
    EXPECT_EQ(tip->getParent(), nullptr);
    EXPECT_EQ(beneath->touches, 0);
    EXPECT_EQ(ZyDataManager::sharedInstance()->askedCalls(), Calls{"reportOpenTutorialTip(7)"});
}

TEST_F(TipTest, ATouchOutsideTheBubbleClosesTheTipAndGoesOnBeneath) {
    ZyOpenTutorialTip* tip = show("hello", -1);
    engine::RefPtr<ZyOpenTutorialTip> held(tip);
    // Five characters need about 0.6 + 5 * 0.045 = 0.825 s, so 2 s is well past the end of the
    // typing.
    rig.advance(2);
    ASSERT_FALSE(tip->isTyping());
    rig.tap(engine::Point(320, 800));
    EXPECT_EQ(tip->getParent(), nullptr);
    EXPECT_EQ(beneath->touches, 1);
    EXPECT_EQ(ZyDataManager::sharedInstance()->askedCalls(), Calls{});  // id -1: no report
}

TEST_F(TipTest, ATipWithoutTextTypesNothingAndItsFirstTouchGoesOnBeneath) {
    ZyOpenTutorialTip* tip = show("", -1);
    engine::RefPtr<ZyOpenTutorialTip> held(tip);
    // With nothing to type there is no typing stage for a touch to finish, so the first touch
    // already closes the tip.
    EXPECT_FALSE(tip->isTyping());
    rig.tap(engine::Point(320, 800));
    EXPECT_EQ(tip->getParent(), nullptr);
    EXPECT_EQ(beneath->touches, 1);
}

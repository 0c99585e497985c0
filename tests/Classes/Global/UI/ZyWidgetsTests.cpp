// Small widgets: the shake, nine-slice insets, boards, list headers, particles and rarity stars.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../JsonFixture.h"
#include "../../UiFixture.h"
#include "Global/UI/ZyBoard.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyListHeader.h"
#include "Global/UI/ZyParticleSystem.h"
#include "Global/UI/ZyScale9Sprite.h"
#include "Global/UI/ZyShake.h"
#include "Global/UI/ZyStarRarity.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

// Exercises small widgets one at a time, each test with its own engine rig and only the files it
// registers. The shake is stepped frame by frame, while the other widgets are created, set and
// read back through their getters. Those built from a picture or particle file must give null when
// the file is missing. The star row alone needs shared data first: the evolve information leads
// from a pet to its evolved form, and the hand book gives that form's level and whether it evolves
// further.
TEST(ZyShake, StaysWithinHalfTheRangeAndEndsExactlyHome) {
    engine::test::Rig rig;
    // A fixed seed makes numbers drawn from the drand48 family the same on each run.
    srand48(7);
    engine::Scene* scene = rig.runScene();
    engine::Node* node = engine::Node::create();
    // Both fractions are exact in binary, so subtracting home gives exact offsets and the
    // whole-point check can use plain equality.
    node->setPosition(engine::Point(100.5f, 200.25f));
    scene->addChild(node);
    node->runAction(ZyShake::create(0.2f, 10));
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 11; ++i) {
        rig.stepFrames(1);
        const float dx = node->getPosition().x - 100.5f, dy = node->getPosition().y - 200.25f;
        if (i == 10) break;  // the last frame is home
        minX = std::min(minX, dx), maxX = std::max(maxX, dx);
        minY = std::min(minY, dy), maxY = std::max(maxY, dy);
        EXPECT_EQ(dx, static_cast<int>(dx));  // whole points
    }
    // A range of 10 allows ten whole offsets, -5 to 4. The upper end is one short of half the
    // range.
    EXPECT_GE(minX, -5);
    EXPECT_LE(maxX, 4);
    EXPECT_GE(minY, -5);
    EXPECT_LE(maxY, 4);
    EXPECT_LT(minX, maxX);  // it did move
    rig.stepFrames(5);
    EXPECT_TRUE(node->getPosition().equals(engine::Point(100.5f, 200.25f)));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST(ZyShake, RangeZeroLeavesTheTargetAlone) {
    engine::test::Rig rig;
    engine::Scene* scene = rig.runScene();
    engine::Node* node = engine::Node::create();
    node->setPosition(engine::Point(3, 4));
    scene->addChild(node);
    // Checked once after three frames and again after ten more, so that neither the running shake
    // nor its end moves the node.
    node->runAction(ZyShake::create(0.1f, 0));
    rig.stepFrames(3);
    EXPECT_TRUE(node->getPosition().equals(engine::Point(3, 4)));
    rig.stepFrames(10);
    EXPECT_TRUE(node->getPosition().equals(engine::Point(3, 4)));
    ZyShake* copy = ZyShake::create(0.2f, 15)->clone();
    EXPECT_EQ(copy->getRange(), 15);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.2f);
}

TEST(ZyScale9Sprite, InsetsInPointsReachTheEngineDividedByTheScaleFactor) {
    engine::test::Rig rig;
    rig.addFile("panel.png", engine::test::pngHeader(60, 60));
    // With a factor of 2 an inset of 10 is stored as 5. The getters return the divided value, so
    // passing one back to its setter would divide again, 10 to 5 to 2.5.
    engine::Director::getInstance()->setContentScaleFactor(2);
    ZyScale9Sprite* nine = ZyScale9Sprite::create("panel.png");
    ASSERT_NE(nine, nullptr);
    nine->setInsetLeft(10);
    nine->setInsetTop(8);
    nine->setInsetRight(6);
    nine->setInsetBottom(4);
    EXPECT_FLOAT_EQ(nine->getInsetLeft(), 5);
    EXPECT_FLOAT_EQ(nine->getInsetTop(), 4);
    EXPECT_FLOAT_EQ(nine->getInsetRight(), 3);
    EXPECT_FLOAT_EQ(nine->getInsetBottom(), 2);
    EXPECT_EQ(ZyScale9Sprite::create("missing.png"), nullptr);
}

TEST(ZyBoard, BackgroundIsANineSliceBelowTheContent) {
    engine::test::Rig rig;
    rig.addFile("board.png", engine::test::pngHeader(40, 40));
    ZyBoard* board = ZyBoard::createWithBackground("board.png", engine::Size(300, 200));
    ASSERT_NE(board, nullptr);
    engine::Scale9Sprite* bg = board->getBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getParent(), board);
    EXPECT_EQ(bg->getZOrder(), ZyBoard::kBackgroundZOrder);
    EXPECT_FLOAT_EQ(bg->getPreferredSize().width, 300);
    EXPECT_TRUE(bg->getAnchorPoint().equals(engine::Point()));
    // The 300 x 200 size goes to the background alone; code that lays out by the board's own
    // content size gets zero.
    EXPECT_FLOAT_EQ(board->getContentSize().width, 0);  // left as it is
    EXPECT_EQ(ZyBoard::createWithBackground("missing.png", engine::Size(1, 1)), nullptr);
}

TEST(ZyListHeader, TwoLeftAlignedLabels) {
    engine::test::Rig rig;
    ZyListHeader* header = ZyListHeader::create();
    header->setBarLabel("Pets");
    header->setCountLabel("12/50");
    header->setButtonCallback(nullptr, nullptr);  // no button: nothing happens
    EXPECT_EQ(header->getBarLabel()->getString(), "Pets");
    EXPECT_FLOAT_EQ(header->getBarLabel()->getFontSize(), 25);
    EXPECT_EQ(header->getCountLabel()->getString(), "12/50");
    // With the anchor at half height, 28 is the middle of the text line, not its base.
    EXPECT_FLOAT_EQ(header->getCountLabel()->getPosition().y, 28);
    EXPECT_TRUE(header->getCountLabel()->getAnchorPoint().equals(engine::Point(0, 0.5f)));
}

TEST(ZyParticleSystem, ReadsAParticleFileOrGivesNone) {
    engine::test::Rig rig;
    // The macro has to be a string literal, as it is joined to the folder name at compile time.
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/engine");
    ZyParticleSystem* system = ZyParticleSystem::create("particles/fountain.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->getScale(), 1);
    EXPECT_EQ(ZyParticleSystem::create("particles/none.plist"), nullptr);
}

TEST(ZyStarRarity, PlacesUpToTheTopEvolutionAndOneMoreWhileItCanEvolve) {
    engine::test::Rig rig;
    // The order of the names matters: the filled star comes first in the sheet and so starts at x
    // 0, which is how the loop below tells it from the empty one.
    testui::loadSheet(rig, "stars", {"xingxing.png", "xingkuang.png"}, 20, 18);
    ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetHandBook(testjson::parse(
        R"({"pet_conf": [{"pet_conf_id": 12, "pet_start_lev": 5},
                         {"pet_conf_id": 22, "pet_start_lev": 5, "evolve_list": [23]}]})")));
    ASSERT_TRUE(ZyEvolveMaterialsInfoHelper::sharedInstance()->savePetEvolveInfo(testjson::parse(
        R"({"version": 1, "pet_evolve": {"11": {"evolve_out": 12}, "21": {"evolve_out": 22}}})")));
    struct Case {
        int confId, filled, places;
    };
    // Pet 11 evolves into 12, whose level is 5 with no further evolution: 5 places. Pet 21 evolves
    // into 22, also level 5 but with an evolve list: 5 + 1 = 6. Pet 99 is in neither table, so the
    // row has just its 4 filled stars.
    const Case cases[] = {{11, 3, 5}, {21, 3, 6}, {99, 4, 4}};
    for (const Case& c : cases) {
        ZyStarRarity* row = ZyStarRarity::create();
        row->setRarity(c.confId, c.filled);
        ASSERT_EQ(row->getPlaceCount(), c.places) << c.confId;
        int filled = 0;
        for (int i = 0; i < c.places; ++i) {
            auto* star = dynamic_cast<engine::Sprite*>(row->getChildren()->objectAtIndex(i));
            ASSERT_NE(star, nullptr);
            filled += star->getTexture() && star->getTextureRect().origin.x == 0;
            // Stars are 20 wide with a gap of 1, giving x 20, 41, 62 and so on. The fifth is at
            // 104, equal to the width of a row of five: 5 x 20 + 4.
            EXPECT_FLOAT_EQ(star->getPosition().x, (i + 1) * 20.0f + i) << c.confId;
            EXPECT_FLOAT_EQ(star->getPosition().y, 9) << c.confId;
        }
        EXPECT_EQ(filled, c.filled) << c.confId;
        EXPECT_FLOAT_EQ(row->getContentSize().width, c.places * 20.0f + (c.places - 1));
        row->setRarity(c.confId, c.filled);  // rebuilt, not added to
        EXPECT_EQ(row->getChildren()->count(), static_cast<unsigned>(c.places));
    }
}

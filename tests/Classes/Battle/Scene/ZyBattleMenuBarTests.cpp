// The battle's top bar: counts from the battle reward, refreshed by an enemy's death; the menu
// button hidden in the tutorial; a bar without its layout still made.
#include <gtest/gtest.h>

#include "Battle/Model/ZyPetModel.h"
#include "Battle/Scene/ZyBattleMenuBar.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

namespace {

// The rig is a member, so it is built before SetUp and destroyed after TearDown; the calls to the
// shared managers in both fall within its life.
struct BattleMenuBarTest : ::testing::Test {
    engine::test::Rig rig;
    ZyBattleReward* reward = nullptr;

    void SetUp() override {
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        // One test moves the shared tutorial step to 300. Putting it back here keeps the tests
        // independent of their order.
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
        reward = ZyBattleReward::create();
        ZyDataManager::sharedInstance()->setBattleReward(reward);
    }
    // The data manager outlives the test, so the reward is taken out of it before the next test
    // begins.
    void TearDown() override { ZyDataManager::sharedInstance()->setBattleReward(nullptr); }
};

}  // namespace

TEST_F(BattleMenuBarTest, CountsFollowTheRewardOnEachDeath) {
    reward->setCoins(40);
    ZyBattleMenuBar* bar = ZyBattleMenuBar::create();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getCoinsLabel(), nullptr);
    EXPECT_EQ(bar->getCoinsLabel()->getString(), "40");
    EXPECT_EQ(bar->getPetsLabel()->getString(), "0");
    ASSERT_NE(bar->getMenuButton(), nullptr);
    EXPECT_TRUE(bar->getMenuButton()->isVisible());

    // 40 + 25 coins and one card change the reward alone; the labels must wait for the
    // notification before they show 65 and 1.
    reward->addCoins(25);
    reward->addCard(ZyCardData::create());
    EXPECT_EQ(bar->getCoinsLabel()->getString(), "40");  // only a death refreshes
    engine::NotificationCenter::getInstance()->postNotification(kMonsterDiedNotification);
    EXPECT_EQ(bar->getCoinsLabel()->getString(), "65");
    EXPECT_EQ(bar->getPetsLabel()->getString(), "1");

    // With no reward to read, a refresh writes 0 instead of leaving the last count of 65 on
    // screen.
    ZyDataManager::sharedInstance()->setBattleReward(nullptr);
    bar->updateMenuContent();
    EXPECT_EQ(bar->getCoinsLabel()->getString(), "0");
}

TEST_F(BattleMenuBarTest, MenuButtonHiddenInTheTutorialAndBound) {
    // The step has to be set before create, as nothing refreshes the button between the bar's
    // making and the check.
    ZyTutorialManager::sharedInstance()->setCurrentStep(300);
    ZyBattleMenuBar* bar = ZyBattleMenuBar::create();
    ASSERT_NE(bar->getMenuButton(), nullptr);
    EXPECT_FALSE(bar->getMenuButton()->isVisible());
    bar->setMenuButtonCallBack(
        bar, engine::selector<engine::ObjectSelector>(&ZyBattleMenuBar::monsterDied), nullptr);
    EXPECT_EQ(bar->getMenuButton()->getTarget(), bar);
}

TEST_F(BattleMenuBarTest, MissingLayoutLeavesAnEmptyBar) {
    // SetUp has already added the data path, so it is emptied here, before create looks for the
    // layout.
    engine::FileUtils::getInstance()->setSearchPaths({});
    ZyBattleMenuBar* bar = ZyBattleMenuBar::create();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getCoinsLabel(), nullptr);
    EXPECT_EQ(bar->getMenuButton(), nullptr);
    // These last calls carry no expectation: the test passes if each returns with the labels and
    // the button null.
    bar->setMenuButtonCallBack(bar, nullptr, nullptr);
    bar->updateMenuContent();
    engine::NotificationCenter::getInstance()->postNotification(kMonsterDiedNotification);
}

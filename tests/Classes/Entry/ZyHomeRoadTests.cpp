// The home screen against the bundled game server on loopback, over the real transport: one
// screen for the run, its launch board once and never in the tutorial, the feast refused at full
// stamina without asking the server, and a sign-in that moves the board's highlight.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "../ScreenFixture.h"
#include "../ServerRoad.h"
#include "../UiFixture.h"
#include "Activity/ZyActivitySignIn.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyLunchInfoBoard.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/Utils/CommonFunctions.h"
#include "ZyShell.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

namespace {
struct HomeServerRoad {
    engine::test::Rig rig;
    serverroad::Loopback loop{rig};

    HomeServerRoad() {
        testscreen::useDesignSize();
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        CGameData::sharedInstance()->ParseDisStrFile();
        testui::loadDialogButtons(rig);
        // The server's clock at the rig's date: a January, so the calendar has 31 days.
        loop.server.setClock(rig.options().wallEpoch);
        EXPECT_TRUE(
            loop.ask(ZyDataManager::kEventDailyConf, [] { data()->requestDailyActInfo(); }));
        // The handbook, whose cards the calendar shows.
        EXPECT_TRUE(
            loop.ask(ZyDataManager::kEventPetHandBook, [] { data()->requestPetHandBookData(); }));
        EXPECT_TRUE(loop.logIn());
    }
    static ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
    bool until(const std::function<bool()>& pred) { return rig.stepUntil(pred, 2000, 10.0); }
    // The fields of the last request of `action` the server served; null when none.
    Json::Value requestOf(const std::string& action) const {
        const std::vector<Json::Value> all = loop.sent(action);
        return all.empty() ? Json::Value() : all.back();
    }
    ZyHomeMap* goHome() {
        SceneManager::sharedInstance()->goHomeMap(nullptr);
        rig.stepFrames(2);
        return dynamic_cast<ZyHomeMap*>(SceneManager::sharedInstance()->getCurrentRunningLayer());
    }
    static unsigned boardsOn(ZyHomeMap* home) {
        unsigned n = 0;
        for (engine::Object* o : *home->getChildren())
            n += dynamic_cast<ZyLunchInfoBoard*>(o) != nullptr;
        return n;
    }
    static ZyBattleMenuLayer* lastDialogOn(ZyHomeMap* home) {
        ZyBattleMenuLayer* last = nullptr;
        for (engine::Object* o : *home->getChildren())
            if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) last = d;
        return last;
    }
};
}  // namespace

TEST(ZyHomeRoad, OneScreenOneBoardTheFeastAndASignIn) {
    HomeServerRoad road;
    ASSERT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), kZyTutorialStepOver);
    ZyHomeMap* home = road.goHome();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(HomeServerRoad::boardsOn(home), 1u);
    for (engine::Object* o : *home->getChildren())
        if (auto* board = dynamic_cast<ZyLunchInfoBoard*>(o)) board->confirmButtonCallback(nullptr);
    EXPECT_EQ(HomeServerRoad::boardsOn(home), 0u);
    SceneManager::sharedInstance()->goTreasureBox(nullptr);
    road.rig.stepFrames(2);
    EXPECT_EQ(road.goHome(), home);
    EXPECT_EQ(HomeServerRoad::boardsOn(home), 0u);

    // At full stamina the feast asks the server for its figure only.
    ZyPlayerData* player = road.data()->getPlayerData();
    player->setRolePower(player->getRolePowerMax());
    road.rig.tapCenterOf(home->getFeastButton()->getCurrentImage());
    ASSERT_TRUE(road.until([&] { return HomeServerRoad::lastDialogOn(home) != nullptr; }));
    EXPECT_EQ(road.loop.seen("daily.getRevertPowerData"), 1u);
    EXPECT_EQ(road.requestOf("daily.getRevertPowerData")["get_daily_powerRecovery_number"], "1");
    home->callbackConfirmButton(nullptr);
    road.rig.stepFrames(5);
    EXPECT_EQ(road.loop.seen("daily.revertPower"), 0u);
    while (ZyBattleMenuLayer* d = HomeServerRoad::lastDialogOn(home)) d->removeFromParent();

    // The world's calendar: three days signed, so the fourth is today's.
    road.rig.tapCenterOf(home->getSignInButton()->getCurrentImage());
    ASSERT_TRUE(road.until([&] { return home->getChildByTag(ZyHomeMap::kSignInBoardTag); }));
    auto* board = dynamic_cast<ZyActivitySignIn*>(home->getChildByTag(ZyHomeMap::kSignInBoardTag));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getSignedDayCount(), 3);
    ASSERT_NE(board->getCell(4), nullptr);
    EXPECT_EQ(board->getCell(4)->getTag(), ZyActivitySignIn::kCurrentCellTag);
    const unsigned bag = player->getPetsBag()->count();
    road.rig.tapCenterOf(board->getCell(4)->getCurrentImage());
    ASSERT_TRUE(road.until(
        [&] { return board->getCell(5)->getTag() == ZyActivitySignIn::kCurrentCellTag; }));
    EXPECT_EQ(road.loop.seen("signin.getSignInReward"), 1u);
    // The basic fields, and nothing else.
    const Json::Value signIn = road.requestOf("signin.getSignInReward");
    for (const char* key : {"time", "uid", "platform", "role_id", "token"})
        EXPECT_TRUE(signIn.isMember(key)) << key;
    EXPECT_EQ(road.requestOf("signin.getSignInData").size(), signIn.size());
    EXPECT_EQ(board->getSignedDayCount(), 4);
    EXPECT_EQ(player->getPetsBag()->count(), bag + 1);  // the world's reward is a pet card
    EXPECT_TRUE(player->getActivity_SignIn());
    const engine::Point corner = ZyActivitySignIn::cellCorner(5, 790);
    EXPECT_TRUE(board->getGrid()
                    ->getChildByTag(ZyActivitySignIn::kHighlightTag)
                    ->getPosition()
                    .equals(corner + engine::Point(-16, -4)));
}

TEST(ZyHomeRoad, TheTutorialKeepsTheBoardAway) {
    HomeServerRoad road;
    // A step before 1100, which starts the online clock.
    ZyTutorialManager::sharedInstance()->setCurrentStep(1000);
    ZyHomeMap* home = road.goHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(HomeServerRoad::boardsOn(home), 0u);
    EXPECT_FALSE(home->isNoticeBoardShown());
    EXPECT_FALSE(home->getOnlineRewardButton()->isVisible());
}

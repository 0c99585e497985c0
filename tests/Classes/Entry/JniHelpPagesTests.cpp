// The web-view calls of the help pages and the launch board, as the desktop activity records
// them on a real JVM: the rectangle in real pixels shifted by the game view, the page's address,
// and the removal when the page or the board goes.
#include <gtest/gtest.h>

#include <string>

#include "../ScreenFixture.h"
#include "Entry/ZyGameHelp.h"
#include "Entry/ZyLunchInfoBoard.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyNavigationController.h"
#include "Platform/RuneDashActivity.h"
#include "ZyShell.h"
#include "engine/jni/JniBridge.h"
#include "engine/test/Rig.h"

namespace {
const char* const kDesktop = "com/orvikgame/wnbr/android/chs/DesktopActivity";

std::string takeCalls() {
    engine::JniMethod take;
    EXPECT_TRUE(engine::JniBridge::findStatic(take, kDesktop, "takeCalls", "()Ljava/lang/String;"));
    return engine::JniBridge::callString(take, nullptr);
}

// A 640 x 1136 frame: the 640 x 960 design area sits 88 points up, at scale 1.
engine::test::RigOptions tallFrame() {
    engine::test::RigOptions o;
    o.frameWidth = 640;
    o.frameHeight = 1136;
    return o;
}

struct PagesRig {
    engine::test::Rig rig{tallFrame()};
    std::size_t warnings = 0;
    PagesRig() {
        EXPECT_TRUE(rig.java({RUNEDASH_ACTIVITY_JAR, GAME_JAVA_FAKES_JAR}));
        setRuneDashChannel("");
        ZyShell::install();
        ZyLayout* layout = ZyLayout::sharedInstance();
        layout->setDesignSize(engine::Size(640, 960));
        layout->setRealUISize(engine::Size(640, 1136));
        takeCalls();
        warnings = engine::JniBridge::vmWarningCount();
    }
    ~PagesRig() { EXPECT_EQ(engine::JniBridge::vmWarningCount(), warnings); }
};
}  // namespace

TEST(JniHelpPages, ATopicPageShowsItsWebViewAndRemovesItWhenPopped) {
    PagesRig r;
    ZyGameHelp* help = ZyGameHelp::create();
    SceneManager::sharedInstance()->addNavigationLayer(help, true, 2);
    r.rig.stepFrames(40);
    auto* item = help->getItems()->objectAtIndexAs<ZyGameHelpItem>(2);
    help->goDetailButtonCallback(item);
    // x 30 + 70 = 100, y 300 + 88, width 580 - 140, height 960 - 430.
    EXPECT_EQ(takeCalls(),
              "displayWebView(100,388,440,530)\nupdateURL(http://127.0.0.1:8080/help/3.htm)");
    r.rig.stepFrames(30);
    help->getNavigationController()->popLayer(true);
    EXPECT_EQ(takeCalls(), "removeWebView()");
    r.rig.stepFrames(30);
    EXPECT_EQ(takeCalls(), "");  // the page freed after its slide removes nothing more
}

TEST(JniHelpPages, TheLaunchBoardOpensItsPageAFrameLaterAndTakesItAwayOnClosing) {
    PagesRig r;
    SceneManager::sharedInstance()->pushLayer(testscreen::HookScreen::create());
    r.rig.stepFrames(1);
    ZyLunchInfoBoard* board = ZyLunchInfoBoard::create();
    SceneManager::sharedInstance()->getCurrentRunningLayer()->addChild(board, 11);
    EXPECT_EQ(takeCalls(), "");
    r.rig.stepFrames(1);
    // y: (960 - 672) / 2 + 250 - 80 = 314, then 88 up.
    EXPECT_EQ(takeCalls(),
              "displayWebView(100,402,500,460)\nupdateURL(http://127.0.0.1:8080/board.html)");
    r.rig.stepFrames(5);
    EXPECT_EQ(takeCalls(), "");  // once
    board->confirmButtonCallback(nullptr);
    EXPECT_EQ(takeCalls(), "removeWebView()");
}

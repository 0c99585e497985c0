// The login screen with the desktop activity on a real JVM: the channel's answer from a Java
// thread logs in the account its code names, the version gate stops the loader behind its
// notice, and the settings' channel rows reach the activity without logging the access token.
#include <gtest/gtest.h>

#include "../DesktopFixture.h"
#include "Entry/ZyCartoonScene.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyUserSetting.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyUserInfoData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "LoginFixture.h"
#include "Platform/RuneDashActivity.h"

using desktoptest::setAnswer;
using desktoptest::takeCalls;
using logintest::actionsOf;
using logintest::LoginRun;

namespace {

// The bundled server and the login screen, with the desktop activity's natives bound.
struct JavaLogin : LoginRun {
    // The base is built first, so the rig exists and the server is running before the activity
    // takes the rig. On the way out the activity goes first, while the server still answers.
    desktoptest::DesktopActivity activity{rig};
};

// Looks at direct children only, so a dialog nested deeper is not counted. The caller uses the
// size of the result to prove that a notice is shown once.
std::vector<ZyBattleMenuLayer*> dialogsOn(engine::Node* screen) {
    std::vector<ZyBattleMenuLayer*> dialogs;
    for (engine::Object* o : *screen->getChildren())
        if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) dialogs.push_back(d);
    return dialogs;
}

// Depth first, with the node itself included. Every child is cast to a node unchecked, so the tree
// must hold nothing but nodes.
bool holdsButton(engine::Node* node) {
    if (dynamic_cast<ZyButton*>(node)) return true;
    for (engine::Object* o : *node->getChildren())
        if (holdsButton(static_cast<engine::Node*>(o))) return true;
    return false;
}

}  // namespace

TEST(JniLoginScene, TheActivityAnswersTheChannelLoginFromItsThreadAndTheLoaderRoutesOn) {
    struct Case {
        const char* code;
        bool home;  // else the cartoon
    };
    // Each pass builds its own rig, server and activity, so requests and log lines of one account
    // cannot satisfy the checks of the other.
    for (const Case& c : {Case{"desktop-starter", true}, Case{"code-step-1", false}}) {
        JavaLogin run;
        // The starter case sets nothing and so tests the code the activity gives by default; the
        // other case replaces it before the login screen starts asking.
        if (std::string(c.code) != "desktop-starter") setAnswer("authorizationCode", c.code);
        ZyLoginScene* login = run.pushLogin();
        // The two routes end in different places: home replaces the root screen, while the cartoon
        // becomes a child of the login screen, which stays.
        ASSERT_TRUE(run.run([&] {
            if (c.home) return dynamic_cast<ZyHomeMap*>(run.root()) != nullptr;
            for (engine::Object* o : *login->getChildren())
                if (dynamic_cast<ZyCartoonScene*>(o)) return true;
            return false;
        })) << c.code;
        const std::vector<devserver::ServedRequest> served = run.server.served();
        const std::vector<std::string> actions = actionsOf(served);
        // Guards the size() - 2 below, which would wrap around on a shorter list.
        ASSERT_GE(actions.size(), 2u);
        EXPECT_EQ(actions[actions.size() - 2], "user.qihuLogin") << c.code;
        EXPECT_EQ(actions.back(), "user.getPlayer") << c.code;
        // Position 0 means the login call was recorded first; calls after it are allowed.
        EXPECT_EQ(takeCalls().find("login_360SDK()"), 0u) << c.code;
        EXPECT_FALSE(run.rig.logContains("function not exist")) << c.code;
        // The authorization code and the tokens reach no log line.
        for (const std::string& line : run.rig.logLines()) {
            EXPECT_EQ(line.find(c.code), std::string::npos) << line;
            // An empty token would be found at position 0 of any line, so this also fails if the
            // login stored none.
            EXPECT_EQ(line.find(run.data()->getLoginToken()), std::string::npos) << line;
        }
    }
}

TEST(JniLoginScene, ANewerClientVersionStopsTheLoaderBehindANoticeThatComesBackOnEntry) {
    JavaLogin run;
    setAnswer("getVersion", "1.2.3.0");
    run.server.setSetting("client_version", "1.3.0.0");
    CGameData::sharedInstance();
    ZyLoginScene* login = run.pushLogin();
    ASSERT_TRUE(run.run([&] { return login->getUpdateNotice() != nullptr; }));
    // Gives a loader that had not stopped three more seconds to send its next request. The exact
    // list below then shows it went no further than the version check.
    run.rig.advance(3);
    EXPECT_EQ(actionsOf(run.server.served()),
              (std::vector<std::string>{"verify.getRequestUrl", "verify"}));
    EXPECT_TRUE(login->isUpdateRequired());
    EXPECT_EQ(login->getServerClientVersion(), "1.3.0.0");
    EXPECT_FALSE(login->isLoadingFinished());
    ZyBattleMenuLayer* notice = login->getUpdateNotice();
    // Without a button in the notice the player has nothing to press to get past it.
    EXPECT_FALSE(holdsButton(notice));
    std::vector<std::string> lines;
    // Collects the texts in child order, so the comparison checks the order of the three lines as
    // well as their wording.
    for (engine::Object* o : *notice->getInnerLayer()->getChildren())
        if (auto* label = dynamic_cast<ZyLabel*>(o)) lines.push_back(label->getString());
    EXPECT_EQ(lines, (std::vector<std::string>{CGameData::sharedInstance()->GetDisStr(405),
                                               ZyFormatDisStr(406, "1.2.3.0"),
                                               ZyFormatDisStr(407, "1.3.0.0")}));
    // Left and entered again, the screen shows the notice again, once.
    login->retain();
    // Removal drops the parent's reference; the retain above keeps the screen alive until the
    // manager takes it back.
    login->removeFromParent(true);
    run.rig.stepFrames(1);
    EXPECT_EQ(dialogsOn(login).size(), 1u);
    SceneManager::sharedInstance()->replaceLayer(login);
    login->release();
    run.rig.stepFrames(2);
    EXPECT_EQ(dialogsOn(login).size(), 1u);
    // A new pointer with the count still at one means the notice was replaced on entry, not joined
    // by a second.
    EXPECT_NE(login->getUpdateNotice(), notice);
    // Entering again sends nothing: the two requests are still those of the first visit.
    EXPECT_EQ(actionsOf(run.server.served()).size(), 2u);
}

TEST(JniLoginScene, AGameStartWithoutAClientVersionSkipsTheGate) {
    JavaLogin run;
    setAnswer("getVersion", "0.0.1");
    // The setting is the number 7, not a version string, so there is nothing to compare. Even a
    // client as old as 0.0.1 must then load to the end.
    run.server.setSetting("client_version", Json::Value(7));
    ZyLoginScene* login = run.pushLogin();
    ASSERT_TRUE(run.run([&] { return login->isLoadingFinished(); }));
    EXPECT_FALSE(login->isUpdateRequired());
    EXPECT_EQ(login->getUpdateNotice(), nullptr);
}

TEST(JniLoginScene, TheSettingsChannelRowsReachTheActivityAndNeverLogTheAccessToken) {
    JavaLogin run;
    logintest::useBundledData();
    CGameData::sharedInstance()->ParseDisStrFile();
    ResourceManager::sharedInstance()->loadGloableResource();
    setAnswer("authorizationCode", "");
    Json::Value login;
    // Fills the user info by hand instead of logging in. The extension id and the access token
    // come back as arguments in the recorded calls below.
    login["user_info"]["user_id"] = "10001";
    login["user_info"]["user_extension"]["id"] = "ext-77";
    login["user_info"]["user_extension"]["name"] = "walker";
    login["user_info"]["user_relation"]["access_token"] = "secret-access-token";
    login["user_info"]["user_relation"]["refresh_token"] = "secret-refresh-token";
    run.data()->getUserInfoData()->loadData(login);
    ZyUserSetting* screen = ZyUserSetting::create();
    SceneManager::sharedInstance()->pushLayer(screen);
    run.rig.stepFrames(2);
    // Finds a row by its displayed title, which is why the texts are parsed first. An unknown
    // title gives a null selector, which must not be called.
    auto rowOf = [&](int title) {
        for (const ZyUserSettingItem& item : screen->getItems())
            if (item.title == CGameData::sharedInstance()->GetDisStr(title)) return item.action;
        return engine::ObjectSelector();
    };
    struct Case {
        int title;
        const char* recorded;
    };
    for (const Case& c : {Case{592, "Quit_360SDK()"}, Case{594, "doSdkRealNameRegister(ext-77)"},
                          Case{595, "doSdkAntiAddictionQuery(ext-77,secret-access-token)"}}) {
        (screen->*rowOf(c.title))(nullptr);
        EXPECT_EQ(takeCalls(), c.recorded) << c.title;
    }
    screen->SwitchConfirm(nullptr);
    EXPECT_EQ(takeCalls(), "do360SdkSwitchAccount()");
    // The activity did receive the token as an argument just above, so this checks that the call
    // itself was logged without it.
    for (const std::string& line : run.rig.logLines())
        EXPECT_EQ(line.find("secret-access-token"), std::string::npos) << line;
    // Without the methods each row is logged and does nothing.
    setRuneDashChannel("bare");
    (screen->*rowOf(595))(nullptr);
    EXPECT_TRUE(run.rig.logContains("jni:doSdkAntiAddictionQuery function not exist"));
    // Checked again because a missing method takes a different path, which writes its own log
    // line.
    for (const std::string& line : run.rig.logLines())
        EXPECT_EQ(line.find("secret-access-token"), std::string::npos) << line;
}

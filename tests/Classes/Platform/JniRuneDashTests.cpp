// The calls into the Java activity, the web view and the channels' natives, on a real JVM with
// the desktop activity and with fakes that lack methods or the activity object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "../UiFixture.h"
#include "Entry/ZyLoginScene.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLayer.h"
#include "Global/Utils/CommonFunctions.h"
#include "Platform/RuneDashActivity.h"
#include "Platform/RuneDashNatives.h"
#include "Platform/ZyWebView.h"
#include "engine/jni/JniBridge.h"
#include "engine/test/Rig.h"

using engine::JniArg;
using engine::JniBridge;
using engine::JniMethod;
using engine::JniObject;

namespace {

// The static helpers takeCalls, setAnswer and resetAnswers are looked up on this class whatever
// channel is set, so calls made through the wdj activity are read back from here too.
const char* const kDesktop = "com/orvikgame/wnbr/android/chs/DesktopActivity";
const char* const kText = "Ljava/lang/String;";

// The check is an EXPECT because ASSERT cannot be used in a function that returns a value. After a
// failed look-up the test goes on with the method as findStatic left it, and the name in the
// message tells which look-up it was.
JniMethod staticOf(const std::string& classPath, const char* name, const char* signature) {
    JniMethod m;
    EXPECT_TRUE(JniBridge::findStatic(m, classPath, name, signature)) << name;
    return m;
}

// What the desktop activity (any channel) recorded, one call a line; forgets it.
std::string takeCalls() {
    // The object is null because the method is static.
    return JniBridge::callString(staticOf(kDesktop, "takeCalls", "()Ljava/lang/String;"), nullptr);
}

// The bare fake keeps a record of its own, so it has to be asked through its own class path and
// not through kDesktop.
std::string takeBareCalls() {
    return JniBridge::callString(
        staticOf(runeDashClassPathFor("bare"), "takeCalls", "()Ljava/lang/String;"), nullptr);
}

// The value is passed as text even for a method that returns a number: "12" set for getNumOfCores
// comes back from the wrapper as the int 12.
void setAnswer(const char* method, const std::string& value) {
    JniBridge::callVoid(staticOf(kDesktop, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V"),
                        nullptr, {method, value});
}

// Each test starts on the default channel with empty call records, and must end without having
// added a JVM warning. The channel is global state, so both SetUp and TearDown reset it.
struct JniRuneDashTest : ::testing::Test {
    engine::test::Rig rig;
    std::size_t warnings = 0;

    void SetUp() override {
        // The JVM and both jars have to be up before the first JniBridge call below. A failure
        // here is fatal, so the test body does not run.
        ASSERT_TRUE(rig.java({RUNEDASH_ACTIVITY_JAR, GAME_JAVA_FAKES_JAR}));
        setRuneDashChannel("");
        // Resetting comes before the answer set below, which would otherwise be at risk of being
        // reset with the rest.
        JniBridge::callVoid(staticOf(kDesktop, "resetAnswers", "()V"), nullptr);
        // The channel login answers only in the tests that wait for it.
        setAnswer("authorizationCode", "");
        takeCalls();
        takeBareCalls();
        // Taken last, so that warnings from the setup itself are not charged to the test.
        warnings = JniBridge::vmWarningCount();
    }
    void TearDown() override {
        setRuneDashChannel("");
        EXPECT_EQ(JniBridge::vmWarningCount(), warnings) << "a -Xcheck:jni warning";
    }
};

// A wrapper, the Java method it calls and what the desktop activity records for it.
struct Wrapper {
    // Names the wrapper in failure messages and also forms the expected log line, as in
    // "jni:pay_360SDK function not exist".
    const char* javaName;
    std::function<void()> call;
    const char* recorded;
};

// One table serves two tests: the default channel must record each call exactly as given here, and
// the bare channel must log each Java name as missing. Arguments differ within a call, so a
// swapped pair shows. The negative amount and the non-ASCII order text check that sign and
// encoding survive the bridge.
std::vector<Wrapper> voidWrappers() {
    return {
        {"goToAppStore", [] { goToAppStore(); }, "goToAppStore()"},
        {"login_360SDK", [] { SDK_LOGIN_360(); }, "login_360SDK()"},
        {"do360SdkSwitchAccount", [] { do_360SdkSwitchAccount(); }, "do360SdkSwitchAccount()"},
        {"Quit_360SDK", [] { quit_360QiHuSDK(); }, "Quit_360SDK()"},
        {"doSdkRealNameRegister", [] { do_QiHuRealNameRegister("u-7"); },
         "doSdkRealNameRegister(u-7)"},
        {"doSdkAntiAddictionQuery", [] { do_QiHuAntiAddictionQuery("u-7", "q"); },
         "doSdkAntiAddictionQuery(u-7,q)"},
        {"pay_360SDK",
         [] { SDK_PAY_360("uid", "60", "3", "Stones", "pay-text", "cuid", "cname", "tok"); },
         "pay_360SDK(uid,60,3,Stones,pay-text,cuid,cname,tok)"},
        {"pay_IAppPaySDK", [] { SDK_PAY_IAppPay(-4, "order \xE4\xB8\xAD"); },
         "pay_IAppPaySDK(-4,order \xE4\xB8\xAD)"},
        {"updateAPKFile", [] { APKSelfUpdate("http://h/a.apk", "2.0.1"); },
         "updateAPKFile(http://h/a.apk,2.0.1)"},
    };
}

struct TextWrapper {
    const char* javaName;
    std::function<std::string()> call;
};

// Getters that return text and take no arguments. getNumOfCores returns an int and is therefore
// checked separately by the tests that use this table.
std::vector<TextWrapper> textWrappers() {
    return {{"getDeviceModel", getDeviceModel},
            {"getOSVersion", getOSVersion},
            {"getVersion", getVersion},
            {"getChannelID", getChannelID},
            {"getNetConnectType", getNetConnectType},
            {"getTotalMemory", getTotalMemory}};
}

}  // namespace

TEST_F(JniRuneDashTest, TheActivityClassIsTheChannelsOwn) {
    EXPECT_STREQ(kRuneDashPackageName, "com/orvikgame/wnbr/android/chs/qihu360/RuneDash");
    EXPECT_STREQ(zyRuneDashPackageName, kRuneDashPackageName);
    EXPECT_EQ(runeDashClassPath(), kRuneDashPackageName);
    EXPECT_EQ(getChannelID(), "qihu360");
    // The class path follows the channel at the next call, with no further setup: only the segment
    // before RuneDash changes, from qihu360 to wdj.
    setRuneDashChannel("wdj");
    EXPECT_EQ(runeDashClassPath(), "com/orvikgame/wnbr/android/chs/wdj/RuneDash");
    EXPECT_EQ(getChannelID(), "wdj");
    // Another channel's SDK is not on this channel's activity.
    SDK_LOGIN_360();
    EXPECT_TRUE(rig.logContains("jni:login_360SDK function not exist"));
    DowandoujiaReLogin();
    // The record holds this one call, which also shows that the refused 360 login above left
    // nothing behind.
    EXPECT_EQ(takeCalls(), "wandojianReLogin()");
}

TEST_F(JniRuneDashTest, EveryWrapperReachesItsMethodWithItsArgumentsInOrder) {
    for (const Wrapper& w : voidWrappers()) {
        w.call();
        // Reading the record empties it, so each comparison sees the call of this wrapper alone.
        EXPECT_EQ(takeCalls(), w.recorded) << w.javaName;
    }
    for (const TextWrapper& w : textWrappers()) {
        // The emoji lies outside the 16-bit range: four bytes in UTF-8, but a pair of surrogates
        // in a Java string. It comes back unchanged only if the bridge converts properly in both
        // directions, since JNI's modified UTF-8 would spell it with six bytes.
        std::string answer = std::string(w.javaName) + " \xF0\x9F\x98\x80 answer";
        setAnswer(w.javaName, answer);
        EXPECT_EQ(w.call(), answer) << w.javaName;
    }
    setAnswer("getNumOfCores", "12");
    EXPECT_EQ(getNumOfCores(), 12);
    // The getters leave no record, so anything found here would be a stray call.
    EXPECT_EQ(takeCalls(), "");
    EXPECT_FALSE(rig.logContains("function not exist"));
}

// The order text must be in the log, the token must not be in any line of it, and the token must
// still arrive in Java. Without the last check, a wrapper that dropped the token would pass.
TEST_F(JniRuneDashTest, APaymentLogsItsOrderTextAndNeverTheAccessToken) {
    SDK_PAY_360("uid", "60", "3", "Stones", "ord-9-3-h:1", "cuid", "cname", "secret-token-x");
    EXPECT_TRUE(rig.logContains("QihuOrderID is ord-9-3-h:1"));
    for (const std::string& line : rig.logLines())
        EXPECT_EQ(line.find("secret-token-x"), std::string::npos) << line;
    EXPECT_NE(takeCalls().find("secret-token-x"), std::string::npos);  // it did reach Java
}

TEST_F(JniRuneDashTest, AMissingMethodIsLoggedByItsJavaNameAndGivesTheDefault) {
    // The bare activity lacks the methods in both tables, so every wrapper takes its failure path:
    // a log line and an empty or zero result instead of a pending Java exception.
    setRuneDashChannel("bare");
    for (const Wrapper& w : voidWrappers()) {
        w.call();
        EXPECT_TRUE(rig.logContains(std::string("jni:") + w.javaName + " function not exist"))
            << w.javaName;
    }
    for (const TextWrapper& w : textWrappers()) {
        EXPECT_EQ(w.call(), "") << w.javaName;
        EXPECT_TRUE(rig.logContains(std::string("jni:") + w.javaName + " function not exist"))
            << w.javaName;
    }
    // An int wrapper falls back to 0, as the text wrappers fall back to an empty string.
    EXPECT_EQ(getNumOfCores(), 0);
    EXPECT_TRUE(rig.logContains("jni:getNumOfCores function not exist"));
    DowandoujiaReLogin();
    EXPECT_TRUE(rig.logContains("jni:wandojianReLogin function not exist"));
    EXPECT_FALSE(rig.logContains("QihuOrderID"));  // nothing logged for a call never made
    EXPECT_EQ(takeBareCalls(), "");
}

// Here the result is the default as well, but silently: the log line is kept for a method that is
// missing, and the call count proves that Java was not entered.
TEST_F(JniRuneDashTest, WithoutTheActivityObjectNoCallIsMade) {
    setRuneDashChannel("detached");
    EXPECT_EQ(getVersion(), "");
    EXPECT_EQ(getNumOfCores(), 0);
    SDK_LOGIN_360();
    DowandoujiaReLogin();
    // The counter is static, so it can be read although this channel has no activity object.
    JniMethod count = staticOf(runeDashClassPathFor("detached"), "takeCallCount", "()I");
    EXPECT_EQ(JniBridge::callInt(count, nullptr), 0);
    EXPECT_FALSE(rig.logContains("function not exist"));
}

// With the bare channel getVersion gives an empty string, and comparing that with 1.0.1 yields 0,
// so a failed look-up does not send the player to an update.
TEST_F(JniRuneDashTest, WithoutGetVersionTheVersionCheckAsksForNoUpdate) {
    EXPECT_EQ(checkVersionUpdate(getVersion().c_str(), "1.0.1"), 1);  // 1.0.0 is older
    setRuneDashChannel("bare");
    EXPECT_EQ(checkVersionUpdate(getVersion().c_str(), "1.0.1"), 0);
}

namespace {

// A 4:3 frame: the 640 x 960 design area is letterboxed 40 points in from each side.
engine::test::RigOptions letterboxed() {
    // The frame is 3:4 and the design area 2:3, so height sets the scale: 2048 / 960 = 2.1333. The
    // width is then 1536 / 2.1333 = 720 points, which leaves (720 - 640) / 2 = 40 on each side.
    engine::test::RigOptions o;
    o.frameWidth = 1536;
    o.frameHeight = 2048;
    return o;
}

}  // namespace

// A plain TEST and not the fixture, because the rig needs its own frame size. It therefore sets
// and restores the channel itself.
TEST(JniWebView, ARectangleIsShiftedByTheGameViewAndTruncatedToRealPixels) {
    engine::test::Rig rig(letterboxed());
    ASSERT_TRUE(rig.java({RUNEDASH_ACTIVITY_JAR, GAME_JAVA_FAKES_JAR}));
    setRuneDashChannel("");
    takeCalls();
    ZyLayout* layout = ZyLayout::sharedInstance();
    layout->setDesignSize(engine::Size(640, 960));
    // The 2:3 area at full height is 1365.33 pixels wide. The bars are (1536 - 1365.33) / 2 =
    // 85.33 pixels each, again 40 points.
    layout->setRealUISize(engine::Size(2048 / 1.5f, 2048));
    // Fatal, because the numbers expected below all rest on this origin.
    ASSERT_EQ(layout->getGameViewOriginal().x, 40);

    // x: (10.5 + 40) * 2.1333 = 107.7; y: 42.7; w: 642.1; h: 853.3.
    ZyWebView::showWebView("http://h/help?page=1", 10.5f, 20, 301, 400);
    // Rounding would have given 108 and 43 for the position. The view is displayed first and is
    // given its address second.
    EXPECT_EQ(takeCalls(), "displayWebView(107,42,642,853)\nupdateURL(http://h/help?page=1)");
    ZyWebView::removeWebView();
    EXPECT_EQ(takeCalls(), "removeWebView()");

    // Each of the two calls is skipped on its own.
    setRuneDashChannel("bare");
    // The bare activity has updateURL but not displayWebView, so the second call goes through
    // although the first could not.
    ZyWebView::showWebView("http://h/notice", 0, 0, 640, 960);
    EXPECT_TRUE(rig.logContains("jni:displayWebView function not exist"));
    EXPECT_EQ(takeBareCalls(), "updateURL(http://h/notice)");
    setRuneDashChannel("");
}

namespace {

// Adds the opposite direction, Java calling into C++. What a native asks of the data manager is
// read back from the manager's list of asked calls.
struct JniNativesTest : JniRuneDashTest {
    ZyDataManager* data = nullptr;

    void SetUp() override {
        JniRuneDashTest::SetUp();
        // Binding needs the JVM started by the base SetUp, and must come before callNative uses a
        // native method.
        ASSERT_TRUE(bindRuneDashNatives());
        data = ZyDataManager::sharedInstance();
    }

    // Calls the channel activity's native method from Java's side of the bridge.
    void callNative(const char* channel, const char* name, const std::string& signature,
                    const std::vector<JniArg>& args = {}) {
        // The path is built from the argument, so the channel in force stays the default one while
        // another channel's activity makes the call.
        std::string classPath = runeDashClassPathFor(channel);
        JniObject activity = JniBridge::callObject(
            staticOf(classPath, "getJavaActivity", "()Ljava/lang/Object;"), nullptr);
        ASSERT_TRUE(activity) << channel;
        JniMethod m;
        // The natives are instance methods, hence findMethod and the activity object, where the
        // other helpers use findStatic and null.
        ASSERT_TRUE(JniBridge::findMethod(m, classPath, name, signature)) << name;
        JniBridge::callVoid(m, activity.get(), args);
    }

    // Copies the list before clearing it, so every expectation covers just the calls made since
    // the previous one.
    std::vector<std::string> takeDataCalls() {
        std::vector<std::string> calls = data->askedCalls();
        data->clearAskedCalls();
        return calls;
    }
};

// Three strings in, nothing out: the signature shared by the getUserInfo natives of wdj and
// xiaomi.
const std::string kThree = std::string("(") + kText + kText + kText + ")V";
using Calls = std::vector<std::string>;

}  // namespace

// Java passes a, b, c in each case, but the request wants them differently: wdj moves the third to
// the front, xiaomi swaps the first two, and nearme_gamecenter keeps its two as they are. The
// distinct letters make any other order fail.
TEST_F(JniNativesTest, LoginsReachTheDataManagerWithEachChannelsArgumentOrder) {
    callNative("qihu360", "AuthorizationCodeNotify", std::string("(") + kText + ")V",
               {"auth-code"});
    EXPECT_EQ(takeDataCalls(), Calls{"thirdPartyQiHuLogin(auth-code)"});
    callNative("wdj", "getUserInfo", kThree, {"a", "b", "c"});
    EXPECT_EQ(takeDataCalls(), Calls{"requestWDJLogin(c,a,b)"});
    callNative("nearme_gamecenter", "nearmedoGetAccessToken",
               std::string("(") + kText + kText + ")V", {"a", "b"});
    EXPECT_EQ(takeDataCalls(), Calls{"requestOPPOLogin(a,b)"});
    callNative("xiaomi", "getUserInfo", kThree, {"a", "b", "c \xE4\xB8\xAD"});
    EXPECT_EQ(takeDataCalls(), Calls{"requestXiaoMiLogin(b,a,c \xE4\xB8\xAD)"});
}

TEST_F(JniNativesTest, APaymentSuccessPollsTheOrderOfItsOwnChannelsPendingText) {
    // Every channel has its own pending text, so polling with another channel's order would show
    // up. From "w1-20-h:80" the order is "w1-20".
    data->setPendingOrderText(kZyPayChannelQiHu, "q1-20-h:80");
    data->setPendingOrderText(kZyPayChannelWDJ, "w1-20-h:80");
    data->setPendingOrderText(kZyPayChannelOPPO, "o1-6-h:80");
    data->setPendingOrderText(kZyPayChannelXiaoMi, "x1");  // no ":": the whole text
    struct Case {
        const char* channel;
        const char* native;
        const char* order;
        const char* logLine;
    };
    const Case cases[] = {
        {"wdj", "WDJPaySucess", "w1-20", "CPPLOG   PaySuccess_Now_Will_GoTO_RequestServer"},
        {"nearme_gamecenter", "OPPOPaySucess", "o1-6",
         "CPPLOG OPPOPaySuccess_Now_Will_GoTO_RequestServer"},
        {"xiaomi", "XiaoMiPaySucess", "x1", nullptr},
    };
    for (const Case& c : cases) {
        callNative(c.channel, c.native, "()V");
        EXPECT_EQ(takeDataCalls(),
                  Calls{std::string("thirdPartyPayCallback(") + c.order + ",false)"})
            << c.native;
        // The xiaomi native has no line listed, so its log is left unchecked.
        if (c.logLine) {
            EXPECT_TRUE(rig.logContains(c.logLine)) << c.native;
        }
    }
    // Nothing pending: no poll.
    data->setPendingOrderText(kZyPayChannelWDJ, "");
    callNative("wdj", "WDJPaySucess", "()V");
    EXPECT_EQ(takeDataCalls(), Calls{});
}

TEST_F(JniNativesTest, IAppPayOnlyReplacesTheAfterLoadCallAndAFailedPaymentDoesNothing) {
    int earlier = 0;
    // This counter must stay at 0: the native puts its own call in place of this one and does not
    // chain to it.
    data->setAfterLoadCall([&earlier] { ++earlier; });
    callNative("qihu360", "FinishPayNotifyIAppPay", "()V");
    EXPECT_EQ(takeDataCalls(), Calls{});
    ASSERT_TRUE(data->getAfterLoadCall());
    // The charge status is requested only when the stored call runs, not when Java reports the
    // payment.
    data->getAfterLoadCall()();
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(takeDataCalls(), Calls{"requestChargeStatus()"});

    std::size_t lines = rig.logLines().size();
    // An order is pending, so a failure handler that polled anyway would be caught.
    data->setPendingOrderText(kZyPayChannelWDJ, "w1-20-h:80");
    callNative("wdj", "WDJPayFailed", "()V");
    EXPECT_EQ(takeDataCalls(), Calls{});
    EXPECT_EQ(rig.logLines().size(), lines);
}

TEST_F(JniNativesTest, ANativeCalledOffTheMainLoopWaitsForItsNextFrame) {
    // The native must return without waiting for the main loop. The main thread is blocked in
    // join, so a native that waited for a frame would hang the test.
    std::thread javaThread([this] { callNative("wdj", "getUserInfo", kThree, {"a", "b", "c"}); });
    javaThread.join();
    EXPECT_EQ(takeDataCalls(), Calls{});
    // The queued call runs within one frame. Natives called on the main thread in the other tests
    // take effect at once, with no frame stepped.
    rig.stepFrames(1);
    EXPECT_EQ(takeDataCalls(), Calls{"requestWDJLogin(c,a,b)"});
}

namespace {

// Looks at direct children only and returns the first dialog, or null if the screen has none.
ZyBattleMenuLayer* dialogOn(ZyLayer* screen) {
    for (engine::Object* o : *screen->getChildren())
        if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) return d;
    return nullptr;
}

// Depth-first search that tests the node itself before its children. The children of a node are
// nodes, so the static_cast is enough there; null means no button in the whole subtree.
ZyButton* buttonIn(engine::Node* node) {
    if (auto* b = dynamic_cast<ZyButton*>(node)) return b;
    for (engine::Object* o : *node->getChildren())
        if (ZyButton* b = buttonIn(static_cast<engine::Node*>(o))) return b;
    return nullptr;
}

}  // namespace

TEST_F(JniNativesTest, The360PaymentShowsTheWaitAndPollsThePendingOrderNotJavasText) {
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    ZyLayer* screen = ZyLayer::create();
    SceneManager::sharedInstance()->pushLayer(screen);
    rig.stepFrames(1);
    data->setPendingOrderText(kZyPayChannelQiHu, "q1-20-h:80");
    // Java's text differs from the pending one on purpose, so the order that is logged and polled
    // tells which of them was used.
    callNative("qihu360", "QiHuFinishPayNotify", std::string("(") + kText + ")V",
               {"java-order-9-9-x:1"});
    EXPECT_TRUE(screen->haveLoadingLayer());
    EXPECT_TRUE(rig.logContains("QihuOrderID is q1-20"));
    EXPECT_EQ(takeDataCalls(), Calls{"thirdPartyPayCallback(q1-20,false)"});
}

TEST_F(JniNativesTest, AFailedXiaomiLoginAlertsAndRetriesOnlyOnTheLoginScreen) {
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    // The dialog's button takes its images from this sheet, so it is loaded before the native
    // opens a dialog.
    testui::loadSheet(rig, "dialog",
                      {"zysortbutton_normal-179x46.png", "zysortbutton_selected-179x46.png"}, 179,
                      46);
    // The same failure on two screens: both show the alert, but only the login screen gets a
    // confirm action.
    for (bool onLogin : {true, false}) {
        ZyLayer* screen = onLogin ? ZyLoginScene::create() : ZyLayer::create();
        // Replacing rather than pushing keeps the first pass's screen from lying under the second.
        SceneManager::sharedInstance()->replaceLayer(screen);
        rig.stepFrames(1);
        callNative("xiaomi", "loginFailed", "()V");
        ZyBattleMenuLayer* dialog = dialogOn(screen);
        ASSERT_NE(dialog, nullptr) << onLogin;
        EXPECT_EQ(rig.textOf(dialog), "Connected Failed!");
        EXPECT_EQ(dialog->hasConfirmAction(), onLogin);
        rig.stepFrames(15);  // the dialog's opening
        ZyButton* button = buttonIn(dialog);
        ASSERT_NE(button, nullptr);
        rig.tapCenterOf(button);
        rig.stepFrames(2);
        EXPECT_EQ(dialogOn(screen), nullptr) << onLogin;  // either way the button closes it
    }
}

// The native methods of the channels' activities.
#include "Platform/RuneDashNatives.h"

#include <functional>
#include <utility>

#include "Entry/ZyLoginScene.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Platform/RuneDashActivity.h"
#include "engine/base/Log.h"
#include "engine/base/Selector.h"
#include "engine/scene/Director.h"

namespace {

// Receives login and payment results from the channels' Java activities and passes them to the
// data manager. An exported function copies its Java strings while still on the calling thread,
// then hands a closure to onMainLoop, which runs it at once or posts it to the director. Logins go
// to a request for the channel in question, while payments take their order from the pending order
// text or queue a charge-status request. The native tables list the same functions by channel,
// name and signature, so that bindRuneDashNatives can register them; a change to an export must be
// made in its table too.
const char* const kText = "Ljava/lang/String;";
const char* const kConnectedFailed = "Connected Failed!";
const float kAlertFontSize = 30;

// At once on the main loop (or before there is one); from any other thread, at the start of
// the main loop's next frame.
void onMainLoop(std::function<void()> work) {
    // Without a director there is no queue to post to, so the work runs on the calling thread,
    // whichever that is.
    engine::Director* director = engine::Director::peekInstance();
    if (!director || director->isMainThread())
        work();
    else
        director->postToMainThread(std::move(work));
}

// Must be called before the native returns and on its own thread: a JNIEnv belongs to one thread,
// and a jstring argument is a local reference that ends with the call.
std::string text(JNIEnv* env, jstring s) { return engine::JniBridge::toString(env, s); }

// A channel's payment that names no order: the order comes from the pending order text.
void paySucceeded(ZyPayChannel channel) {
    // Only the channel is captured. The pending order text is read when the work runs, so a posted
    // callback uses the text held at that moment, not the one held when Java called.
    onMainLoop([channel] {
        ZyDataManager* data = ZyDataManager::sharedInstance();
        data->thirdPartyPayCallback(ZyDataManager::extractOrder(data->getPendingOrderText(channel)),
                                    false);
    });
}

}  // namespace

const std::vector<RuneDashNativeTable>& runeDashNativeTables() {
    // JNI signatures put parameter types side by side with no separator: one text gives
    // "(Ljava/lang/String;)V", and two repeat the type inside the brackets. These strings stand
    // before kTables because its initialiser reads them.
    static const std::string kOneText = std::string("(") + kText + ")V";
    static const std::string kTwoTexts = std::string("(") + kText + kText + ")V";
    static const std::string kThreeTexts = std::string("(") + kText + kText + kText + ")V";
    static const std::vector<RuneDashNativeTable> kTables = {
        {"qihu360",
         {{"AuthorizationCodeNotify", kOneText},
          {"QiHuFinishPayNotify", kOneText},
          {"FinishPayNotifyIAppPay", "()V"}}},
        {"wdj", {{"getUserInfo", kThreeTexts}, {"WDJPaySucess", "()V"}, {"WDJPayFailed", "()V"}}},
        {"nearme_gamecenter", {{"nearmedoGetAccessToken", kTwoTexts}, {"OPPOPaySucess", "()V"}}},
        {"xiaomi",
         {{"getUserInfo", kThreeTexts}, {"loginFailed", "()V"}, {"XiaoMiPaySucess", "()V"}}},
    };
    return kTables;
}

bool bindRuneDashNatives() {
    bool all = true;
    // The bind call stands left of && so that it runs even after an earlier failure. If "wdj"
    // fails, the two later channels are still bound and the result stays false.
    for (const RuneDashNativeTable& table : runeDashNativeTables())
        all = engine::JniBridge::bindNatives(runeDashClassPathFor(table.channel), table.natives) &&
              all;
    return all;
}

extern "C" {

JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_qihu360_RuneDash_AuthorizationCodeNotify(
    JNIEnv* env, jobject, jstring code) {
    // The init-capture converts the text before onMainLoop is entered, so the closure owns a
    // std::string and needs neither env nor the Java reference later.
    onMainLoop(
        [code = text(env, code)] { ZyDataManager::sharedInstance()->thirdPartyQiHuLogin(code); });
}

// The text Java passes is not the order: the order comes from the pending 360 order text.
JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_qihu360_RuneDash_QiHuFinishPayNotify(
    JNIEnv*, jobject, jstring) {
    // The running layer may be null, in which case no loading display is shown but the payment
    // callback still goes ahead.
    onMainLoop([] {
        if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
            screen->showNetWorkLoading();
        ZyDataManager* data = ZyDataManager::sharedInstance();
        std::string order =
            ZyDataManager::extractOrder(data->getPendingOrderText(kZyPayChannelQiHu));
        engine::log("QihuOrderID is %s", order.c_str());
        data->thirdPartyPayCallback(order, false);
    });
}

// The charge-status request waits in the after-load slot; its running belongs to the data
// manager.
JNIEXPORT void JNICALL
Java_com_orvikgame_wnbr_android_chs_qihu360_RuneDash_FinishPayNotifyIAppPay(JNIEnv*, jobject) {
    // Two delays in a row: the main loop stores the inner closure, and the charge status is
    // requested only when that closure is run. The closure captures nothing and asks for the data
    // manager again at that time.
    onMainLoop([] {
        ZyDataManager::sharedInstance()->setAfterLoadCall(
            [] { ZyDataManager::sharedInstance()->requestChargeStatus(); });
    });
}

JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_wdj_RuneDash_getUserInfo(
    JNIEnv* env, jobject, jstring a, jstring b, jstring c) {
    // The arguments are passed on in another order than they arrive: Java's third text first, then
    // the first and second. The Xiaomi login below reorders its three differently, so the two are
    // not interchangeable.
    onMainLoop([a = text(env, a), b = text(env, b), c = text(env, c)] {
        ZyDataManager::sharedInstance()->requestWDJLogin(c, a, b);
    });
}

JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_wdj_RuneDash_WDJPaySucess(JNIEnv*,
                                                                                     jobject) {
    engine::log("CPPLOG   PaySuccess_Now_Will_GoTO_RequestServer");
    paySucceeded(kZyPayChannelWDJ);
}

JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_wdj_RuneDash_WDJPayFailed(JNIEnv*,
                                                                                     jobject) {}

// The "_1" is JNI's escape for an underscore inside a Java name: the package segment is
// "nearme_gamecenter", as in the native table. A plain underscore would stand for a package
// separator, and the VM would not match the export.
JNIEXPORT void JNICALL
Java_com_orvikgame_wnbr_android_chs_nearme_1gamecenter_RuneDash_nearmedoGetAccessToken(JNIEnv* env,
                                                                                       jobject,
                                                                                       jstring a,
                                                                                       jstring b) {
    onMainLoop([a = text(env, a), b = text(env, b)] {
        ZyDataManager::sharedInstance()->requestOPPOLogin(a, b);
    });
}

JNIEXPORT void JNICALL
Java_com_orvikgame_wnbr_android_chs_nearme_1gamecenter_RuneDash_OPPOPaySucess(JNIEnv*, jobject) {
    // Logged on the calling thread before the work is handed over, so with a posted callback this
    // line comes ahead of the order handling.
    engine::log("CPPLOG OPPOPaySuccess_Now_Will_GoTO_RequestServer");
    paySucceeded(kZyPayChannelOPPO);
}

JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_xiaomi_RuneDash_getUserInfo(
    JNIEnv* env, jobject, jstring a, jstring b, jstring c) {
    // Java's second text goes first here, then the first, then the third.
    onMainLoop([a = text(env, a), b = text(env, b), c = text(env, c)] {
        ZyDataManager::sharedInstance()->requestXiaoMiLogin(b, a, c);
    });
}

// On the login screen the alert's button retries the login; elsewhere it only closes.
JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_xiaomi_RuneDash_loginFailed(JNIEnv*,
                                                                                       jobject) {
    onMainLoop([] {
        // The cast gives null both for another screen and for no running layer; the alert then
        // gets neither a target nor a selector. The two must be null together, as the selector is
        // a ZyLoginScene method.
        auto* login =
            dynamic_cast<ZyLoginScene*>(SceneManager::sharedInstance()->getCurrentRunningLayer());
        ZyBattleMenuLayer::showAlert(
            kConnectedFailed, kAlertFontSize, login,
            login ? engine::selector<engine::ObjectSelector>(&ZyLoginScene::reTrySDKLogin)
                  : nullptr);
    });
}

JNIEXPORT void JNICALL
Java_com_orvikgame_wnbr_android_chs_xiaomi_RuneDash_XiaoMiPaySucess(JNIEnv*, jobject) {
    paySucceeded(kZyPayChannelXiaoMi);
}

}  // extern "C"

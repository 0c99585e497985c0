// The activity's wrappers on the engine's Java bridge.
#include "Platform/RuneDashActivity.h"

#include "engine/base/Log.h"

#ifndef RUNEDASH_CHANNEL
// Gathers the JNI class path, the lookup steps and the thin C++ functions through which the game
// calls its Java activity. The class path starts as the build's own and can be switched to another
// channel segment at run time; a lookup uses whichever path is current. A wrapper creates a
// short-lived RuneDashActivity, calls prepare to resolve the method and the activity object, and
// makes the call only when prepare returned true. Two small helpers, textOf and voidCall, carry
// that sequence for most wrappers.
#define RUNEDASH_CHANNEL "qihu360"
#endif

// A macro as well as a constant, because the names below are joined from adjacent string literals
// at compile time. For the same reason a build that sets RUNEDASH_CHANNEL must give it as a quoted
// literal.
#define RUNEDASH_PACKAGE_PATH "com/orvikgame/wnbr/android/chs"

const char* const kRuneDashPackagePath = RUNEDASH_PACKAGE_PATH;
const char* const kRuneDashChannel = RUNEDASH_CHANNEL;
// With the default channel this is "com/orvikgame/wnbr/android/chs/qihu360/RuneDash"; slashes, not
// dots, as JNI class lookup expects.
const char* const kRuneDashPackageName = RUNEDASH_PACKAGE_PATH "/" RUNEDASH_CHANNEL "/RuneDash";
const char* const zyRuneDashPackageName = RUNEDASH_PACKAGE_PATH "/" RUNEDASH_CHANNEL "/RuneDash";

namespace {

const char* const kString = "()Ljava/lang/String;";

// Never destroyed: screens that go at the end of a run (a web view's owner) still call the
// activity from their destructors after the statics have gone.
std::string& chosenClassPath() {
    static std::string* path = new std::string(kRuneDashPackageName);
    return *path;
}

}  // namespace

// "wdj" gives "com/orvikgame/wnbr/android/chs/wdj/RuneDash". The segment is inserted as it is, so
// it must match the Java package name exactly.
std::string runeDashClassPathFor(const std::string& segment) {
    return std::string(kRuneDashPackagePath) + "/" + segment + "/RuneDash";
}

const std::string& runeDashClassPath() { return chosenClassPath(); }

// Overwrites the one shared string, so references handed out earlier by runeDashClassPath() show
// the new path too. Calls prepared after this look in the new class.
void setRuneDashChannel(const std::string& segment) {
    chosenClassPath() =
        segment.empty() ? std::string(kRuneDashPackageName) : runeDashClassPathFor(segment);
}

bool RuneDashActivity::prepare(const char* name, const char* signature, bool isStatic) {
    const std::string& classPath = runeDashClassPath();
    bool found = isStatic ? engine::JniBridge::findStatic(m_method, classPath, name, signature)
                          : engine::JniBridge::findMethod(m_method, classPath, name, signature);
    if (!found) {
        engine::log("jni:%s function not exist", name);
        return false;
    }
    // The activity object is fetched for static methods too, so a static call is also refused when
    // getJavaActivity is absent or returns null.
    engine::JniMethod getActivity;
    if (!engine::JniBridge::findStatic(getActivity, classPath, "getJavaActivity",
                                       "()Ljava/lang/Object;")) {
        engine::log("jni:%s function not exist", "getJavaActivity");
        return false;
    }
    // Kept in the member because the call itself comes later, through instance(). The null
    // receiver here is right for a static method.
    m_activity = engine::JniBridge::callObject(getActivity, nullptr);
    if (!m_activity) {
        engine::log("jni: no activity object for %s", name);
        return false;
    }
    return true;
}

void RuneDashActivity::callVoid(const std::vector<engine::JniArg>& args) const {
    engine::JniBridge::callVoid(m_method, instance(), args);
}

int RuneDashActivity::callInt() const { return engine::JniBridge::callInt(m_method, instance()); }

std::string RuneDashActivity::callString() const {
    return engine::JniBridge::callString(m_method, instance());
}

namespace {

// An empty result can mean a missing method, a missing activity or a Java method that returned an
// empty text; callers cannot tell these apart.
std::string textOf(const char* name) {
    RuneDashActivity call;
    return call.prepare(name, kString) ? call.callString() : std::string();
}

void voidCall(const char* name, const char* signature, const std::vector<engine::JniArg>& args = {},
              bool isStatic = false) {
    RuneDashActivity call;
    if (call.prepare(name, signature, isStatic)) call.callVoid(args);
}

}  // namespace

std::string getDeviceModel() { return textOf("getDeviceModel"); }

std::string getOSVersion() { return textOf("getOSVersion"); }

std::string getVersion() { return textOf("getVersion"); }

std::string getChannelID() { return textOf("getChannelID"); }

std::string getNetConnectType() { return textOf("getNetConnectType"); }

int getNumOfCores() {
    RuneDashActivity call;
    return call.prepare("getNumOfCores", "()I") ? call.callInt() : 0;
}

std::string getTotalMemory() { return textOf("getTotalMemory"); }

void goToAppStore() { voidCall("goToAppStore", "()V"); }

void SDK_LOGIN_360() { voidCall("login_360SDK", "()V"); }

void do_360SdkSwitchAccount() { voidCall("do360SdkSwitchAccount", "()V"); }

void quit_360QiHuSDK() { voidCall("Quit_360SDK", "()V"); }

void do_QiHuRealNameRegister(const std::string& text) {
    voidCall("doSdkRealNameRegister", "(Ljava/lang/String;)V", {text});
}

void do_QiHuAntiAddictionQuery(const std::string& first, const std::string& second) {
    voidCall("doSdkAntiAddictionQuery", "(Ljava/lang/String;Ljava/lang/String;)V", {first, second});
}

// The signature's eight String parameters must stay in step with the eight arguments below, in
// count and order.
void SDK_PAY_360(const std::string& userId, const std::string& amount, const std::string& index,
                 const std::string& productName, const std::string& payText,
                 const std::string& channelUserId, const std::string& channelUserName,
                 const std::string& accessToken) {
    RuneDashActivity call;
    if (!call.prepare("pay_360SDK",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                      "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"))
        return;
    engine::log("QihuOrderID is %s", payText.c_str());
    call.callVoid(
        {userId, amount, index, productName, payText, channelUserId, channelUserName, accessToken});
}

void SDK_PAY_IAppPay(int index, const std::string& text) {
    voidCall("pay_IAppPaySDK", "(ILjava/lang/String;)V", {index, text});
}

void APKSelfUpdate(const std::string& url, const std::string& text) {
    voidCall("updateAPKFile", "(Ljava/lang/String;Ljava/lang/String;)V", {url, text});
}

// The empty list is there only to reach the last parameter: this Java method is looked up as
// static and is called without a receiver.
void DowandoujiaReLogin() { voidCall("wandojianReLogin", "()V", {}, true); }

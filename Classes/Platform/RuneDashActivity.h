// The calls into the application's Java activity: device and client information, the channel's
// login and payment, account and anti-addiction dialogs, and the application update.
#pragma once

#include <string>
#include <vector>

#include "engine/jni/JniBridge.h"

// The JNI class path of the activity: the package path, the build's channel segment ("qihu360"
// unless the build chose another) and the class. The web view uses the second name, every other
// call the first; both name the same class.
extern const char* const kRuneDashPackageName;
extern const char* const zyRuneDashPackageName;
extern const char* const kRuneDashPackagePath;  // "com/orvikgame/wnbr/android/chs"
extern const char* const kRuneDashChannel;      // the build's channel segment

// The class path in use: the build's, or the one of the channel segment a test or the host
// picked (empty restores the build's).
const std::string& runeDashClassPath();
void setRuneDashChannel(const std::string& segment);
std::string runeDashClassPathFor(const std::string& segment);

// One call on the activity: looks the method up on the activity's class and takes the activity
// object from the class's static "getJavaActivity". A method that is not there is logged as
// "jni:" + its name + " function not exist"; without the activity object no call is made either.
class RuneDashActivity {
public:
    bool prepare(const char* name, const char* signature, bool isStatic = false);

    void callVoid(const std::vector<engine::JniArg>& args = {}) const;
    int callInt() const;
    std::string callString() const;

private:
    jobject instance() const { return m_method.isStatic ? nullptr : m_activity.get(); }

    engine::JniMethod m_method;
    engine::JniObject m_activity;
};

// Texts give "" and numbers 0 when the Java side lacks the method.
std::string getDeviceModel();
std::string getOSVersion();
std::string getVersion();
std::string getChannelID();
std::string getNetConnectType();
int getNumOfCores();
std::string getTotalMemory();
void goToAppStore();
void SDK_LOGIN_360();
void do_360SdkSwitchAccount();
void quit_360QiHuSDK();
void do_QiHuRealNameRegister(const std::string& text);
void do_QiHuAntiAddictionQuery(const std::string& first, const std::string& second);
// The eight texts in the caller's order. Only the fifth, the order text, is logged: the eighth
// is the channel's access token.
void SDK_PAY_360(const std::string& userId, const std::string& amount, const std::string& index,
                 const std::string& productName, const std::string& payText,
                 const std::string& channelUserId, const std::string& channelUserName,
                 const std::string& accessToken);
void SDK_PAY_IAppPay(int index, const std::string& text);
void APKSelfUpdate(const std::string& url, const std::string& text);
void DowandoujiaReLogin();

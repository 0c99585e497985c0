// The native methods the Java side calls when a channel login or payment has finished: exported
// as "Java_com_orvikgame_wnbr_android_chs_<channel>_RuneDash_<method>".
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "engine/jni/JniBridge.h"

// Each channel's activity class and its natives (name and signature).
struct RuneDashNativeTable {
    const char* channel;
    std::vector<engine::JniNative> natives;
};
const std::vector<RuneDashNativeTable>& runeDashNativeTables();

// Off device the VM does not look in the executable for natives: registers every channel's
// from the process's exports. False, named in the log, when a class or an export is missing.
bool bindRuneDashNatives();

// The natives work on screens and the data manager, which belong to the main loop: called on
// another thread, they hand their work (with their arguments already copied) to it.
extern "C" {
JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_qihu360_RuneDash_AuthorizationCodeNotify(
    JNIEnv* env, jobject, jstring code);
JNIEXPORT void JNICALL
Java_com_orvikgame_wnbr_android_chs_qihu360_RuneDash_QiHuFinishPayNotify(JNIEnv*, jobject, jstring);
JNIEXPORT void JNICALL
Java_com_orvikgame_wnbr_android_chs_qihu360_RuneDash_FinishPayNotifyIAppPay(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_wdj_RuneDash_getUserInfo(
    JNIEnv* env, jobject, jstring a, jstring b, jstring c);
JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_wdj_RuneDash_WDJPaySucess(JNIEnv*,
                                                                                     jobject);
JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_wdj_RuneDash_WDJPayFailed(JNIEnv*,
                                                                                     jobject);
JNIEXPORT void JNICALL
Java_com_orvikgame_wnbr_android_chs_nearme_1gamecenter_RuneDash_nearmedoGetAccessToken(JNIEnv* env,
                                                                                       jobject,
                                                                                       jstring a,
                                                                                       jstring b);
JNIEXPORT void JNICALL
Java_com_orvikgame_wnbr_android_chs_nearme_1gamecenter_RuneDash_OPPOPaySucess(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_xiaomi_RuneDash_getUserInfo(
    JNIEnv* env, jobject, jstring a, jstring b, jstring c);
JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_xiaomi_RuneDash_loginFailed(JNIEnv*,
                                                                                       jobject);
JNIEXPORT void JNICALL Java_com_orvikgame_wnbr_android_chs_xiaomi_RuneDash_XiaoMiPaySucess(JNIEnv*,
                                                                                           jobject);
}

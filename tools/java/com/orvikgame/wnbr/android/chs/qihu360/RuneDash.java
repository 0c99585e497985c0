// The 360 channel's activity: its login, account, payment and IAppPay calls, and its natives.
package com.orvikgame.wnbr.android.chs.qihu360;

import com.orvikgame.wnbr.android.chs.DesktopActivity;

public class RuneDash extends DesktopActivity {
    private static final RuneDash activity = new RuneDash();

    private RuneDash() {
        super("qihu360");
    }

    public static Object getJavaActivity() {
        return activity;
    }

    // The channel answers from a thread of its own, as the real SDK does, with the code of the
    // "authorizationCode" setting; an empty setting never answers. Natives not bound yet leave
    // the login unanswered.
    public void login_360SDK() {
        record("login_360SDK");
        final String code = answer("authorizationCode");
        if (code == null || code.isEmpty()) {
            return;
        }
        Thread channel = new Thread(() -> {
            try {
                AuthorizationCodeNotify(code);
            } catch (UnsatisfiedLinkError e) {
                record("AuthorizationCodeNotify unbound");
            }
        }, "channel-login");
        channel.setDaemon(true);
        channel.start();
    }

    public void do360SdkSwitchAccount() {
        record("do360SdkSwitchAccount");
    }

    public void Quit_360SDK() {
        record("Quit_360SDK");
    }

    public void doSdkRealNameRegister(String uid) {
        record("doSdkRealNameRegister", uid);
    }

    public void doSdkAntiAddictionQuery(String uid, String token) {
        record("doSdkAntiAddictionQuery", uid, token);
    }

    // The payment is finished from a thread of its own, as the real SDK does, with the text of
    // the "payResult" setting; without one (the default) the payment is never finished.
    public void pay_360SDK(String userId, String amount, String index, String name, String payText,
            String channelUserId, String channelUserName, String accessToken) {
        record("pay_360SDK", userId, amount, index, name, payText, channelUserId, channelUserName,
                accessToken);
        final String result = answer("payResult");
        if (result == null || result.isEmpty()) {
            return;
        }
        Thread channel = new Thread(() -> {
            try {
                QiHuFinishPayNotify(result);
            } catch (UnsatisfiedLinkError e) {
                record("QiHuFinishPayNotify unbound");
            }
        }, "channel-pay");
        channel.setDaemon(true);
        channel.start();
    }

    public void pay_IAppPaySDK(int index, String order) {
        record("pay_IAppPaySDK", index, order);
    }

    public native void AuthorizationCodeNotify(String code);

    public native void QiHuFinishPayNotify(String result);

    public native void FinishPayNotifyIAppPay();
}

// The Xiaomi channel's activity and its natives.
package com.orvikgame.wnbr.android.chs.xiaomi;

import com.orvikgame.wnbr.android.chs.DesktopActivity;

public class RuneDash extends DesktopActivity {
    private static final RuneDash activity = new RuneDash();

    private RuneDash() {
        super("xiaomi");
    }

    public static Object getJavaActivity() {
        return activity;
    }

    public native void getUserInfo(String a, String b, String c);

    public native void loginFailed();

    public native void XiaoMiPaySucess();
}

// The Wandoujia channel's activity: its log-in again, and its natives.
package com.orvikgame.wnbr.android.chs.wdj;

import com.orvikgame.wnbr.android.chs.DesktopActivity;

public class RuneDash extends DesktopActivity {
    private static final RuneDash activity = new RuneDash();

    private RuneDash() {
        super("wdj");
    }

    public static Object getJavaActivity() {
        return activity;
    }

    public static void wandojianReLogin() {
        record("wandojianReLogin");
    }

    public native void getUserInfo(String a, String b, String c);

    public native void WDJPaySucess();

    public native void WDJPayFailed();
}

// The NearMe game-centre channel's activity and its natives.
package com.orvikgame.wnbr.android.chs.nearme_gamecenter;

import com.orvikgame.wnbr.android.chs.DesktopActivity;

public class RuneDash extends DesktopActivity {
    private static final RuneDash activity = new RuneDash();

    private RuneDash() {
        super("nearme_gamecenter");
    }

    public static Object getJavaActivity() {
        return activity;
    }

    public native void nearmedoGetAccessToken(String a, String b);

    public native void OPPOPaySucess();
}

// Loads the game library by path, as the app does, and sends it a channel's payment notice
// through the activity's native method.
package org.runedash.probe;

import com.orvikgame.wnbr.android.chs.wdj.RuneDash;

public class CallNative {
    public static void main(String[] args) {
        System.load(args[0]);
        RuneDash activity = (RuneDash) RuneDash.getJavaActivity();
        activity.WDJPaySucess();
        System.out.println("the native returned");
    }
}

// An activity with almost nothing: only the web view's URL, so every other wrapper finds no method.
package com.orvikgame.wnbr.android.chs.bare;

import java.util.ArrayList;
import java.util.List;

public class RuneDash {
    private static final RuneDash activity = new RuneDash();
    private static final List<String> calls = new ArrayList<>();

    public static Object getJavaActivity() {
        return activity;
    }

    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public void updateURL(String url) {
        synchronized (RuneDash.class) {
            calls.add("updateURL(" + url + ")");
        }
    }
}

// An activity class whose activity object is not there (yet): every method exists, none may run.
package com.orvikgame.wnbr.android.chs.detached;

public class RuneDash {
    private static int calls = 0;

    public static Object getJavaActivity() {
        return null;
    }

    public static synchronized int takeCallCount() {
        int n = calls;
        calls = 0;
        return n;
    }

    private static synchronized void count() {
        ++calls;
    }

    public String getVersion() {
        count();
        return "9.9.9";
    }

    public int getNumOfCores() {
        count();
        return 8;
    }

    public void login_360SDK() {
        count();
    }

    public static void wandojianReLogin() {
        count();
    }
}

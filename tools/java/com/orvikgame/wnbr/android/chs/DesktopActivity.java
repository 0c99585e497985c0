// What every channel's desktop activity shares: device and client answers, the web view, the
// application update, and a record of every call the library makes into it.
package com.orvikgame.wnbr.android.chs;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public class DesktopActivity {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();

    static {
        resetAnswers();
    }

    private final String channel;

    protected DesktopActivity(String channel) {
        this.channel = channel;
    }

    // The answers of the information methods; tests replace them with setAnswer.
    public static synchronized void resetAnswers() {
        answers.clear();
        answers.put("getDeviceModel", "Desktop " + System.getProperty("os.arch"));
        answers.put("getOSVersion", System.getProperty("os.name") + " " + System.getProperty("os.version"));
        answers.put("getVersion", "1.0.0");
        answers.put("getNetConnectType", "wifi");
        answers.put("getNumOfCores", Integer.toString(Runtime.getRuntime().availableProcessors()));
        answers.put("getTotalMemory", Long.toString(Runtime.getRuntime().maxMemory()));
        // The code a channel login answers with: the bundled server's starter account.
        answers.put("authorizationCode", "desktop-starter");
    }

    public static synchronized void setAnswer(String method, String value) {
        answers.put(method, value);
    }

    protected static synchronized String answer(String method) {
        return answers.get(method);
    }

    protected static synchronized void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            line.append(i == 0 ? "" : ",").append(args[i]);
        }
        calls.add(line.append(')').toString());
    }

    // Every call so far, one a line, and forgets them.
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public String getDeviceModel() {
        return answer("getDeviceModel");
    }

    public String getOSVersion() {
        return answer("getOSVersion");
    }

    public String getVersion() {
        return answer("getVersion");
    }

    public String getChannelID() {
        String id = answer("getChannelID");
        return id != null ? id : channel;
    }

    public String getNetConnectType() {
        return answer("getNetConnectType");
    }

    public int getNumOfCores() {
        try {
            return Integer.parseInt(answer("getNumOfCores"));
        } catch (NumberFormatException e) {
            return 1;
        }
    }

    public String getTotalMemory() {
        return answer("getTotalMemory");
    }

    public void goToAppStore() {
        record("goToAppStore");
    }

    public void updateAPKFile(String url, String version) {
        record("updateAPKFile", url, version);
    }

    public void displayWebView(int x, int y, int width, int height) {
        record("displayWebView", x, y, width, height);
    }

    public void updateURL(String url) {
        record("updateURL", url);
    }

    public void removeWebView() {
        record("removeWebView");
    }
}

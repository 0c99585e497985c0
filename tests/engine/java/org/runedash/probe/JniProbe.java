// Records every call the native side makes into it, and calls natives of the test binary.
package org.runedash.probe;

import java.util.ArrayList;
import java.util.List;

public class JniProbe {
    private static final List<String> calls = new ArrayList<>();

    private final int value;

    public JniProbe(int value) {
        this.value = value;
    }

    private static synchronized void record(String call) {
        calls.add(call);
    }

    // Every call so far, one a line, and forgets them.
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void hello() {
        record("hello()");
    }

    public static int add(int a, int b) {
        record("add(" + a + "," + b + ")");
        return a + b;
    }

    public static boolean not(boolean b) {
        record("not(" + b + ")");
        return !b;
    }

    public static String echo(String s) {
        record("echo(" + s.length() + ")");
        return s;
    }

    // The text's code points in hex, so a test can see exactly what arrived.
    public static String codePoints(String s) {
        StringBuilder out = new StringBuilder();
        s.codePoints().forEach(cp -> out.append(out.length() == 0 ? "" : " ").append(Integer.toHexString(cp)));
        return out.toString();
    }

    public static String nothing() {
        return null;
    }

    public static JniProbe make(int value) {
        record("make(" + value + ")");
        return new JniProbe(value);
    }

    public int value() {
        return value;
    }

    public String describe(String prefix, int n, boolean flag, Object other) {
        record("describe");
        return prefix + ":" + (value + n) + ":" + flag + ":" + (other == null ? "null" : other.getClass().getSimpleName());
    }

    public static int fail(String message) {
        record("fail");
        throw new IllegalStateException(message);
    }

    public static native int nativeAdd(int a, int b);

    public static native String native_echo(String s);

    public static native int nativeSub(int a, int b);

    public static native void nativeGone();

    public static int viaNativeSub(int a, int b) {
        return nativeSub(a, b);
    }

    public static int viaNativeAdd(int a, int b) {
        return nativeAdd(a, b) * 10;
    }

    public static String viaNativeEcho(String s) {
        return "[" + native_echo(s) + "]";
    }
}

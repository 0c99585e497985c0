// Trivial static methods, so that a call's cost is the bridge's and the VM's own.
package org.runedash.bench;

public class BenchCalls {
    public static int zero() {
        return 0;
    }

    public static int add(int a, int b) {
        return a + b;
    }
}

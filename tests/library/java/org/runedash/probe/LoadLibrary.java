// Loads the game library the way the app does, by path; exits 0 once the VM has taken it.
package org.runedash.probe;

public class LoadLibrary {
    public static void main(String[] args) {
        System.load(args[0]);
        System.out.println("loaded " + args[0]);
    }
}

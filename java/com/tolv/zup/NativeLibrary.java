// Loads the native library once for the bridge classes: from the path in the system property
// "rondivel.library" when a host gives one, else by name from java.library.path.
package com.tolv.zup;

public final class NativeLibrary {
    private static boolean loaded;

    private NativeLibrary() {}

    public static synchronized void load() {
        if (loaded) {
            return;
        }
        String path = System.getProperty("rondivel.library");
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("rondivel");
        }
        loaded = true;
    }
}

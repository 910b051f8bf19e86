// The class through which a voice SDK reports its results to the native library. On a desktop
// no SDK runs, so nothing calls these.
package com.tolv.rondivel;

import com.tolv.zup.NativeLibrary;

public final class ZqJni {
    static {
        NativeLibrary.load();
    }

    private ZqJni() {}

    public static native void onHyphenateLogin(int code, String message);

    public static native void onHyphenateEnterRoom(int code, String message);

    public static native void onHyphenateStartVoiceRecord(int code, String message);

    public static native void onHyphenateStopVoiceRecord(int code, String message);

    public static native void onHyphenateMessages(String id, String unused, String sender);

    public static native void onHyphenateStartVoicePlay(int code, String message);

    public static native void onHyphenateStopVoicePlay(int code, String message);
}

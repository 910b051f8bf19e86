// The voice SDK's side of the platform tests: each report sends one result to the native
// library through its exported callback, as the SDK would.
package com.tolv.rondivel;

public final class ZqJni {
    static {
        System.load(System.getProperty("rondivel.library"));
    }

    private ZqJni() {}

    public static void reportLogin(int code, String message) {
        onHyphenateLogin(code, message);
    }

    public static void reportEnterRoom(int code, String message) {
        onHyphenateEnterRoom(code, message);
    }

    public static void reportRecordStart(int code, String message) {
        onHyphenateStartVoiceRecord(code, message);
    }

    public static void reportRecordStop(int code, String message) {
        onHyphenateStopVoiceRecord(code, message);
    }

    public static void reportMessage(String id, String sender) {
        onHyphenateMessages(id, "unused", sender);
    }

    public static void reportPlayStart(int code, String message) {
        onHyphenateStartVoicePlay(code, message);
    }

    public static void reportPlayStop(int code, String message) {
        onHyphenateStopVoicePlay(code, message);
    }

    public static native void onHyphenateLogin(int code, String message);

    public static native void onHyphenateEnterRoom(int code, String message);

    public static native void onHyphenateStartVoiceRecord(int code, String message);

    public static native void onHyphenateStopVoiceRecord(int code, String message);

    public static native void onHyphenateMessages(String id, String unused, String sender);

    public static native void onHyphenateStartVoicePlay(int code, String message);

    public static native void onHyphenateStopVoicePlay(int code, String message);
}

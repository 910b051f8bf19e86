// The bridge class on a desktop host: the static methods the native library calls, answered
// as honestly as a desktop can. There is no share dialog, store or voice SDK here.
package com.tolv.zup;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.UUID;

public final class ZqJni {
    static final int SHARE_UNAVAILABLE = 1;
    static final String UNAVAILABLE = "not available on this platform";
    static final String DEVICE_ID_FILE = "device_id";

    private static volatile boolean quitRequested;
    private static volatile String userId = "";

    static {
        NativeLibrary.load();
    }

    private ZqJni() {}

    public static String getVersion() {
        return BuildInfo.VERSION;
    }

    // Made once and kept in the writable folder, so that it stays the same across runs.
    public static synchronized String getDeviceId() {
        Path file = WritableFolder.path().resolve(DEVICE_ID_FILE);
        try {
            if (Files.isRegularFile(file)) {
                String kept = Files.readString(file, StandardCharsets.UTF_8).trim();
                if (!kept.isEmpty()) {
                    return kept;
                }
            }
            String made = UUID.randomUUID().toString();
            Files.createDirectories(file.getParent());
            Path partial = file.resolveSibling(DEVICE_ID_FILE + ".new");
            Files.writeString(partial, made, StandardCharsets.UTF_8);
            Files.move(partial, file, StandardCopyOption.REPLACE_EXISTING,
                    StandardCopyOption.ATOMIC_MOVE);
            return made;
        } catch (IOException e) {
            return "";
        }
    }

    public static void setUserId(String id) {
        userId = id;
    }

    public static String getUserId() {
        return userId;
    }

    // The host's frame loop ends once it sees this.
    public static void killGame() {
        quitRequested = true;
    }

    public static boolean isQuitRequested() {
        return quitRequested;
    }

    public static void facebookShare(String title, String description, String product) {
        onFacebookShareCallback(SHARE_UNAVAILABLE, UNAVAILABLE);
    }

    public static void facebookJumpToStore() {}

    public static boolean hyphenateCanDoRecord() {
        return false;
    }

    public static void hyphenateStartVoiceRecord() {}

    public static void hyphenateStopVoiceRecord(String speaker) {}

    public static void hyphenateLeaveRoom(String room) {}

    public static void hyphenateLogin(String user, String password) {}

    public static void hyphenateGotoRoom(String room) {}

    public static void hyphenateClearRoomState() {}

    public static void hyphenatePlayVoice(String id) {}

    public static native void onFacebookShareCallback(int code, String message);
}

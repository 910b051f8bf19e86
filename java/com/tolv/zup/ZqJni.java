// The bridge class on a desktop host: the static methods the native library calls, answered
// as honestly as a desktop can. There is no share dialog, store or voice SDK here.
package com.tolv.zup;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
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

    // Made once and kept in the writable folder, so that it stays the same across runs. A kept
    // file that cannot be read as text is set aside, with a line on standard error, and a new id
    // takes its place: the id is never empty while the folder can be written.
    public static synchronized String getDeviceId() {
        Path file = WritableFolder.path().resolve(DEVICE_ID_FILE);
        try {
            String kept = readKeptId(file);
            if (!kept.isEmpty()) {
                return kept;
            }
            return keepNewId(file);
        } catch (IOException e) {
            System.err.println("device id: cannot keep one in " + file.getParent() + ": " + e);
            return "";
        }
    }

    // The kept id, or "" when there is none. Whatever stands in the kept file's place and cannot
    // be read as text is set aside (not deleted: a person may still want to look at it).
    private static String readKeptId(Path file) throws IOException {
        if (!Files.exists(file, LinkOption.NOFOLLOW_LINKS)) {
            return "";
        }
        String problem = "not a regular file";
        if (Files.isRegularFile(file)) {
            try {
                return Files.readString(file, StandardCharsets.UTF_8).trim();
            } catch (IOException e) {
                problem = e.toString();
            }
        }
        Path aside =
            file.resolveSibling(DEVICE_ID_FILE + ".unreadable-" + System.currentTimeMillis());
        Files.move(file, aside);
        System.err.println("device id: " + file + " cannot be read (" + problem + "), set aside as "
            + aside.getFileName() + "; a new id is made");
        return "";
    }

    private static String keepNewId(Path file) throws IOException {
        String made = UUID.randomUUID().toString();
        Files.createDirectories(file.getParent());
        Path partial = file.resolveSibling(DEVICE_ID_FILE + ".new");
        try {
            Files.writeString(partial, made, StandardCharsets.UTF_8);
            Files.move(partial, file, StandardCopyOption.REPLACE_EXISTING,
                    StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(partial);
        }
        return made;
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

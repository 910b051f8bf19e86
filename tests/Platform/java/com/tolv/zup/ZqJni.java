// The bridge class of the platform tests: every bridge method records its call (count,
// arguments, calling thread) and answers what the test set, or throws when told to.
package com.tolv.zup;

import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

public final class ZqJni {
    private static final Map<String, Integer> calls = new HashMap<>();
    private static final Map<String, String[]> lastArguments = new HashMap<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final Map<String, Thread> lastCallers = new HashMap<>();
    private static final Set<String> throwing = new HashSet<>();
    private static final Set<Thread> callers = new HashSet<>();

    static {
        System.load(System.getProperty("rondivel.library"));
    }

    private ZqJni() {}

    // What the tests set and read.

    public static synchronized void reset() {
        calls.clear();
        lastArguments.clear();
        answers.clear();
        lastCallers.clear();
        throwing.clear();
        callers.clear();
    }

    // A null answer makes a string method answer null. For "facebookShare" an answer
    // "code|message" makes the share call back at once.
    public static synchronized void setAnswer(String method, String answer) {
        answers.put(method, answer);
    }

    public static synchronized void setThrowing(String method, boolean throwsNow) {
        if (throwsNow) {
            throwing.add(method);
        } else {
            throwing.remove(method);
        }
    }

    public static synchronized int callCount(String method) {
        return calls.getOrDefault(method, 0);
    }

    // The index-th argument of the last call, or null.
    public static synchronized String lastArgument(String method, int index) {
        String[] arguments = lastArguments.get(method);
        return arguments == null || index >= arguments.length ? null : arguments[index];
    }

    // The code points of the index-th argument of the last call, in hexadecimal, joined by
    // ",": what Java itself made of the text.
    public static synchronized String lastArgumentCodePoints(String method, int index) {
        String argument = lastArgument(method, index);
        if (argument == null) {
            return null;
        }
        StringBuilder points = new StringBuilder();
        argument.codePoints().forEach(point -> {
            points.append(points.length() == 0 ? "" : ",").append(Integer.toHexString(point));
        });
        return points.toString();
    }

    // An answer that Java builds itself from hexadecimal code points joined by ",".
    public static synchronized void setAnswerCodePoints(String method, String hexPoints) {
        StringBuilder answer = new StringBuilder();
        for (String point : hexPoints.split(",")) {
            answer.appendCodePoint(Integer.parseInt(point, 16));
        }
        answers.put(method, answer.toString());
    }

    public static synchronized String lastCallerName(String method) {
        Thread caller = lastCallers.get(method);
        return caller == null ? null : caller.getName();
    }

    // How many of the threads that ever called a bridge method are still alive.
    public static synchronized int liveCallerCount() {
        int alive = 0;
        for (Thread caller : callers) {
            alive += caller.isAlive() ? 1 : 0;
        }
        return alive;
    }

    // The share result, as the share dialog would send it.
    public static void answerShare(int code, String message) {
        onFacebookShareCallback(code, message);
    }

    private static synchronized String record(String method, String... arguments) {
        calls.merge(method, 1, Integer::sum);
        lastArguments.put(method, arguments);
        lastCallers.put(method, Thread.currentThread());
        callers.add(Thread.currentThread());
        if (throwing.contains(method)) {
            throw new IllegalStateException(method + " fails on purpose");
        }
        return answers.get(method);
    }

    // The bridge.

    public static String getVersion() {
        return record("getVersion");
    }

    public static String getDeviceId() {
        return record("getDeviceId");
    }

    public static void setUserId(String id) {
        record("setUserId", id);
    }

    public static void killGame() {
        record("killGame");
    }

    public static void facebookShare(String title, String description, String product) {
        String answer = record("facebookShare", title, description, product);
        if (answer != null) {
            int bar = answer.indexOf('|');
            answerShare(Integer.parseInt(answer.substring(0, bar)), answer.substring(bar + 1));
        }
    }

    public static void facebookJumpToStore() {
        record("facebookJumpToStore");
    }

    public static boolean hyphenateCanDoRecord() {
        return Boolean.parseBoolean(record("hyphenateCanDoRecord"));
    }

    public static void hyphenateStartVoiceRecord() {
        record("hyphenateStartVoiceRecord");
    }

    public static void hyphenateStopVoiceRecord(String speaker) {
        record("hyphenateStopVoiceRecord", speaker);
    }

    public static void hyphenateLeaveRoom(String room) {
        record("hyphenateLeaveRoom", room);
    }

    public static void hyphenateLogin(String user, String password) {
        record("hyphenateLogin", user, password);
    }

    public static void hyphenateGotoRoom(String room) {
        record("hyphenateGotoRoom", room);
    }

    public static void hyphenateClearRoomState() {
        record("hyphenateClearRoomState");
    }

    public static void hyphenatePlayVoice(String id) {
        record("hyphenatePlayVoice", id);
    }

    public static native void onFacebookShareCallback(int code, String message);
}

/*
 * Runs the C++ side of the Java bridge against a real Java VM. A test scripts the Java answers
 * through the probe, calls the free functions or the controller singleton, then reads back call
 * counts and recorded arguments. The probe is reset before each test, but the controller and the
 * version it keeps live as long as the process, so that state is shared between tests. JNI misuse
 * needs no check of its own in a test, because the base fixture fails one during which the VM
 * printed a warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Platform/BridgeProbe.h"
#include "Platform/JniController.h"
#include "Platform/support/JavaVm.h"
#include "support/LogCapture.h"

namespace {

// JNI descriptor for one String in and one String out; the lookup by name succeeds only when it
// matches the Java method exactly.
constexpr const char* kStringOfString = "(Ljava/lang/String;)Ljava/lang/String;";

class JniControllerTest : public JavaTest {
protected:
    void SetUp() override {
        // Goes first so the mark in the VM's output is set before the reset; a warning caused by
        // the reset then counts against this test.
        JavaTest::SetUp();
        probe.reset();
    }

    BridgeProbe probe;
    // Initialised from probe, so it has to stay declared after it.
    const JavaClass& bridge = probe.bridge();
};

// One test owns the process-wide cache: nothing else here asks for the version.
TEST_F(JniControllerTest, VersionIsAskedUntilJavaAnswersOneAndThenKept) {
    // An empty answer and a null one both count as no answer and are not kept, which is why two
    // requests give two calls.
    probe.setAnswer("getVersion", "");
    EXPECT_EQ(GetVer(), "");
    probe.setAnswer("getVersion", nullptr);
    EXPECT_EQ(GetVer(), "");
    EXPECT_EQ(probe.callCount("getVersion"), 2);

    // The network thread's telemetry and the main thread's loading screen both ask for it.
    probe.setAnswer("getVersion", "2.4.1");
    std::string onOtherThread;
    // Both threads may ask before either has an answer. The count goes from 2 to 3, so one of them
    // calls Java and the other gets the kept text.
    std::thread other([&onOtherThread] { onOtherThread = GetVer(); });
    const std::string here = GetVer();
    other.join();
    EXPECT_EQ(here, "2.4.1");
    EXPECT_EQ(onOtherThread, "2.4.1");
    EXPECT_EQ(probe.callCount("getVersion"), 3);

    // A later answer from Java no longer matters: the kept text comes back and the count stays at
    // 3.
    probe.setAnswer("getVersion", "9.9.9");
    EXPECT_EQ(JniController::getInstance()->getVersion(), "2.4.1");
    EXPECT_EQ(probe.callCount("getVersion"), 3);
}

TEST_F(JniControllerTest, DeviceUidIsAskedEveryTimeAndANullAnswerGivesEmptyText) {
    probe.setAnswer("getDeviceId", "device-7");
    EXPECT_EQ(GetDeviceUid(), "device-7");
    EXPECT_EQ(GetDeviceUid(), "device-7");
    probe.setAnswer("getDeviceId", nullptr);
    EXPECT_EQ(GetDeviceUid(), "");
    // Two answered requests and one null make 3 calls, so nothing is kept between them.
    EXPECT_EQ(probe.callCount("getDeviceId"), 3);
    EXPECT_EQ(GetPlatform(), "android");
}

TEST_F(JniControllerTest, UserIdAndKillGameReachJavaUnchanged) {
    JniController::getInstance()->setUserId("12345");
    JniController::getInstance()->killGame();
    EXPECT_EQ(probe.callCount("setUserId"), 1);
    EXPECT_EQ(probe.lastArgument("setUserId"), "12345");
    EXPECT_EQ(probe.callCount("killGame"), 1);
}

TEST_F(JniControllerTest, TextOutsideTheBasicPlaneCrossesIntact) {
    // U+1F600 is four bytes in UTF-8 but a surrogate pair in Java, and JNI's own modified UTF-8
    // would spell it in six bytes. Plain NewStringUTF would therefore not pass this text through.
    const std::string name = "a\xF0\x9F\x98\x80\xE5\x90\x8D";  // a, U+1F600, U+540D
    JniController::getInstance()->setUserId(name);
    JavaString method("setUserId");
    EXPECT_EQ(bridge.callString("lastArgumentCodePoints", "(Ljava/lang/String;I)Ljava/lang/String;",
                                method.get(), 0),
              "61,1f600,540d");

    JavaString device("getDeviceId");
    JavaString points("1f600,0,7a");
    bridge.call("setAnswerCodePoints", "(Ljava/lang/String;Ljava/lang/String;)V", device.get(),
                points.get());
    // The length is given because the text holds a zero: four bytes for U+1F600, one zero and "z"
    // make 6. Without it the string would end after the fourth byte.
    EXPECT_EQ(GetDeviceUid(), std::string("\xF0\x9F\x98\x80\0z", 6));
}

TEST_F(JniControllerTest, InvalidUtf8ReachesJavaAsReplacementCharacters) {
    // The literal is split because "\xFFb" would be read as one longer hex escape. FF, C0 and AF
    // are each invalid here, so five code points arrive, three of them U+FFFD.
    JniController::getInstance()->setUserId(
        "a\xFF"
        "b\xC0\xAF");
    JavaString method("setUserId");
    EXPECT_EQ(bridge.callString("lastArgumentCodePoints", "(Ljava/lang/String;I)Ljava/lang/String;",
                                method.get(), 0),
              "61,fffd,62,fffd,fffd");
}

TEST_F(JniControllerTest, AThrowingMethodCountsAsNoAnswerAndIsCleared) {
    probe.setAnswer("getDeviceId", "device-7");
    probe.setThrowing("getDeviceId", true);
    probe.setThrowing("setUserId", true);
    LogCapture log;
    EXPECT_EQ(GetDeviceUid(), "");
    // Follows a call that threw. An exception still pending at this point would be a JNI misuse
    // that the checked VM can report.
    JniController::getInstance()->setUserId("1");
    EXPECT_EQ(log.count("threw : java.lang.IllegalStateException: getDeviceId fails on purpose"),
              1u);
    EXPECT_EQ(log.count("threw : java.lang.IllegalStateException: setUserId fails on purpose"), 1u);
    for (const engine::LogLine& line : log.lines()) {
        EXPECT_EQ(line.priority, engine::LogPriority::Error);
        EXPECT_EQ(line.tag, "JniController");
    }

    // The exception is gone: the next call works.
    probe.setThrowing("getDeviceId", false);
    EXPECT_EQ(GetDeviceUid(), "device-7");
}

TEST_F(JniControllerTest, AnotherThreadIsAttachedForItsCallsAndDetachedAtItsEnd) {
    probe.setAnswer("getDeviceId", "device-7");
    std::string answer;
    std::string secondAnswer;
    std::thread caller([&] {
        answer = GetDeviceUid();
        secondAnswer = GetDeviceUid();
    });
    caller.join();
    EXPECT_EQ(answer, "device-7");
    EXPECT_EQ(secondAnswer, "device-7");
    JavaString method("getDeviceId");
    EXPECT_NE(bridge.callString("lastCallerName", kStringOfString, method.get()), "main");
    // Whatever runs at the end of a thread has run once join() returns, so the 0 does not depend
    // on timing.
    EXPECT_EQ(bridge.callInt("liveCallerCount", "()I"), 0);

    // The thread that made the VM stays attached after its own calls.
    EXPECT_EQ(GetDeviceUid(), "device-7");
    EXPECT_EQ(bridge.callInt("liveCallerCount", "()I"), 1);
    EXPECT_EQ(probe.callCount("getDeviceId"), 3);
}

TEST_F(JniControllerTest, RepeatedCallsLeaveNoLocalReferencesBehind) {
    // Checked JNI warns once a thread holds more local references than it planned for.
    probe.setAnswer("getDeviceId", "device-7");
    const auto callMany = [] {
        for (int i = 0; i < 100; ++i) {
            GetDeviceUid();
            JniController::getInstance()->setUserId("12345");
        }
    };
    callMany();
    // The second round covers an attached native thread, whose local references are not freed by a
    // return to Java and would pile up until it detaches.
    std::thread caller(callMany);
    caller.join();
    EXPECT_EQ(probe.callCount("getDeviceId"), 200);
}

}  // namespace

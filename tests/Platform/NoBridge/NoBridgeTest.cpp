// The bridge class is missing: nothing is fatal, every query answers nothing, and every
// attempt says which method it could not find.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/FacebookManager.h"
#include "Platform/HyphenateManager.h"
#include "Platform/JniController.h"
#include "Platform/support/JavaVm.h"
#include "support/LogCapture.h"

namespace {

// Adds nothing to the base, which brings the VM and its warning check; a failed lookup that leaves
// a Java exception pending can therefore show up here as well.
class NoBridgeTest : public JavaTest {};

TEST_F(NoBridgeTest, EveryCallLogsOneWarningPerAttemptAndAnswersNothing) {
    // One row is a bridge method with its JNI descriptor and the C++ call that should look it up.
    // Calls that return something check the empty answer inside the lambda, so both attempts are
    // checked.
    struct Case {
        const char* method;
        const char* signature;
        std::function<void()> attempt;
    };
    JniController* controller = JniController::getInstance();
    HyphenateManager& voice = HyphenateManager::instance();
    const Case cases[] = {
        {"getDeviceId", "()Ljava/lang/String;", [] { EXPECT_EQ(GetDeviceUid(), ""); }},
        {"getVersion", "()Ljava/lang/String;", [] { EXPECT_EQ(GetVer(), ""); }},
        {"killGame", "()V", [controller] { controller->killGame(); }},
        {"setUserId", "(Ljava/lang/String;)V", [controller] { controller->setUserId("12345"); }},
        {"hyphenateCanDoRecord", "()Z", [&voice] { EXPECT_FALSE(voice.canDoRecord()); }},
        {"hyphenateStopVoiceRecord", "(Ljava/lang/String;)V",
         [&voice] { voice.stopRecordVoice(); }},
        {"hyphenateLeaveRoom", "(Ljava/lang/String;)V", [&voice] { voice.leaveRoom(); }},
        {"facebookJumpToStore", "()V", [] { FacebookManager::instance().jumpToStore(); }},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so the count of two below belongs to this method alone.
        LogCapture log;
        c.attempt();
        // The second attempt shows that a failed lookup is neither silenced nor remembered: it has
        // to warn again with the same text.
        c.attempt();
        const std::string warning = std::string("JniController checkJNI : can not find method ,") +
                                    "com/tolv/zup/ZqJni, method : " + c.method +
                                    " , params : " + c.signature;
        // Stops the test on a wrong count and names the method, since the loop would otherwise not
        // tell which row failed.
        ASSERT_EQ(log.lines().size(), 2u) << c.method;
        for (const engine::LogLine& line : log.lines()) {
            EXPECT_EQ(line.text, warning);
            EXPECT_EQ(line.priority, engine::LogPriority::Warn);
            EXPECT_EQ(line.tag, "JniController");
        }
    }
    EXPECT_EQ(GetPlatform(), "android");
}

TEST_F(NoBridgeTest, NoRecordingStartsWithoutTheBridge) {
    HyphenateManager& voice = HyphenateManager::instance();
    LogCapture log;
    voice.startRecordVoice();
    EXPECT_FALSE(voice.isRecording());
    // The permission question is asked first and its missing answer counts as no, so the start
    // method is never looked up and its count stays 0.
    EXPECT_EQ(log.count("method : hyphenateCanDoRecord"), 1u);
    EXPECT_EQ(log.count("method : hyphenateStartVoiceRecord"), 0u);
}

TEST_F(NoBridgeTest, AShareWithoutTheBridgeFailsAtOnceAndLeavesTheManagerIdle) {
    FacebookManager& manager = FacebookManager::instance();
    LogCapture log;
    std::string first;
    std::string second;
    // The callback has to run before share() returns, because its result is read on the next line
    // without any waiting.
    manager.share({"Title", "Text", "Rondivel"}, [&first](int code, const std::string& message) {
        first = std::to_string(code) + " " + message;
    });
    EXPECT_EQ(first, "10000001 Share is not available");
    EXPECT_FALSE(manager.isSharing());
    // Would be refused or left unanswered if the first failure had kept the manager busy.
    manager.share({"Title", "Text", "Rondivel"},
                  [&second](int code, const std::string&) { second = std::to_string(code); });
    EXPECT_EQ(second, "10000001");
    // Two lookups for two shares: the second one went to the bridge again and was not answered
    // from the first failure.
    EXPECT_EQ(log.count("method : facebookShare"), 2u);
}

}  // namespace

/*
 * Checks the voice manager between its two neighbours: calls that go down to Java and SDK reports
 * that come back up. Reports enter through the VoiceSdk object, change the manager's state, flags
 * or message queue, and then reach the delegate, which writes each call down as a line of text.
 * The probe shows what Java was asked, and the audio engine's request list shows when music was
 * resumed. The manager and the audio engine are process-wide, so makeIdle has to run before each
 * test. The last test reads the shared names and state while another thread writes them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/BridgeProbe.h"
#include "Platform/HyphenateManager.h"
#include "Platform/support/JavaVm.h"
#include "engine/AudioEngine.h"
#include "support/LogCapture.h"

namespace {

using Calls = std::vector<std::string>;

// An empty message leaves the space after the code, so a start reported with code 0 and no text
// reads "onVoiceRecordStart 0 " in the expected calls.
std::string describe(const char* call, const HyphenateError& error) {
    return std::string(call) + " " + std::to_string(error.code) + " " + error.message;
}

// Writes down every delegate call as "name code message" (or "name id sender").
class RecordingDelegate : public HyphenateDelegate {
public:
    void onLogin(HyphenateError e) override { calls.push_back(describe("onLogin", e)); }
    void onEnterRoom(HyphenateError e) override { calls.push_back(describe("onEnterRoom", e)); }
    void onVoiceRecordStart(HyphenateError e) override {
        calls.push_back(describe("onVoiceRecordStart", e));
    }
    void onVoiceRecordStop(HyphenateError e) override {
        calls.push_back(describe("onVoiceRecordStop", e));
    }
    void onVoicePlayStart(HyphenateError e, std::string sender) override {
        calls.push_back(describe("onVoicePlayStart", e) + " from " + sender);
    }
    void onVoicePlayEnd(HyphenateError e) override {
        calls.push_back(describe("onVoicePlayEnd", e));
    }
    void onMessage(HyphenateMessage m) override {
        calls.push_back("onMessage " + m.id + " " + m.sender);
    }

    Calls calls;
};

class HyphenateManagerTest : public JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        makeIdle();
    }

    // The manager is process-wide: every test starts from an idle one.
    void makeIdle() {
        probe.reset();
        // The delegate is taken off before the clean-up, so the stop result below does not appear
        // in its calls. It is set again once the manager is idle.
        manager.setDelegate(nullptr);
        manager.onRecordStopResult(kHyphenateSuccess);
        // The front id is read afresh on each pass because deleting changes the queue.
        while (!manager.getMessages().empty()) {
            manager.delMessageID(manager.getMessages().front().id);
        }
        manager.setState(HyphenateStateNone);
        manager.setSpeakerName("");
        manager.setDelegate(&delegate);
        // Empties the request list, so that resumes() counts only what follows.
        engine::AudioEngine::getInstance()->reset();
    }

    void TearDown() override {
        // The delegate is a member of the fixture and the manager outlives it, so the pointer has
        // to be withdrawn before the fixture is destroyed.
        manager.clearDelegate(&delegate);
        JavaTest::TearDown();
    }

    // Entries read "id:sender", so a message with an empty id shows as ":Zed".
    static std::vector<std::string> queue() {
        std::vector<std::string> entries;
        for (const HyphenateMessage& m : HyphenateManager::instance().getMessages()) {
            entries.push_back(m.id + ":" + m.sender);
        }
        return entries;
    }

    static int resumes() {
        int count = 0;
        for (const auto& request : engine::AudioEngine::getInstance()->getRequests()) {
            count += request.kind == engine::AudioEngine::Request::Kind::RESUME_MUSIC ? 1 : 0;
        }
        return count;
    }

    HyphenateManager& manager = HyphenateManager::instance();
    RecordingDelegate delegate;
    BridgeProbe probe;
    VoiceSdk sdk;
};

// Code 0 is success and any other code, negative ones included, is a failure. Each case runs with
// and without a delegate, because the state has to change even when nobody listens.
TEST_F(HyphenateManagerTest, LoginAndRoomResultsSetTheStateAndReachTheDelegate) {
    struct Case {
        const char* callback;
        int code;
        int state;
        const char* call;
    };
    const Case cases[] = {
        {"reportLogin", 0, HyphenateStateLoggedIn, "onLogin 0 ok"},
        {"reportLogin", 3, HyphenateStateLoginFailed, "onLogin 3 ok"},
        {"reportEnterRoom", 0, HyphenateStateInRoom, "onEnterRoom 0 ok"},
        {"reportEnterRoom", -1, HyphenateStateEnterRoomFailed, "onEnterRoom -1 ok"},
    };
    for (const Case& c : cases) {
        for (const bool withDelegate : {true, false}) {
            delegate.calls.clear();
            manager.setDelegate(withDelegate ? &delegate : nullptr);
            // Without this reset, a report that changed nothing could pass on the state left by
            // the run before.
            manager.setState(HyphenateStateNone);
            sdk.report(c.callback, c.code, "ok");
            EXPECT_EQ(manager.getState(), c.state) << c.callback << " " << c.code;
            EXPECT_EQ(delegate.calls, withDelegate ? Calls{c.call} : Calls{})
                << c.callback << " " << c.code;
        }
    }
}

TEST_F(HyphenateManagerTest, ASecondRecordStartAsksJavaAgainAndStartsNothing) {
    probe.setAnswer("hyphenateCanDoRecord", "true");
    manager.startRecordVoice();
    manager.startRecordVoice();
    // Java is asked for permission on each start, but the recording flag then stops the second
    // one, so Java gets a single start call.
    EXPECT_EQ(probe.callCount("hyphenateCanDoRecord"), 2);
    EXPECT_EQ(probe.callCount("hyphenateStartVoiceRecord"), 1);
    EXPECT_TRUE(manager.isRecording());

    // The flag is already set by the start call. A good report leaves it set, and only the stop
    // report clears it.
    sdk.report("reportRecordStart", 0, "");
    EXPECT_TRUE(manager.isRecording());
    // The name is set after the recording began and still reaches Java, so it is read at the
    // moment of stopping.
    manager.setSpeakerName("Ann \xF0\x9F\x8E\xA4");
    manager.stopRecordVoice();
    EXPECT_EQ(probe.lastArgument("hyphenateStopVoiceRecord"), "Ann \xF0\x9F\x8E\xA4");
    sdk.report("reportRecordStop", 0, "sent");
    EXPECT_FALSE(manager.isRecording());
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(delegate.calls, (Calls{"onVoiceRecordStart 0 ", "onVoiceRecordStop 0 sent"}));
}

// No stop report follows a failed start, so the failed start has to clear the flag itself.
// Otherwise the second start would be ignored and the count would stay at 1.
TEST_F(HyphenateManagerTest, AFailedRecordStartClearsTheFlagSoTheNextStartWorks) {
    probe.setAnswer("hyphenateCanDoRecord", "true");
    manager.startRecordVoice();
    sdk.report("reportRecordStart", 5, "busy");
    EXPECT_FALSE(manager.isRecording());
    EXPECT_EQ(delegate.calls, Calls{"onVoiceRecordStart 5 busy"});
    manager.startRecordVoice();
    EXPECT_EQ(probe.callCount("hyphenateStartVoiceRecord"), 2);
}

TEST_F(HyphenateManagerTest, NoRecordingStartsWhenJavaRefusesOrCannotStartIt) {
    probe.setAnswer("hyphenateCanDoRecord", "false");
    manager.startRecordVoice();
    EXPECT_FALSE(manager.isRecording());
    EXPECT_EQ(probe.callCount("hyphenateStartVoiceRecord"), 0);

    // A start that throws sends no result that could clear the flag later.
    probe.setAnswer("hyphenateCanDoRecord", "true");
    // The flag has to be cleared when the call fails, since no report will come to do it.
    probe.setThrowing("hyphenateStartVoiceRecord", true);
    LogCapture log;
    manager.startRecordVoice();
    EXPECT_FALSE(manager.isRecording());
    EXPECT_EQ(log.count("hyphenateStartVoiceRecord fails on purpose"), 1u);
}

TEST_F(HyphenateManagerTest, ArrivingMessagesQueueInOrderAndAreLogged) {
    LogCapture log;
    sdk.message("a", "Ann");
    sdk.message("b", "\xE5\x90\x8D");
    EXPECT_EQ(queue(), (std::vector<std::string>{"a:Ann", "b:\xE5\x90\x8D"}));
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"ADD MESSAGE a : Ann", "ADD MESSAGE b : \xE5\x90\x8D"}));
    EXPECT_EQ(delegate.calls, (Calls{"onMessage a Ann", "onMessage b \xE5\x90\x8D"}));
    EXPECT_EQ(manager.getMessage("b").sender, "\xE5\x90\x8D");
    // An unknown id gives a message with empty fields instead of an error.
    EXPECT_EQ(manager.getMessage("zz").id, "");
}

TEST_F(HyphenateManagerTest, PlayStartFollowsThePlaybackRule) {
    // Nothing assigns the current message id, so the rule acts on messages with an empty id.
    struct Case {
        int code;
        bool withDelegate;
        std::vector<std::string> queue;
        Calls calls;
        const char* logged;
        int resumes;
    };
    // Every case starts with Zed, Bob and Amy, where Zed and Amy have empty ids. Code 0 leaves the
    // queue alone and names Zed, the first match. The put-back and replay codes remove both
    // empty-id messages and add Zed again at the end, giving Bob, Zed. Any other code, such as 7,
    // removes both and leaves Bob. Music resumes in each case but code 0, and only code 0 tells
    // the delegate.
    const Case cases[] = {
        {0,
         true,
         {":Zed", "b:Bob", ":Amy"},
         {"onVoicePlayStart 0 go from Zed"},
         "$$$ Start Play Voice",
         0},
        {0, false, {":Zed", "b:Bob", ":Amy"}, {}, "$$$ Start Play Voice", 0},
        {kHyphenatePutBackCode, true, {"b:Bob", ":Zed"}, {}, "ADD MESSAGE  : Zed", 1},
        {kHyphenateReplayCode, true, {"b:Bob", ":Zed"}, {}, "ADD MESSAGE  : Zed", 1},
        {kHyphenateReplayCode, false, {"b:Bob", ":Zed"}, {}, "ADD MESSAGE  : Zed", 1},
        {7, true, {"b:Bob"}, {}, "$$$ Error Play Voice", 1},
        {7, false, {"b:Bob"}, {}, "$$$ Error Play Voice", 1},
    };
    for (const Case& c : cases) {
        // makeIdle also sets the delegate again, so the case's own choice of delegate has to come
        // after it.
        makeIdle();
        LogCapture log;
        sdk.message("", "Zed");
        sdk.message("b", "Bob");
        sdk.message("", "Amy");
        // The three arrivals were logged and passed on as well; both records are cleared so that
        // only the effects of the play report remain.
        log.clear();
        delegate.calls.clear();
        manager.setDelegate(c.withDelegate ? &delegate : nullptr);
        sdk.report("reportPlayStart", c.code, "go");
        const std::string label = std::to_string(c.code) + (c.withDelegate ? " delegate" : "");
        EXPECT_EQ(queue(), c.queue) << label;
        EXPECT_EQ(delegate.calls, c.calls) << label;
        EXPECT_EQ(log.texts(), std::vector<std::string>{c.logged}) << label;
        EXPECT_EQ(resumes(), c.resumes) << label;
        EXPECT_FALSE(manager.isPlaying()) << label;
    }
}

TEST_F(HyphenateManagerTest, PlayStopDropsTheMessageResumesMusicAndTellsTheDelegate) {
    LogCapture log;
    sdk.message("", "Zed");
    sdk.message("b", "Bob");
    delegate.calls.clear();
    log.clear();
    // The non-zero code does not change the handling: the message goes, music resumes and the
    // delegate receives the code as it came.
    sdk.report("reportPlayStop", 3, "gone");
    EXPECT_EQ(queue(), std::vector<std::string>{"b:Bob"});
    EXPECT_EQ(resumes(), 1);
    EXPECT_EQ(delegate.calls, Calls{"onVoicePlayEnd 3 gone"});
    EXPECT_EQ(log.texts(), std::vector<std::string>{"$$$ Stop Play Voice"});
}

// The probe answers "<null>" when there is no argument, so an empty result here means that Java
// was given a real, empty string.
TEST_F(HyphenateManagerTest, CallsWithoutACallerPassTheirStringsToJava) {
    manager.leaveRoom();
    manager.login();
    manager.gotoRoom();
    manager.clearRoomState();
    manager.playVoice("m-1");
    EXPECT_EQ(probe.callCount("hyphenateLeaveRoom"), 1);
    EXPECT_EQ(probe.lastArgument("hyphenateLeaveRoom"), "");
    EXPECT_EQ(probe.lastArgument("hyphenateLogin", 0), "");
    EXPECT_EQ(probe.lastArgument("hyphenateLogin", 1), "");
    EXPECT_EQ(probe.lastArgument("hyphenateGotoRoom"), "");
    EXPECT_EQ(probe.callCount("hyphenateClearRoomState"), 1);
    EXPECT_EQ(probe.lastArgument("hyphenatePlayVoice"), "m-1");
}

// An old screen may be torn down after a new one has registered itself. Clearing therefore works
// only for the delegate that is currently set, and a late call from the old one changes nothing.
TEST_F(HyphenateManagerTest, TheDelegateIsClearedOnlyByItself) {
    RecordingDelegate successor;
    manager.setDelegate(&successor);
    manager.clearDelegate(&delegate);
    EXPECT_EQ(manager.getDelegate(), &successor);
    manager.clearDelegate(&successor);
    EXPECT_EQ(manager.getDelegate(), nullptr);
    // With no delegate left the report must still be handled, and neither of the former delegates
    // may hear of it.
    sdk.report("reportLogin", 0, "");
    EXPECT_TRUE(successor.calls.empty());
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(HyphenateManagerTest, NamesStateAndFlagWrittenOnAnotherThreadAreReadWhole) {
    // The names differ in length and content, so a read that caught a half-written string would
    // match neither. The long one is also past the usual inline buffer of std::string, which makes
    // the writer replace heap memory while the reader copies.
    const std::string names[] = {"server_7_room", "another-server_room-with-a-long-name"};
    std::atomic<bool> done{false};
    std::thread network([&] {
        for (int i = 0; i < 2000; ++i) {
            manager.setVoiceUserName(names[i % 2]);
            manager.setVoiceRoomName(names[(i + 1) % 2]);
            manager.setSpeakerName(names[i % 2]);
            manager.setState(i % 2 ? HyphenateStateLoggedIn : HyphenateStateInRoom);
            manager.setVoiceEnabled(i % 2 == 0);
        }
        done = true;
    });
    while (!done) {
        // An empty name and the state None are accepted as well, because the reader may get there
        // before the first write.
        for (const std::string& read :
             {manager.getVoiceUserName(), manager.getVoiceRoomName(), manager.getSpeakerName()}) {
            EXPECT_TRUE(read.empty() || read == names[0] || read == names[1]) << read;
        }
        const int state = manager.getState();
        EXPECT_TRUE(state == HyphenateStateNone || state == HyphenateStateLoggedIn ||
                    state == HyphenateStateInRoom);
        manager.isVoiceEnabled();
    }
    // The thread has to be joined before its object and the locals it refers to go out of scope.
    network.join();
    // The last pass has i = 1999, which is odd, so the speaker's name ends as names[1].
    EXPECT_EQ(manager.getSpeakerName(), names[1]);
}

}  // namespace

/*
 * Checks how the share manager passes a share to Java and hands the result back to the caller. A
 * share goes out through facebookShare on the test bridge, and answerShare sends a code and a
 * message back to the callback, which writes them into a Results list. The manager keeps one
 * pending share at a time, and a second one is refused without reaching Java. It lives as long as
 * the process, so each test resets the bridge first and ends a pending share last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/BridgeProbe.h"
#include "Platform/FacebookManager.h"
#include "Platform/support/JavaVm.h"
#include "support/LogCapture.h"

namespace {

// Every result a share callback receives, as "code message".
struct Results {
    // The lambda keeps a pointer to this object, so a Results must stay where it is for as long as
    // its share is pending.
    FacebookManager::ShareCallback callback() {
        return [this](int code, const std::string& message) {
            received.push_back(std::to_string(code) + " " + message);
        };
    }
    std::vector<std::string> received;
};

class FacebookManagerTest : public JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        probe.reset();
    }

    // The manager is process-wide: a share left pending is answered while the results it
    // writes to still exist.
    void TearDown() override {
        // With no share pending this call does nothing, so it is right after every test.
        manager._nativeCallback(0, "");
        JavaTest::TearDown();
    }

    void answerShare(int code, const std::string& message) const {
        JavaString text(message);
        probe.bridge().call("answerShare", "(ILjava/lang/String;)V", static_cast<jint>(code),
                            text.get());
    }

    FacebookManager& manager = FacebookManager::instance();
    BridgeProbe probe;
    // The title holds a four-byte UTF-8 character. JNI's own modified UTF-8 writes such a
    // character as a surrogate pair, so the text only survives if the bridge converts it properly.
    const FacebookInfo info{"Title \xF0\x9F\x8E\x89", "Eat them all", "Rondivel"};
    Results first;
    Results second;
};

TEST_F(FacebookManagerTest, TheTextsReachJavaInOrderAndTheResultReachesTheCallbackUnchanged) {
    manager.share(info, first.callback());
    EXPECT_TRUE(manager.isSharing());
    EXPECT_EQ(probe.callCount("facebookShare"), 1);
    EXPECT_EQ(probe.lastArgument("facebookShare", 0), "Title \xF0\x9F\x8E\x89");
    EXPECT_EQ(probe.lastArgument("facebookShare", 1), "Eat them all");
    EXPECT_EQ(probe.lastArgument("facebookShare", 2), "Rondivel");
    EXPECT_TRUE(first.received.empty());

    answerShare(0, "shared \xE5\x88\x86\xE4\xBA\xAB");
    EXPECT_EQ(first.received, std::vector<std::string>{"0 shared \xE5\x88\x86\xE4\xBA\xAB"});
    EXPECT_FALSE(manager.isSharing());
}

TEST_F(FacebookManagerTest, AShareWhileOneIsPendingIsRefusedAtOnce) {
    manager.share(info, first.callback());
    manager.share({"Other", "", ""}, second.callback());
    // The refusal comes from the manager itself with a code of its own, and the call count of 1
    // shows that Java never saw the second share.
    EXPECT_EQ(second.received, std::vector<std::string>{"10000000 User already in share"});
    EXPECT_EQ(probe.callCount("facebookShare"), 1);

    answerShare(4, "cancelled");
    EXPECT_EQ(first.received, std::vector<std::string>{"4 cancelled"});
}

// A result is dropped when no share waits for it, both before the first share and after its
// answer. Only "done" arrives between the two.
TEST_F(FacebookManagerTest, OnlyTheFirstResultOfAShareCounts) {
    answerShare(0, "nobody waits");
    manager.share(info, first.callback());
    answerShare(0, "done");
    answerShare(0, "again");
    EXPECT_EQ(first.received, std::vector<std::string>{"0 done"});
}

// The manager has to forget the finished share before it runs the callback. If it did so
// afterwards, the share started inside would be refused as busy or wiped out.
TEST_F(FacebookManagerTest, ACallbackMayStartTheNextShare) {
    manager.share(info, [&](int, const std::string&) {
        manager.share({"Next", "", ""}, second.callback());
    });
    answerShare(0, "done");
    EXPECT_EQ(probe.callCount("facebookShare"), 2);
    EXPECT_EQ(probe.lastArgument("facebookShare", 0), "Next");
    EXPECT_TRUE(manager.isSharing());
    answerShare(1, "failed");
    EXPECT_EQ(second.received, std::vector<std::string>{"1 failed"});
}

TEST_F(FacebookManagerTest, AResultSentFromInsideTheShareCallLeavesTheManagerIdle) {
    // The result arrives while share is still calling Java, so the callback must be stored before
    // that call and must not be marked as pending again after it.
    probe.setAnswer("facebookShare", "0|at once");
    manager.share(info, first.callback());
    EXPECT_EQ(first.received, std::vector<std::string>{"0 at once"});
    EXPECT_FALSE(manager.isSharing());
}

// A share call that throws will never send a result, so the manager has to end the share itself or
// each later one would be refused. The second half shows that the next share goes out normally.
TEST_F(FacebookManagerTest, AThrowingShareFailsAtOnceInsteadOfStayingPending) {
    probe.setThrowing("facebookShare", true);
    LogCapture log;
    manager.share(info, first.callback());
    EXPECT_EQ(first.received, std::vector<std::string>{"10000001 Share is not available"});
    EXPECT_FALSE(manager.isSharing());
    EXPECT_EQ(log.count("facebookShare fails on purpose"), 1u);

    probe.setThrowing("facebookShare", false);
    manager.share(info, second.callback());
    EXPECT_TRUE(manager.isSharing());
}

TEST_F(FacebookManagerTest, TheStoreLinkIsOneCall) {
    manager.jumpToStore();
    EXPECT_EQ(probe.callCount("facebookJumpToStore"), 1);
}

}  // namespace

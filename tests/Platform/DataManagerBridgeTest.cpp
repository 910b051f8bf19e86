// The data hub's calls into the Java bridge, on the test bridge classes: the account id at
// login, and leaving the voice room when a game ends and when the player leaves it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Data/DataManager.h"
#include "Platform/BridgeProbe.h"
#include "Platform/HyphenateManager.h"
#include "Server/MessageTypes.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScreenStandIn.h"

namespace {

class DataManagerBridgeTest : public JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        startTestEngine();
        probe.reset();
        HyphenateManager::instance().setVoiceEnabled(true);
        hub_ = std::make_unique<DataManager>();
    }

    // The voice manager is the process's: what the hub wrote into it goes, for the next tests.
    void TearDown() override {
        hub_.reset();
        HyphenateManager& voice = HyphenateManager::instance();
        voice.setVoiceEnabled(false);
        voice.setVoiceUserName("");
        voice.setState(HyphenateStateNone);
        stopTestEngine();
        JavaTest::TearDown();
    }

    LogCapture quiet_;
    BridgeProbe probe;
    std::unique_ptr<DataManager> hub_;
};

TEST_F(DataManagerBridgeTest, EachMomentCallsItsBridgeMethodOnceWithItsArgument) {
    struct Case {
        const char* what;
        void (*act)(DataManager&);
        const char* method;
        const char* argument;
    };
    const Case cases[] = {
        {"login",
         [](DataManager& hub) {
             game::s2c_login_account answer;
             answer.info.main.uid = 77;
             hub.onLoginAccount(answer);
         },
         "setUserId", "77"},
        {"end of game", [](DataManager& hub) { hub.onEndGame({}); }, "hyphenateLeaveRoom", ""},
        {"exit", [](DataManager& hub) { hub.onGameExit(); }, "hyphenateLeaveRoom", ""},
    };
    const ScreenStandIn lobby(GameManager::Screen::Lobby);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        probe.reset();
        test.act(*hub_);
        EXPECT_EQ(probe.callCount(test.method), 1);
        EXPECT_EQ(probe.lastArgument(test.method), test.argument);
    }
    EXPECT_EQ(lobby.changes(), 1) << "the exit's";
}

}  // namespace

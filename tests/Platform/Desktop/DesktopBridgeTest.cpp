// The desktop Java side (java/) answers as a desktop can: the build's version, a device id
// kept in the writable folder, a quit request for the host's loop, no share and no voice.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Platform/FacebookManager.h"
#include "Platform/HyphenateManager.h"
#include "Platform/JniController.h"
#include "Platform/support/JavaVm.h"
#include "engine/FileUtils.h"
#include "support/LogCapture.h"

namespace {

// The tests act through the C++ managers and use this handle to read back what the Java side has
// recorded.
class DesktopBridgeTest : public JavaTest {
protected:
    JavaClass bridge{"com/tolv/zup/ZqJni"};
};

TEST_F(DesktopBridgeTest, VersionIsTheBuildsVersion) {
    EXPECT_EQ(GetVer(), RONDIVEL_VERSION);
    // Two empty strings would pass the comparison above, so the version must also hold some text.
    EXPECT_FALSE(GetVer().empty());
}

// The second call must return the id of the first. The file is compared as a whole, so it holds
// the id alone, without a line break.
TEST_F(DesktopBridgeTest, DeviceIdIsMadeOnceAndKeptInTheWritableFolder) {
    const std::string id = GetDeviceUid();
    EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(GetDeviceUid(), id);
    std::ifstream kept(engine::FileUtils::getInstance().getWritablePath() + "device_id");
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), id);
}

TEST_F(DesktopBridgeTest, KillGameAsksTheHostToEndItsLoop) {
    // The request is a flag that stays set on the Java side, so it is read before the call to show
    // that killGame is what sets it.
    EXPECT_FALSE(bridge.callBoolean("isQuitRequested", "()Z"));
    JniController::getInstance()->killGame();
    EXPECT_TRUE(bridge.callBoolean("isQuitRequested", "()Z"));
}

TEST_F(DesktopBridgeTest, AShareIsAnsweredAtOnceAsNotAvailable) {
    FacebookManager& manager = FacebookManager::instance();
    std::string result;
    // The callback writes to a local by reference and is checked right after the call, so the
    // answer has to come before share returns.
    manager.share({"Title", "Text", "Rondivel"}, [&result](int code, const std::string& message) {
        result = std::to_string(code) + " " + message;
    });
    EXPECT_EQ(result, "1 not available on this platform");
    EXPECT_FALSE(manager.isSharing());
}

TEST_F(DesktopBridgeTest, VoiceChatCannotRecordAndTheOtherCallsDoNothing) {
    HyphenateManager& voice = HyphenateManager::instance();
    // A Java method that throws leaves a line in the log, so the empty log at the end shows that
    // each of these calls found a working method.
    LogCapture log;
    voice.startRecordVoice();
    EXPECT_FALSE(voice.isRecording());
    voice.stopRecordVoice();
    voice.leaveRoom();
    voice.login();
    voice.gotoRoom();
    voice.clearRoomState();
    voice.playVoice("m-1");
    FacebookManager::instance().jumpToStore();
    JniController::getInstance()->setUserId("12345");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(JavaClass("com/tolv/zup/ZqJni").callString("getUserId", "()Ljava/lang/String;"),
              "12345");
}

}  // namespace

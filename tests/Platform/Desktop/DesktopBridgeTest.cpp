// The desktop Java side (java/) answers as a desktop can: the build's version, a device id
// kept in the writable folder, a quit request for the host's loop, no share and no voice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/FacebookManager.h"
#include "Platform/HyphenateManager.h"
#include "Platform/JniController.h"
#include "Platform/support/JavaVm.h"
#include "engine/FileUtils.h"
#include "support/LogCapture.h"

namespace {

// Calls the C++ platform functions with the desktop Java classes behind them and checks the
// answers, the files left in the writable folder and what is printed. The device id tests work on
// the real file: they plant something unreadable in its place, ask for the id twice and look at
// what the folder holds afterwards. The remaining tests check that features a desktop lacks answer
// at once and leave no recording or share pending.
class DesktopBridgeTest : public JavaTest {
protected:
    JavaClass bridge{"com/tolv/zup/ZqJni"};
};

TEST_F(DesktopBridgeTest, VersionIsTheBuildsVersion) {
    EXPECT_EQ(GetVer(), RONDIVEL_VERSION);
    // If the build defined an empty version, the comparison above would still pass.
    EXPECT_FALSE(GetVer().empty());
}

TEST_F(DesktopBridgeTest, DeviceIdIsMadeOnceAndKeptInTheWritableFolder) {
    const std::string id = GetDeviceUid();
    EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(GetDeviceUid(), id);
    std::ifstream kept(engine::FileUtils::getInstance().getWritablePath() + "device_id");
    std::stringstream text;
    text << kept.rdbuf();
    // The file must hold the id alone; even a line break after it would fail here.
    EXPECT_EQ(text.str(), id);
}

// A file that cannot be opened gives an empty string, so a comparison with the expected text fails
// instead of throwing.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What stands in the kept id's place, each a way the id can never be read as text, and
// whether `aside` is still that.
struct UnreadableId {
    const char* what;
    void (*plant)(const std::filesystem::path& kept);
    bool (*isPlanted)(const std::filesystem::path& aside);
};

// The byte 0xff occurs nowhere in UTF-8, so no decoder can take this for text. It holds no zero
// byte, so it can be written and compared as a C string.
const char kNotUtf8[] = "\xff\xfe\x80id";

const UnreadableId kUnreadableIds[] = {
    {"bytes that are not UTF-8",
     [](const std::filesystem::path& kept) { std::ofstream(kept) << kNotUtf8; },
     [](const std::filesystem::path& aside) { return fileText(aside) == kNotUtf8; }},
    {"a folder",
     [](const std::filesystem::path& kept) {
         std::filesystem::create_directory(kept);
         // The file inside lets the test tell later that this very folder was moved aside with its
         // content, not deleted and made anew.
         std::ofstream(kept / "inside") << "x";
     },
     [](const std::filesystem::path& aside) { return fileText(aside / "inside") == "x"; }},
};

// The names in the writable folder that begin with "device_id", sorted.
std::vector<std::string> deviceIdFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (name.rfind("device_id", 0) == 0) {
            names.push_back(name);
        }
    }
    // A directory is listed in no particular order. Sorted, "device_id" comes before any longer
    // name that starts with it, and the test counts on the id set aside being names[1].
    std::sort(names.begin(), names.end());
    return names;
}

void removeDeviceIdFiles(const std::filesystem::path& folder) {
    // The names are collected before anything is removed, so the folder does not change while it
    // is being listed.
    for (const std::string& name : deviceIdFiles(folder)) {
        // A plain remove would fail on the planted folder, which is not empty.
        std::filesystem::remove_all(folder / name);
    }
}

TEST_F(DesktopBridgeTest, AnUnreadableKeptIdIsSetAsideWithOneLineAndANewIdIsKept) {
    const std::filesystem::path folder = engine::FileUtils::getInstance().getWritablePath();
    for (const UnreadableId& test : kUnreadableIds) {
        SCOPED_TRACE(test.what);
        // Files left by the case before would break the count of two names below.
        removeDeviceIdFiles(folder);
        test.plant(folder / "device_id");

        ::testing::internal::CaptureStderr();
        const std::string id = GetDeviceUid();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(id.size(), 36u) << id;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("set aside as device_id.unreadable-"), std::string::npos) << said;

        ::testing::internal::CaptureStderr();
        // The second call must find the new id readable: same answer, nothing printed, nothing
        // more set aside.
        EXPECT_EQ(GetDeviceUid(), id) << "kept";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(fileText(folder / "device_id"), id);
        const std::vector<std::string> names = deviceIdFiles(folder);
        // Fatal, because names[1] is read next.
        ASSERT_EQ(names.size(), 2u) << "the kept id and the one set aside, no device_id.new";
        EXPECT_EQ(names[1].rfind("device_id.unreadable-", 0), 0u) << names[1];
        EXPECT_TRUE(test.isPlanted(folder / names[1])) << names[1];
    }
    removeDeviceIdFiles(folder);
}

TEST_F(DesktopBridgeTest, KillGameAsksTheHostToEndItsLoop) {
    // Asked before as well, so that the true below can come only from killGame.
    EXPECT_FALSE(bridge.callBoolean("isQuitRequested", "()Z"));
    JniController::getInstance()->killGame();
    EXPECT_TRUE(bridge.callBoolean("isQuitRequested", "()Z"));
}

TEST_F(DesktopBridgeTest, AShareIsAnsweredAtOnceAsNotAvailable) {
    FacebookManager& manager = FacebookManager::instance();
    std::string result;
    // The callback writes to a local variable and nothing waits for it: the check below passes
    // only if the answer arrives before share returns.
    manager.share({"Title", "Text", "Rondivel"}, [&result](int code, const std::string& message) {
        result = std::to_string(code) + " " + message;
    });
    EXPECT_EQ(result, "1 not available on this platform");
    EXPECT_FALSE(manager.isSharing());
}

TEST_F(DesktopBridgeTest, VoiceChatCannotRecordAndTheOtherCallsDoNothing) {
    HyphenateManager& voice = HyphenateManager::instance();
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
    // The user id is the one call here whose effect can be read back from the Java side.
    EXPECT_EQ(JavaClass("com/tolv/zup/ZqJni").callString("getUserId", "()Ljava/lang/String;"),
              "12345");
}

}  // namespace

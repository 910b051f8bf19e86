/*
 * Tests the settings store through real files: values are set, flushed and read back by a second
 * store opened on the same path. Each test works in a folder of its own, which the fixture creates
 * and removes. Besides the round trip, the tests cover file permissions, corrupt files, what
 * reaches the log, concurrent writers and the saving done when a store is destroyed or reopened
 * elsewhere.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "engine/UserDefault.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

class UserDefaultTest : public ::testing::Test {
protected:
    // Process id and test name keep parallel runs apart. The folder is removed first in case an
    // earlier run with the same id left one behind. Only the folder is created, so a store starts
    // without a file.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("rondivel-settings-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = (folder_ / "UserDefault.txt").string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Finds the files the store has moved out of the way by the ".corrupt-" in their names.
    // Directory order is unspecified, so callers should rely on the count, not on positions.
    std::vector<fs::path> setAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path folder_;
    std::string path_;
};

TEST_F(UserDefaultTest, AFreshStoreAnswersTheDefaults) {
    engine::UserDefault store(path_);
    EXPECT_TRUE(store.getBoolForKey("isBGMusicOn", true));
    // The same key with the opposite default shows that a default is returned but not remembered.
    // Nor does reading create the file.
    EXPECT_FALSE(store.getBoolForKey("isBGMusicOn", false));
    EXPECT_EQ(store.getIntegerForKey("loginTimes", 0), 0);
    EXPECT_EQ(store.getIntegerForKey("shareDays", 7), 7);
    EXPECT_EQ(store.getStringForKey("user_token", ""), "");
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(UserDefaultTest, FlushedValuesSurviveAReopen) {
    {
        engine::UserDefault store(path_);
        store.setBoolForKey("isEffectOn", false);
        store.setIntegerForKey("loginTimes", -12);
        // Tab separates key from value and newline ends an entry in the file, so both, and the
        // backslash that escapes them, must survive the round trip.
        store.setStringForKey("recent_teammates", "1,2\t3\nline\\end");
        store.setStringForKey("user_token", "");
        ASSERT_TRUE(store.flush());
    }
    engine::UserDefault reopened(path_);
    EXPECT_FALSE(reopened.getBoolForKey("isEffectOn", true));
    EXPECT_EQ(reopened.getIntegerForKey("loginTimes", 0), -12);
    EXPECT_EQ(reopened.getStringForKey("recent_teammates", "x"), "1,2\t3\nline\\end");
    EXPECT_EQ(reopened.getStringForKey("user_token", "absent"), "");
}

TEST_F(UserDefaultTest, TheFileIsReadableByItsOwnerOnly) {
    // A stale temporary file with wide permissions must not widen the saved file.
    std::ofstream(path_ + ".new") << "stale";
    fs::permissions(path_ + ".new", fs::perms::all);
    engine::UserDefault store(path_);
    store.setStringForKey("user_token", "secret-token");
    ASSERT_TRUE(store.flush());
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
    // owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(path_ + ".new"));
}

TEST_F(UserDefaultTest, ACorruptFileGivesDefaultsAndIsSetAsideNotOverwritten) {
    // The second line has the form of an entry, but the wrong first line makes the whole file
    // corrupt, so user_token is not taken from it.
    std::ofstream(path_, std::ios::binary) << "not a settings file\nuser_token\tabc";
    LogCapture capture;
    engine::UserDefault store(path_);
    EXPECT_EQ(store.getStringForKey("user_token", ""), "");
    const auto aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream kept(aside[0]);
    std::string firstLine;
    std::getline(kept, firstLine);
    EXPECT_EQ(firstLine, "not a settings file");
    EXPECT_TRUE(capture.contains("corrupt"));
    // The log may say that the file is corrupt but must not quote its contents.
    EXPECT_FALSE(capture.contains("abc"));

    // The store stays usable after setting the file aside and writes a new one at the same path.
    store.setIntegerForKey("loginTimes", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(engine::UserDefault(path_).getIntegerForKey("loginTimes", 0), 1);
}

TEST_F(UserDefaultTest, ABadEscapeCountsAsCorrupt) {
    // The first line is valid here, and the file holds a single backslash before the x. One
    // unknown escape is enough to set the whole file aside.
    std::ofstream(path_, std::ios::binary) << "# rondivel settings 1\nkey\tbad\\x\n";
    LogCapture capture;
    engine::UserDefault store(path_);
    EXPECT_EQ(store.getStringForKey("key", "default"), "default");
    EXPECT_EQ(setAsideFiles().size(), 1u);
}

TEST_F(UserDefaultTest, NoValueIsEverLogged) {
    LogCapture capture;
    {
        // The parent folder does not exist, so flush() has to fail. The store also ends inside the
        // block, while the log is still being captured.
        engine::UserDefault store(folder_.string() + "/missing-folder/UserDefault.txt");
        store.setStringForKey("user_token", "top-secret-value");
        EXPECT_FALSE(store.flush());
    }
    // Without at least one logged line the loop below would check nothing.
    EXPECT_FALSE(capture.lines().empty());
    for (const std::string& text : capture.texts()) {
        EXPECT_EQ(text.find("top-secret-value"), std::string::npos) << text;
    }
}

TEST_F(UserDefaultTest, ConcurrentWritersLoseNothing) {
    engine::UserDefault store(path_);
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 4; ++writer) {
        // `writer` is copied because the loop changes it while the threads run; `store` is shared
        // by reference and outlives them, as they are joined below. Each thread has its own 50
        // keys and flushes at i = 0, 10, 20, 30 and 40, so saves overlap with other threads'
        // writes.
        writers.emplace_back([&store, writer] {
            for (int i = 0; i < 50; ++i) {
                const std::string key = "w" + std::to_string(writer) + "k" + std::to_string(i);
                store.setIntegerForKey(key.c_str(), i);
                if (i % 10 == 0) {
                    store.flush();
                }
            }
        });
    }
    for (auto& thread : writers) {
        thread.join();
    }
    // Values set after a writer's last flush, such as i = 41 to 49, may still be pending here.
    ASSERT_TRUE(store.flush());
    engine::UserDefault reopened(path_);
    for (int writer = 0; writer < 4; ++writer) {
        for (int i = 0; i < 50; ++i) {
            const std::string key = "w" + std::to_string(writer) + "k" + std::to_string(i);
            // No writer stores -1, so a lost key cannot pass for a stored value.
            EXPECT_EQ(reopened.getIntegerForKey(key.c_str(), -1), i) << key;
        }
    }
}

TEST_F(UserDefaultTest, PendingValuesAreWrittenWhenTheStoreEnds) {
    {
        engine::UserDefault store(path_);
        // No flush() on purpose: the destructor has to write the value.
        store.setBoolForKey("isVoiceOn", false);
    }
    EXPECT_FALSE(engine::UserDefault(path_).getBoolForKey("isVoiceOn", true));
}

TEST_F(UserDefaultTest, ReopenSavesPendingValuesAndServesTheOtherFile) {
    engine::UserDefault store(path_);
    store.setIntegerForKey("shareDays", 3);
    const std::string other = (folder_ / "other.txt").string();
    // The pending 3 is saved to the old path before the switch. The new file has no entry, so the
    // old value must not show through and the default 0 comes back.
    store.reopen(other);
    EXPECT_EQ(store.getIntegerForKey("shareDays", 0), 0);
    EXPECT_EQ(store.filePath(), other);
    EXPECT_EQ(engine::UserDefault(path_).getIntegerForKey("shareDays", 0), 3);
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/FileUtils.h"

namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("rondivel-files-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "configuration");
        std::ofstream(root_ / "configuration" / "Sign.csv", std::ios::binary) << "a,b\r\n1,2";
        previousRoot_ = files().getResourceRoot();
        files().setResourceRoot(root_.string());
    }
    void TearDown() override {
        files().setResourceRoot(previousRoot_);
        fs::remove_all(root_);
    }
    static engine::FileUtils& files() { return engine::FileUtils::getInstance(); }

    fs::path root_;
    std::string previousRoot_;
};

TEST_F(FileUtilsTest, ResolvesPackagedNamesWithOrWithoutTheResPrefix) {
    const std::string expected = (root_ / "configuration" / "Sign.csv").string();
    EXPECT_EQ(files().fullPathForFilename("res/configuration/Sign.csv"), expected);
    EXPECT_EQ(files().fullPathForFilename("configuration/Sign.csv"), expected);
    EXPECT_EQ(files().fullPathForFilename(expected), expected);
    EXPECT_TRUE(files().isFileExist("res/configuration/Sign.csv"));
}

TEST_F(FileUtilsTest, MissingNamesAndFoldersResolveToEmpty) {
    EXPECT_EQ(files().fullPathForFilename("res/configuration/Missing.csv"), "");
    EXPECT_EQ(files().fullPathForFilename("res/configuration"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_EQ(files().getStringFromFile("res/configuration/Missing.csv"), "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsBytes) {
    EXPECT_EQ(files().getStringFromFile("res/configuration/Sign.csv"), "a,b\r\n1,2");
}

TEST_F(FileUtilsTest, WritablePathEndsInASlashAndExists) {
    const std::string previous = files().getWritablePath();
    files().setWritablePath((root_ / "writable").string());
    const std::string path = files().getWritablePath();
    EXPECT_EQ(path.back(), '/');
    EXPECT_TRUE(fs::is_directory(path));
    files().setWritablePath(previous);
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/FileUtils.h"
#include "support/TemporaryResourceRoot.h"

namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    FileUtilsTest() { resources_.write("configuration/Sign.csv", "a,b\r\n1,2"); }
    static engine::FileUtils& files() { return engine::FileUtils::getInstance(); }

    TemporaryResourceRoot resources_{"files"};
    const fs::path root_ = resources_.path();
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

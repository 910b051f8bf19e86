/*
 * Checks how names of packaged files become full paths, and how the resource root and the writable
 * folder are settled. The fixture gives each test a temporary resource root with one CSV file in
 * it, then asks the shared FileUtils instance about that root. The instance outlives a single
 * test, so a changed writable path has to be put back. The root lookup runs without the fixture,
 * because findResourceRoot takes what it depends on as arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/FileUtils.h"
#include "support/TemporaryResourceRoot.h"

namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    // The CRLF and the missing final line end let the byte test notice newline translation or an
    // added ending.
    FileUtilsTest() { resources_.write("configuration/Sign.csv", "a,b\r\n1,2"); }
    static engine::FileUtils& files() { return engine::FileUtils::getInstance(); }

    TemporaryResourceRoot resources_{"files"};
    // Initialized from resources_, so it has to stay declared after it.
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
    // The folder exists, since the fixture wrote Sign.csv into it, but a folder must not resolve
    // as a file.
    EXPECT_EQ(files().fullPathForFilename("res/configuration"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_EQ(files().getStringFromFile("res/configuration/Missing.csv"), "");
}

// Names found are remembered, so each root must answer for its own files only.
TEST_F(FileUtilsTest, ANameIsResolvedUnderTheResourceRootOfTheMoment) {
    const std::string name = "res/configuration/Sign.csv";
    const std::string underFirst = files().fullPathForFilename(name);
    ASSERT_FALSE(underFirst.empty());
    {
        const TemporaryResourceRoot other("files-other");
        // Asked before the file exists here, so a path remembered from the first root would show
        // up as a non-empty answer.
        EXPECT_EQ(files().fullPathForFilename(name), "");
        other.write("configuration/Sign.csv", "c");
        EXPECT_EQ(files().fullPathForFilename(name),
                  (other.path() / "configuration" / "Sign.csv").string());
    }
    // The inner root is gone by now, so the first one must be in force again with its own answer.
    EXPECT_EQ(files().fullPathForFilename(name), underFirst);
}

TEST_F(FileUtilsTest, ANameMissingAtFirstIsFoundOnceWritten) {
    // This miss must not be remembered, or the lookup after the write would still come back empty.
    EXPECT_EQ(files().fullPathForFilename("res/configuration/Later.csv"), "");
    resources_.write("configuration/Later.csv", "x");
    EXPECT_EQ(files().fullPathForFilename("res/configuration/Later.csv"),
              (root_ / "configuration" / "Later.csv").string());
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsBytes) {
    EXPECT_EQ(files().getStringFromFile("res/configuration/Sign.csv"), "a,b\r\n1,2");
}

TEST_F(FileUtilsTest, TheTestsWritablePathIsATemporaryFolder) {
    const std::string path = files().getWritablePath();
    // rfind with position 0 matches only at the start, so a result of 0 means the path begins with
    // the temporary folder.
    EXPECT_EQ(path.rfind(fs::temp_directory_path().string(), 0), 0u) << path;
}

// Where packaged files are found when no host has set a root, for a program installed in
// `program` whose build came from `development`.
TEST(FileUtilsResourceRoot, IsTheSettingElseBesideTheProgramElseTheDevelopmentTree) {
    const TemporaryResourceRoot folders("root-lookup");
    const fs::path program = folders.path() / "bin";
    const fs::path installed = folders.path() / "installed";
    const fs::path development = folders.path() / "source" / "res";
    fs::create_directories(installed / "res");
    fs::create_directories(development);
    fs::create_directories(program);
    struct Case {
        const char* what;
        const char* setting;
        fs::path programFolder;
        fs::path developmentRoot;
        std::string expected;
    };
    // The string has to outlive the cases, which hold a pointer into it. Its folder is never
    // created, so a setting wins even when nothing is there.
    const std::string named = (folders.path() / "named").string();
    const Case cases[] = {
        {"the setting wins", named.c_str(), installed, development, named + "/"},
        {"an empty setting counts as none", "", installed, development,
         (installed / "res").string() + "/"},
        {"res beside the program", nullptr, installed, development,
         (installed / "res").string() + "/"},
        {"the development tree when nothing is beside the program", nullptr, program, development,
         development.string() + "/"},
        {"beside the program when nothing exists", nullptr, program, folders.path() / "gone",
         (program / "res").string() + "/"},
        {"beside the program without a development tree", nullptr, program, "",
         (program / "res").string() + "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FileUtils::findResourceRoot(c.setting, c.programFolder.string(),
                                                      c.developmentRoot.string()),
                  c.expected)
            << c.what;
    }
}

TEST_F(FileUtilsTest, WritablePathEndsInASlashAndExists) {
    const std::string previous = files().getWritablePath();
    // Given without a final slash and without making the folder, so both have to come from
    // FileUtils.
    files().setWritablePath((root_ / "writable").string());
    const std::string path = files().getWritablePath();
    EXPECT_EQ(path.back(), '/');
    EXPECT_TRUE(fs::is_directory(path));
    files().setWritablePath(previous);
}

}  // namespace

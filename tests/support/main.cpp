// The test programs' entry point. Every test runs with the shipped resources as its root and a
// writable folder of its own process under the temporary folder, never in the user's home; the
// key-value store, opened in the writable folder at its first use, is kept there too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "support/TemporaryResourceRoot.h"

namespace {

class TestFolders : public ::testing::Environment {
public:
    // Set for the whole run, with nothing to restore: the environment may be destroyed after the
    // engine's statics (a death test's child leaves through exit).
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setWritablePath((folder_ / "writable").string());
        files.setResourceRoot(shippedResourceRoot());
    }

    // What the store has not written yet is written now, so that nothing is left for it to write
    // at exit, into a folder that is gone.
    void TearDown() override {
        engine::UserDefault::getInstance().flush();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("rondivel-tests-" + std::to_string(::getpid()));
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TestFolders);  // GoogleTest owns it
    return RUN_ALL_TESTS();
}

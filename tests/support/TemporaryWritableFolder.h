// Points the engine's writable folder, and the key-value store kept in it, at a fresh
// temporary folder, so that tests never touch the user's own files. Meant to live as long as
// the test program: the engine keeps the folder's path after it is removed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

class TemporaryWritableFolder {
public:
    explicit TemporaryWritableFolder(const std::string& name);
    ~TemporaryWritableFolder();
    TemporaryWritableFolder(const TemporaryWritableFolder&) = delete;
    TemporaryWritableFolder& operator=(const TemporaryWritableFolder&) = delete;

    // The folder, ending in '/', as the engine's file utilities report it.
    std::string path() const;
    // Writes `bytes` to `relative` under the folder, creating its folders.
    void write(const std::string& relative, const std::string& bytes) const;
    void remove(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

// Gives a whole test program its temporary writable folder, from before the first test to
// after the last: ::testing::AddGlobalTestEnvironment(new WritableFolderEnvironment("data")).
class WritableFolderEnvironment : public ::testing::Environment {
public:
    explicit WritableFolderEnvironment(std::string name) : name_(std::move(name)) {}
    void SetUp() override { folder_ = std::make_unique<TemporaryWritableFolder>(name_); }
    void TearDown() override { folder_.reset(); }

private:
    std::string name_;
    std::unique_ptr<TemporaryWritableFolder> folder_;
};

/*
 * Redirects the engine's global writable path and key-value store to a per-process temporary
 * folder, and deletes that folder at the end.
 */
#include "support/TemporaryWritableFolder.h"

#include <unistd.h>

#include <fstream>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace {

const char* const kStoreFile = "UserDefault.txt";

}  // namespace

TemporaryWritableFolder::TemporaryWritableFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("rondivel-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    engine::FileUtils::getInstance().setWritablePath(path_.string());
    // Needs setWritablePath first, because path() reads the folder back from the engine, with the
    // ending '/' that lets the file name follow directly.
    engine::UserDefault::getInstance().reopen(path() + kStoreFile);
}

TemporaryWritableFolder::~TemporaryWritableFolder() {
    // Must precede the removal, while the store's file still has a folder to go to.
    engine::UserDefault::getInstance().flush();
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::string TemporaryWritableFolder::path() const {
    return engine::FileUtils::getInstance().getWritablePath();
}

void TemporaryWritableFolder::write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // Replaces an existing file; the unnamed stream closes with this statement, so readers then
    // see the bytes.
    std::ofstream(file, std::ios::binary) << bytes;
}

void TemporaryWritableFolder::remove(const std::string& relative) const {
    std::error_code error;
    // A file that doesn't exist is no error here, and other failures are ignored.
    std::filesystem::remove(path_ / relative, error);
}

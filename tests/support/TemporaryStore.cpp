#include "support/TemporaryStore.h"

#include <unistd.h>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

TemporaryStore::TemporaryStore(const std::string& name)
    : _folder(std::filesystem::temp_directory_path() /
              ("rondivel-store-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(_folder);
    std::filesystem::create_directories(_folder);
    // Set before the store is first used: its first use opens the writable folder's file.
    engine::FileUtils::getInstance().setWritablePath(_folder.string());
    _previousFile = engine::UserDefault::getInstance().filePath();
    engine::UserDefault::getInstance().reopen(filePath());
}

TemporaryStore::~TemporaryStore() {
    engine::UserDefault::getInstance().reopen(_previousFile);
    // Reading the previous writable folder would create it, in the user's home by default.
    engine::FileUtils::getInstance().setWritablePath(
        std::filesystem::temp_directory_path().string());
    std::error_code error;
    std::filesystem::remove_all(_folder, error);
}

std::string TemporaryStore::filePath() const { return (_folder / "UserDefault.txt").string(); }

std::string TemporaryStore::flushedString(const std::string& key) const {
    return engine::UserDefault(filePath()).getStringForKey(key.c_str());
}

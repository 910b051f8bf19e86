#include "support/TemporaryResourceRoot.h"

#include <unistd.h>

#include <fstream>

#include "engine/FileUtils.h"

TemporaryResourceRoot::TemporaryResourceRoot(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("rondivel-" + name + "-" + std::to_string(::getpid()))),
      previousRoot_(engine::FileUtils::getInstance().getResourceRoot()) {
    std::filesystem::create_directories(path_);
    engine::FileUtils::getInstance().setResourceRoot(path_.string());
}

TemporaryResourceRoot::~TemporaryResourceRoot() {
    engine::FileUtils::getInstance().setResourceRoot(previousRoot_);
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

void TemporaryResourceRoot::write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

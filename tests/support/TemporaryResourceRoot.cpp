/*
 * Swaps the engine's global resource root for the lifetime of an object, and builds on that a
 * per-process temporary folder that tests fill with files.
 */
#include "support/TemporaryResourceRoot.h"

#include <unistd.h>

#include <fstream>

#include "engine/FileUtils.h"

ScopedResourceRoot::ScopedResourceRoot(const std::string& folder)
    : previousRoot_(engine::FileUtils::getInstance().getResourceRoot()) {
    engine::FileUtils::getInstance().setResourceRoot(folder);
}

ScopedResourceRoot::~ScopedResourceRoot() {
    engine::FileUtils::getInstance().setResourceRoot(previousRoot_);
}

// path_ is declared before root_, so it is already set when root_ takes its string.
TemporaryResourceRoot::TemporaryResourceRoot(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("rondivel-" + name + "-" + std::to_string(::getpid()))),
      root_(path_.string()) {
    std::filesystem::create_directories(path_);
}

TemporaryResourceRoot::~TemporaryResourceRoot() {
    std::error_code error;
    // With an error_code nothing is thrown from the destructor; root_ restores the previous root
    // after this body.
    std::filesystem::remove_all(path_, error);
}

void TemporaryResourceRoot::write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

#include "engine/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

#ifndef ENGINE_DEFAULT_RESOURCE_ROOT
#define ENGINE_DEFAULT_RESOURCE_ROOT "res"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) {
        return withTrailingSlash(dataHome) + "rondivel/";
    }
    const char* home = std::getenv("HOME");
    return withTrailingSlash(home && *home ? home : "/tmp") + ".local/share/rondivel/";
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils()
    : _resourceRoot(withTrailingSlash(ENGINE_DEFAULT_RESOURCE_ROOT)),
      _writablePath(defaultWritablePath()) {}

void FileUtils::setResourceRoot(const std::string& folder) {
    std::lock_guard<std::mutex> lock(_mutex);
    _resourceRoot = withTrailingSlash(folder);
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _resourceRoot;
}

void FileUtils::setWritablePath(const std::string& folder) {
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = withTrailingSlash(folder);
}

std::string FileUtils::getWritablePath() const {
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        folder = _writablePath;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        log("FileUtils: cannot create %s: %s", folder.c_str(), error.message().c_str());
    }
    return folder;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return std::string();
    }
    if (name.front() == '/') {
        return isRegularFile(name) ? name : std::string();
    }
    static const std::string kPackagePrefix = "res/";
    const std::string relative = name.compare(0, kPackagePrefix.size(), kPackagePrefix) == 0
                                     ? name.substr(kPackagePrefix.size())
                                     : name;
    const std::string full = getResourceRoot() + relative;
    return isRegularFile(full) ? full : std::string();
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        return std::string();
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace engine

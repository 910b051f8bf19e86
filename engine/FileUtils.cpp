// The stand-in engine's files: the resource root found at run time, packaged names under it,
// whole-file reads and the writable folder.
#include "engine/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

// The source tree's res/ of a development build; a build that is moved or installed finds its
// resources beside the program or through the setting instead.
#ifndef ENGINE_DEVELOPMENT_RESOURCE_ROOT
#define ENGINE_DEVELOPMENT_RESOURCE_ROOT ""
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// An empty folder stays empty: adding a slash to it would turn "no folder" into "/", the root of
// the file system.
std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME as "/data" the result is
// "/data/rondivel/"; without it, a HOME of "/home/u" gives "/home/u/.local/share/rondivel/".
std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) {
        return withTrailingSlash(dataHome) + "rondivel/";
    }
    const char* home = std::getenv("HOME");
    return withTrailingSlash(home && *home ? home : "/tmp") + ".local/share/rondivel/";
}

// The overload with an error code doesn't throw on file system errors, so a missing or unreadable
// path simply gives false.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// The folder of the running program; empty when the system does not tell.
std::string programFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

}  // namespace

std::string FileUtils::findResourceRoot(const char* setting, const std::string& programFolder,
                                        const std::string& developmentRoot) {
    // The named folder is taken without looking whether it exists; the constructor logs it when it
    // does not.
    if (setting != nullptr && *setting != '\0') {
        return withTrailingSlash(setting);
    }
    // An empty program folder leaves plain "res", which is then relative to the working directory.
    const std::string beside = withTrailingSlash(programFolder) + "res";
    if (isFolder(beside)) {
        return beside + "/";
    }
    if (isFolder(developmentRoot)) {
        return withTrailingSlash(developmentRoot);
    }
    return beside + "/";
}

FileUtils& FileUtils::getInstance() {
    // The language runs this initialisation once even when several threads arrive together, so the
    // constructor needs no lock.
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils()
    : _resourceRoot(findResourceRoot(std::getenv(kResourceRootVariable), programFolder(),
                                     ENGINE_DEVELOPMENT_RESOURCE_ROOT)),
      _writablePath(defaultWritablePath()) {
    if (!isFolder(_resourceRoot)) {
        log("FileUtils: no resource folder at %s (set %s to name one)", _resourceRoot.c_str(),
            kResourceRootVariable);
    }
}

void FileUtils::setResourceRoot(const std::string& folder) {
    std::lock_guard<std::mutex> lock(_mutex);
    _resourceRoot = withTrailingSlash(folder);
    // Emptied under the same lock as the root changes, so no lookup can pair the new root with a
    // path found under the old one.
    _foundPackaged.clear();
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
        // Only the copy is made under the lock; the slower disk work below doesn't hold up other
        // threads.
        std::lock_guard<std::mutex> lock(_mutex);
        folder = _writablePath;
    }
    std::error_code error;
    // Runs on every call, so a folder deleted meanwhile comes back; an existing one is no error.
    // On failure the path is still returned.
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
    std::string root;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Keys are names as the caller wrote them, so "res/a.png" and "a.png" get separate entries
        // for the same file.
        if (const auto found = _foundPackaged.find(name); found != _foundPackaged.end()) {
            return found->second;
        }
        root = _resourceRoot;
    }
    static const std::string kPackagePrefix = "res/";
    const std::string relative = name.compare(0, kPackagePrefix.size(), kPackagePrefix) == 0
                                     ? name.substr(kPackagePrefix.size())
                                     : name;
    // With the root "/opt/app/res/", "res/skin/default.plist" loses its prefix and becomes
    // "/opt/app/res/skin/default.plist".
    const std::string full = root + relative;
    if (!isRegularFile(full)) {
        return std::string();
    }
    std::lock_guard<std::mutex> lock(_mutex);
    // Looked for outside the lock: a root set meanwhile must not learn the old root's files.
    if (root == _resourceRoot) {
        // If another thread stored the same name first, emplace keeps that entry, which holds the
        // same path.
        _foundPackaged.emplace(name, full);
    }
    return full;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    // Callers can't tell a missing file from an empty one by the result; isFileExist can.
    if (path.empty()) {
        return std::string();
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace engine

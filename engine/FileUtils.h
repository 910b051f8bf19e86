// Packaged and writable files of the stand-in engine. Packaged names are resolved under the
// resource root; the app's own "res/" prefix names that root itself, so "res/skin/default.plist"
// and "Common/Common_1.plist" both resolve under it.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {

class FileUtils {
public:
    // The environment variable that names the resource root for a whole process.
    static constexpr char kResourceRootVariable[] = "RONDIVEL_RESOURCE_ROOT";

    static FileUtils& getInstance();

    // The resource root found at start: the folder the setting names (the environment
    // variable's value; empty counts as none), else a res/ folder beside the program, else the
    // development tree's res/ (empty for a build that ships none). With neither folder present,
    // the place beside the program, so that what is missing is named there. Ends in '/'.
    static std::string findResourceRoot(const char* setting, const std::string& programFolder,
                                        const std::string& developmentRoot);

    // The host's own root, in place of the one found at start.
    void setResourceRoot(const std::string& folder);
    std::string getResourceRoot() const;

    // Folder for the app's own files, ending in '/'; created on first use.
    void setWritablePath(const std::string& folder);
    std::string getWritablePath() const;

    // Full path of a packaged name (or of an existing absolute path); empty when missing.
    // Packaged files ship with the app and stay while it runs, so a packaged name found once is
    // not looked for on disk again until the resource root changes; a missing one is.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file as text; empty when it cannot be read. Takes a packaged name or a full path.
    std::string getStringFromFile(const std::string& name) const;

private:
    FileUtils();

    mutable std::mutex _mutex;
    std::string _resourceRoot;
    std::string _writablePath;
    // Full paths of the packaged names found under the resource root, by name.
    mutable std::unordered_map<std::string, std::string> _foundPackaged;
};

}  // namespace engine

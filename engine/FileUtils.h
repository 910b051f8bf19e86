// Packaged and writable files of the stand-in engine. Packaged names are resolved under the
// resource root (the project's res/ folder unless set); the app's own "res/" prefix names that
// root itself, so "res/skin/default.plist" and "Common/Common_1.plist" both resolve under it.
#pragma once

#include <mutex>
#include <string>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    void setResourceRoot(const std::string& folder);
    std::string getResourceRoot() const;

    // Folder for the app's own files, ending in '/'; created on first use.
    void setWritablePath(const std::string& folder);
    std::string getWritablePath() const;

    // Full path of a packaged name (or of an existing absolute path); empty when missing.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file as text; empty when it cannot be read. Takes a packaged name or a full path.
    std::string getStringFromFile(const std::string& name) const;

private:
    FileUtils();

    mutable std::mutex _mutex;
    std::string _resourceRoot;
    std::string _writablePath;
};

}  // namespace engine

// A temporary folder that stands in as the engine's resource root while the object lives.
#pragma once

#include <filesystem>
#include <string>

class TemporaryResourceRoot {
public:
    explicit TemporaryResourceRoot(const std::string& name);
    ~TemporaryResourceRoot();
    TemporaryResourceRoot(const TemporaryResourceRoot&) = delete;
    TemporaryResourceRoot& operator=(const TemporaryResourceRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to `relative` under the root, creating its folders.
    void write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path path_;
    std::string previousRoot_;
};

// The project's own res/ folder, for tests of the shipped resources.
inline std::string shippedResourceRoot() { return RONDIVEL_SOURCE_DIR "/res"; }

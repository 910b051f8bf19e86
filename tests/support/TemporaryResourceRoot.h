// Resource roots for tests: a folder standing in as the engine's resource root while an object
// lives, either the project's own res/ or a temporary folder the test fills.
#pragma once

#include <filesystem>
#include <string>

// Points the engine's resource root at `folder` and restores the previous root at the end.
class ScopedResourceRoot {
public:
    explicit ScopedResourceRoot(const std::string& folder);
    ~ScopedResourceRoot();
    ScopedResourceRoot(const ScopedResourceRoot&) = delete;
    ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

private:
    std::string previousRoot_;
};

// The project's own res/ folder, for tests of the shipped resources.
inline std::string shippedResourceRoot() { return RONDIVEL_SOURCE_DIR "/res"; }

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
    ScopedResourceRoot root_;
};

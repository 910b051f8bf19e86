// Points the engine's writable folder and its persistent key-value store at a fresh temporary
// folder while it lives, so tests never read or write the user's settings. Afterwards the store
// serves the file it served before and the writable folder is the system's temporary folder.
#pragma once

#include <filesystem>
#include <string>

class TemporaryStore {
public:
    explicit TemporaryStore(const std::string& name);
    ~TemporaryStore();
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;

    // The store's file; it exists once something was flushed.
    std::string filePath() const;
    // The text stored under `key` in the file as flushed, "" when absent: what a restart reads.
    std::string flushedString(const std::string& key) const;

private:
    std::filesystem::path _folder;
    std::string _previousFile;
};

// The persistent key-value store of the stand-in engine: a few user settings (bools, ints,
// strings) in one file of the writable folder. Used from the main and the network thread.
//
// Values live in memory; flush() writes them atomically (a new file renamed over the old one),
// so a crash mid-write loses nothing flushed before. The file is readable by its owner only:
// it holds the login token. Values are never logged.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace engine {

class UserDefault {
public:
    // The process-wide store, kept in "UserDefault.txt" of the writable folder.
    static UserDefault& getInstance();

    explicit UserDefault(std::string filePath);
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = "") const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setStringForKey(const char* key, const std::string& value);

    // Writes every value to the file; false (and a log line) when it could not.
    bool flush();

    // Flushes pending values, then serves the store kept in another file.
    void reopen(std::string filePath);
    std::string filePath() const;

private:
    bool lookup(const char* key, std::string& value) const;
    void store(const char* key, std::string value);
    void load();
    bool writeFile();
    void setAside();

    mutable std::mutex _mutex;
    std::string _filePath;
    std::map<std::string, std::string> _values;
    bool _dirty = false;
    // Off when a corrupt file could not be moved away: it is never overwritten.
    bool _canWrite = true;
};

}  // namespace engine

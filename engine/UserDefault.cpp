/*
 * Keeps settings as strings in a map and saves them as text: a header line, then one line per
 * entry with the escaped key, a tab and the escaped value. Setters change memory and mark it
 * dirty; flush, reopen and the destructor save it through writeFile. load fills the map at
 * construction and on reopen, and has a file it cannot use moved aside. The public methods take
 * the mutex, which is not recursive, so load, setAside and writeFile must not lock it again.
 */
#include "engine/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

const char* const kHeader = "# rondivel settings 1";
const char* const kFileName = "UserDefault.txt";

// Tabs and line ends separate fields and entries, so inside a key or value they become two
// ordinary characters. The backslash is escaped too, or a literal backslash followed by t would
// read back as a tab.
std::string escape(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Reverses escape. A backslash at the end or before an unknown letter fails, and `out` may then
// hold a partial result.
bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            return false;
        }
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

// Parses the whole file; false when any line is malformed.
bool parse(const std::string& text, std::map<std::string, std::string>& values) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader) {
        return false;
    }
    while (std::getline(lines, line)) {
        // The first tab is the separator, because escape leaves no raw tab in a key.
        const size_t tab = line.find('\t');
        std::string key;
        std::string value;
        if (tab == std::string::npos || !unescape(line.substr(0, tab), key) ||
            !unescape(line.substr(tab + 1), value)) {
            return false;
        }
        // A repeated key keeps its last value.
        values[key] = value;
    }
    return true;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. An interrupted
// call is retried; a return of zero counts as failure, which avoids looping forever.
bool writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Keeps the slash, so a file in the root folder gives "/" and not an empty path; a bare name gives
// the current folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// 0 on success, else the errno of the failure.
int readWholeFile(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
}

// Asks for the rename itself to reach the disk, since fsync on a file need not cover its directory
// entry. This is best effort: no failure is reported to the caller.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    // The name is appended directly, so the writable path must end with a slash. The instance is
    // destroyed at normal exit, when its destructor saves pending values.
    static UserDefault instance(FileUtils::getInstance().getWritablePath() + kFileName);
    return instance;
}

UserDefault::UserDefault(std::string filePath) : _filePath(std::move(filePath)) { load(); }

UserDefault::~UserDefault() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_dirty) {
        writeFile();
    }
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    std::string value;
    // Stored text other than "true" reads as false; the default is for a missing key.
    return lookup(key, value) ? value == "true" : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    std::string value;
    if (!lookup(key, value)) {
        return defaultValue;
    }
    // Stored text that does not start with a number gives 0, not the default.
    return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    std::string value;
    return lookup(key, value) ? value : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    store(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    store(key, std::to_string(value));
}

void UserDefault::setStringForKey(const char* key, const std::string& value) { store(key, value); }

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_dirty) {
        return true;
    }
    return writeFile();
}

void UserDefault::reopen(std::string filePath) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_dirty) {
        writeFile();
    }
    _filePath = std::move(filePath);
    // Reset before load, which returns early and leaves the map untouched when the new file does
    // not exist.
    _values.clear();
    _dirty = false;
    _canWrite = true;
    load();
}

std::string UserDefault::filePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _filePath;
}

bool UserDefault::lookup(const char* key, std::string& value) const {
    std::lock_guard<std::mutex> lock(_mutex);
    // A std::string cannot be built from null, so lookup and store put in the same substitute key.
    const auto found = _values.find(key ? key : "");
    if (found == _values.end()) {
        return false;
    }
    value = found->second;
    return true;
}

void UserDefault::store(const char* key, std::string value) {
    std::lock_guard<std::mutex> lock(_mutex);
    _values[key ? key : ""] = std::move(value);
    _dirty = true;
}

// Runs with the mutex held, or from the constructor.
void UserDefault::load() {
    std::string text;
    const int error = readWholeFile(_filePath, text);
    // No file yet is the normal first start: the map stays empty and saving stays allowed.
    if (error == ENOENT) {
        return;
    }
    // A scratch map, because parse may fail after filling in some entries; _values receives a
    // complete result or nothing.
    std::map<std::string, std::string> values;
    if (error != 0) {
        log("UserDefault: cannot read %s: %s", _filePath.c_str(), std::strerror(error));
    } else if (!parse(text, values)) {
        log("UserDefault: %s is corrupt; using defaults", _filePath.c_str());
    } else {
        _values = std::move(values);
        return;
    }
    setAside();
}

void UserDefault::setAside() {
    const std::string aside = _filePath + ".corrupt-" + std::to_string(std::time(nullptr));
    if (std::rename(_filePath.c_str(), aside.c_str()) == 0) {
        log("UserDefault: kept the unreadable file as %s", aside.c_str());
        return;
    }
    log("UserDefault: cannot move %s aside (%s); settings will not be saved", _filePath.c_str(),
        std::strerror(errno));
    _canWrite = false;
}

// Runs with the mutex held.
bool UserDefault::writeFile() {
    if (!_canWrite) {
        return false;
    }
    std::string bytes = std::string(kHeader) + "\n";
    for (const auto& [key, value] : _values) {
        bytes += escape(key) + "\t" + escape(value) + "\n";
    }
    // In the same folder as the target, because rename replaces a file atomically within one file
    // system.
    const std::string temporary = _filePath + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        log("UserDefault: cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    // An old temporary file may have wider permissions than a new one would get.
    bool saved = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    ::close(fd);
    // Comes after a successful fsync, so the real name stands for the old complete file or the new
    // one, not a half-written one.
    if (saved && std::rename(temporary.c_str(), _filePath.c_str()) != 0) {
        saved = false;
        error = errno;
    }
    if (!saved) {
        log("UserDefault: cannot save %s: %s", _filePath.c_str(), std::strerror(error));
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folderOf(_filePath));
    // Cleared on success alone, so the next flush tries a failed save again.
    _dirty = false;
    return true;
}

}  // namespace engine

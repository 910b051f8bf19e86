/*
 * Turns printf-style calls into LogLine values and hands each to one process-wide sink, or to
 * stderr while none is set. The text is formatted before emit takes the sink mutex, which is then
 * held while the sink runs. A second mutex guards the set of files whose failure was logged, and
 * it is released before the line goes out.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

// The reference carries no lock of its own, so read or replace the sink only with sinkMutex held.
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

const char* priorityLetter(LogPriority priority) {
    switch (priority) {
        case LogPriority::Verbose:
            return "V";
        case LogPriority::Debug:
            return "D";
        case LogPriority::Info:
            return "I";
        case LogPriority::Warn:
            return "W";
        case LogPriority::Error:
            return "E";
        case LogPriority::Fatal:
            return "F";
    }
    // Reached only by a value outside the enumerators, such as 1 cast to LogPriority.
    return "?";
}

void writeToStderr(const LogLine& line) {
    if (line.channel == LogChannel::Engine) {
        std::fprintf(stderr, "engine: %s\n", line.text.c_str());
    } else {
        std::fprintf(stderr, "%s/%s: %s\n", priorityLetter(line.priority), line.tag.c_str(),
                     line.text.c_str());
    }
}

// Measures with one vsnprintf pass, then writes into a buffer of that size. The first pass uses up
// its argument list, hence the copy. For "%d" with 42 the length is 2 and the buffer 3, the extra
// char taking the terminator.
std::string format(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return std::string();
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

struct LoggedFailures {
    std::mutex mutex;
    std::set<std::string> files;
};

LoggedFailures& loggedFailures() {
    // Never destroyed: files may still fail to load during exit.
    static auto* failures = new LoggedFailures();
    return *failures;
}

// True the first time `file` is named since the last forgetResourceFailures().
bool isFirstFailureOf(const std::string& file) {
    LoggedFailures& failures = loggedFailures();
    std::lock_guard<std::mutex> lock(failures.mutex);
    return failures.files.insert(file).second;
}

// The sink runs under a mutex that is not recursive, so a sink must not log or call setLogSink
// itself.
void emit(const LogLine& line) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        writeToStderr(line);
    }
}

void emitEngineLine(const char* fmt, va_list args) {
    emit(LogLine{LogChannel::Engine, LogPriority::Debug, "engine", format(fmt, args)});
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emitEngineLine(fmt, args);
    va_end(args);
}

void platformLog(LogPriority priority, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    LogLine line{LogChannel::Platform, priority, tag ? tag : "", format(fmt, args)};
    va_end(args);
    emit(line);
}

void logResourceFailure(const std::string& file, const char* fmt, ...) {
    if (!isFirstFailureOf(file)) {
        return;
    }
    va_list args;
    va_start(args, fmt);
    emitEngineLine(fmt, args);
    va_end(args);
}

void forgetResourceFailures() {
    LoggedFailures& failures = loggedFailures();
    std::lock_guard<std::mutex> lock(failures.mutex);
    failures.files.clear();
}

// Because emit calls the sink under this same lock, no thread is still inside the previous sink
// once this returns.
LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void assertFailed(const char* message, const char* file, const char* function, int line) {
    log("Assert failed: %s", message ? message : "");
    platformLog(LogPriority::Error, "engine", "%s function:%s line:%d", file, function, line);
}

}  // namespace engine

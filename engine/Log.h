// Logging of the stand-in engine: the engine's printf-style log, the platform (Android-style)
// log with priority and tag, and the engine's non-fatal assertion.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogChannel { Engine, Platform };

enum class LogPriority { Verbose = 2, Debug, Info, Warn, Error, Fatal };

struct LogLine {
    LogChannel channel;
    LogPriority priority;
    std::string tag;
    std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

// Engine log: one line through the current sink (stderr by default).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Platform log, as the Android log writes it: a priority, a tag and one line.
void platformLog(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Replaces the sink every log line goes to; returns the previous one. An empty sink restores
// the default (stderr). Thread-safe: lines from several threads are never interleaved.
LogSink setLogSink(LogSink sink);

// Engine log of a packaged file that fails to load or parse, written only the first time that
// `file` is named: a client that tries a broken file again and again logs it once. Thread-safe.
void logResourceFailure(const std::string& file, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Forgets the files logged so far, so that each is logged again; the director's reset calls it.
void forgetResourceFailures();

// Reports a failed assertion and lets execution go on.
void assertFailed(const char* message, const char* file, const char* function, int line);

}  // namespace engine

// The engine's non-fatal assertion: logs and continues.
#define ENGINE_ASSERT(condition, message)                                        \
    do {                                                                         \
        if (!(condition)) {                                                      \
            ::engine::assertFailed((message), __FILE__, __FUNCTION__, __LINE__); \
        }                                                                        \
    } while (false)

// Collects every log line written while it lives, in place of the default stderr output.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<engine::LogLine> lines() const;
    // The texts alone, in the order they were written.
    std::vector<std::string> texts() const;
    bool contains(const std::string& fragment) const;
    // The number of lines that contain the fragment.
    std::size_t count(const std::string& fragment) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<engine::LogLine> lines_;
    engine::LogSink previous_;
};

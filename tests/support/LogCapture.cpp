/*
 * Diverts the engine's log into a list for as long as the object lives, then puts the previous
 * sink back. Nested captures must therefore end in reverse order. Lines aren't passed on to the
 * previous sink, and the searches work on a locked copy.
 */
#include "support/LogCapture.h"

LogCapture::LogCapture() {
    previous_ = engine::setLogSink([this](const engine::LogLine& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() { engine::setLogSink(std::move(previous_)); }

std::vector<engine::LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> texts;
    for (const engine::LogLine& line : lines()) {
        texts.push_back(line.text);
    }
    return texts;
}

bool LogCapture::contains(const std::string& fragment) const {
    for (const engine::LogLine& line : lines()) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
std::size_t LogCapture::count(const std::string& fragment) const {
    std::size_t n = 0;
    for (const engine::LogLine& line : lines()) {
        n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    }
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

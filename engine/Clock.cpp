/*
 * Reads the time from one process-wide replaceable source, with a mutex guarding both the read and
 * the swap, so a swap waits until a running source call returns.
 */
#include "engine/Clock.h"

#include <chrono>
#include <mutex>

namespace engine {
namespace {

std::mutex& sourceMutex() {
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

Clock::Source& currentSource() {
    static Clock::Source* source = new Clock::Source();
    return *source;
}

std::uint64_t systemMilliseconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 1000000);
}

}  // namespace

std::uint64_t Clock::nowMilliseconds() {
    std::lock_guard<std::mutex> lock(sourceMutex());
    // The source runs with the lock held and the mutex is not recursive, so a source must not call
    // back into Clock.
    return currentSource() ? currentSource()() : systemMilliseconds();
}

Clock::Source Clock::setSource(Source source) {
    std::lock_guard<std::mutex> lock(sourceMutex());
    Source previous = std::move(currentSource());
    currentSource() = std::move(source);
    return previous;
}

}  // namespace engine

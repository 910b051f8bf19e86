// Stands in for the engine's wall clock while it lives: time moves only when the test says.
// Readable from any thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/Clock.h"

class ManualClock {
public:
    explicit ManualClock(std::uint64_t startMs) : _now(startMs) {
        _previous = engine::Clock::setSource([this] { return _now.load(); });
    }
    ~ManualClock() { engine::Clock::setSource(std::move(_previous)); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void set(std::uint64_t ms) { _now = ms; }
    void advance(std::uint64_t ms) { _now += ms; }
    std::uint64_t now() const { return _now; }

private:
    std::atomic<std::uint64_t> _now;
    engine::Clock::Source _previous;
};

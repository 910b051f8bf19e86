// The wall clock of the engine: milliseconds since the Unix epoch, from the system clock unless
// a test puts its own source in.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    using Source = std::function<std::uint64_t()>;

    // Thread-safe: the network thread stamps events too.
    static std::uint64_t nowMilliseconds();
    // Replaces the source; returns the previous one. An empty source restores the system clock.
    static Source setSource(Source source);
};

}  // namespace engine

/*
 * Steps a locked linear congruential generator.
 */
#include "Util/Random48.h"

#include "Util/ISingleton.h"

Random48& Random48::shared() { return ISingleton<Random48>::instance(); }

void Random48::restart(long startValue) {
    // Narrowing first stops a negative start value from spreading its sign into higher bits.
    const std::uint64_t high = static_cast<std::uint32_t>(startValue);
    std::lock_guard<std::mutex> lock(_mutex);
    _state = (high << 16) | kLowWord;
}

long Random48::next() {
    std::lock_guard<std::mutex> lock(_mutex);
    _state = (kMultiplier * _state + kAddend) & kStateMask;
    // Dropping 17 of 48 bits leaves 31.
    return static_cast<long>(_state >> 17);
}

// Float-to-integer conversion for counts of time: C++ leaves a negative, NaN or out-of-range
// conversion undefined, so those are held to the target's range instead.
#pragma once

#include <limits>
#include <type_traits>

// The whole part of `value` as Integer: truncated toward zero; 0 for a negative value or NaN;
// Integer's maximum for a value at or beyond it, infinity included.
template <class Integer>
Integer truncate_nonnegative(float value) {
    static_assert(std::is_integral<Integer>::value, "an integer target");
    if (!(value > 0.0f)) {
        return 0;
    }
    // The maximum rounds up to a power of two in float, so every smaller float fits.
    constexpr Integer most = std::numeric_limits<Integer>::max();
    if (value >= static_cast<float>(most)) {
        return most;
    }
    return static_cast<Integer>(value);
}

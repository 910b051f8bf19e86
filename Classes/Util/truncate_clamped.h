// Float-to-integer conversion for shown figures that may be negative: C++ leaves a NaN or
// out-of-range conversion undefined, so those are held to the target's range instead.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

// The whole part of `value` as Integer, truncated toward zero; 0 for NaN; Integer's minimum
// or maximum for a value at or beyond it, the infinities included.
template <class Integer>
Integer truncate_clamped(double value) {
    static_assert(std::is_integral<Integer>::value && std::is_signed<Integer>::value,
                  "a signed integer target");
    if (std::isnan(value)) {
        return 0;
    }
    // Both limits are powers of two (or one less) whose double is exact or rounds up, so every
    // double strictly between them fits.
    constexpr Integer most = std::numeric_limits<Integer>::max();
    constexpr Integer least = std::numeric_limits<Integer>::min();
    if (value >= static_cast<double>(most)) {
        return most;
    }
    if (value <= static_cast<double>(least)) {
        return least;
    }
    return static_cast<Integer>(value);
}

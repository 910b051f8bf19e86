// Real-to-integer conversion for figures that come from outside (ratings, experience): C++ leaves
// a NaN or out-of-range conversion undefined, so those are held to the target's range instead.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

// The whole part of `value` as Integer, truncated toward zero; Integer's least or greatest value
// for a value at or beyond it, infinities included; 0 for NaN.
template <class Integer, class Real>
Integer truncate_in_range(Real value) {
    static_assert(std::is_integral<Integer>::value, "an integer target");
    static_assert(std::is_floating_point<Real>::value, "a real source");
    if (std::isnan(value)) {
        return 0;
    }
    // Both limits are powers of two, or one below, and round to a power of two in Real, so
    // every value strictly between them truncates into range.
    constexpr Integer most = std::numeric_limits<Integer>::max();
    constexpr Integer least = std::numeric_limits<Integer>::min();
    if (value >= static_cast<Real>(most)) {
        return most;
    }
    if (value <= static_cast<Real>(least)) {
        return least;
    }
    return static_cast<Integer>(value);
}

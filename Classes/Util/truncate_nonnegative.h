// Float-to-integer conversion for counts of time: C++ leaves a negative, NaN or out-of-range
// conversion undefined, so those are held to the target's range instead.
#pragma once

#include "Util/truncate_in_range.h"

// The whole part of `value` as Integer: truncated toward zero; 0 for a negative value or NaN;
// Integer's maximum for a value at or beyond it, infinity included.
template <class Integer>
Integer truncate_nonnegative(float value) {
    if (!(value > 0.0f)) {
        return 0;
    }
    return truncate_in_range<Integer>(value);
}

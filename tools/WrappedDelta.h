// What the practice server and the autoplayer share of the wrapping world's geometry.
#pragma once

#include <cmath>

// The shortest way from `from` to `to` along one wrapping axis of length `span`; the plain
// difference when the axis does not wrap (span 0).
inline float wrappedDelta(float from, float to, float span) {
    float delta = to - from;
    if (span > 0.0f) {
        delta -= span * std::round(delta / span);
    }
    return delta;
}

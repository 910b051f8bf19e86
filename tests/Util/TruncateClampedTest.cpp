/*
 * Checks truncate_clamped, which drops a double's fraction and holds the result to the target's
 * range, with NaN giving 0. One table pairs each value with its expected 32-bit and 64-bit
 * results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Util/truncate_clamped.h"

namespace {

TEST(TruncateClamped, TruncatesTowardZeroAndHoldsEveryDoubleToTheTargetsRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t longMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t longMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        double value;
        std::int32_t asInt;
        std::int64_t asLong;
    };
    // 9.2233720368547758e18 is 2^63, one more than longMax, which no double can hold exactly, so
    // it must clamp. Its negative is exactly longMin and fits. 2147483646.9 becomes intMax - 1,
    // which shows that the fraction is cut and not rounded.
    const Case cases[] = {
        {0.0, 0, 0},
        {12.9, 12, 12},
        {-20.7, -20, -20},
        {2147483646.9, intMax - 1, 2147483646},
        {2147483647.0, intMax, 2147483647},
        {-2147483648.9, intMin, -2147483648},
        {9.2233720368547748e18, intMax, 9223372036854774784},  // the largest double below 2^63
        {9.2233720368547758e18, intMax, longMax},
        {-9.2233720368547758e18, intMin, longMin},
        {infinity, intMax, longMax},
        {-infinity, intMin, longMin},
        {nan, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncate_clamped<std::int32_t>(c.value), c.asInt) << c.value;
        EXPECT_EQ(truncate_clamped<std::int64_t>(c.value), c.asLong) << c.value;
    }
}

}  // namespace

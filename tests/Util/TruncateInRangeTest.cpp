/*
 * Checks truncate_in_range, which converts a float or double to an integer by dropping the
 * fraction, holds values beyond the target's range at its nearer end and turns NaN into 0. The
 * tests dwell on the ends of the range, where the largest integer often has no exact
 * floating-point form and a plain cast of a larger value would be undefined.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Util/truncate_in_range.h"

namespace {

TEST(TruncateInRange, TruncatesTowardZeroAndHoldsBothEndsOfTheRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        float value;
        std::int32_t whole;
    };
    // Floats just below 2^31 are 128 apart: 2147483520 is 2^31 - 128 and the next float is 2^31
    // itself, already past intMax. The lower end differs, since -2^31 is a float and equals
    // intMin.
    const Case cases[] = {
        {1479.3f, 1479},
        {-0.7f, 0},
        {-520.7f, -520},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, intMax},
        {-2147483520.0f, -2147483520},
        {-2147483648.0f, intMin},
        {-1e30f, intMin},
        {infinity, intMax},
        {-infinity, intMin},
        {nan, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncate_in_range<std::int32_t>(c.value), c.whole) << c.value;
    }
}

TEST(TruncateInRange, DoublesReachTheWholeRangeOfWideTargets) {
    constexpr std::int64_t longMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t longMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(truncate_in_range<std::int64_t>(46500.9), 46500);
    // This is 2^63 - 1024, the last double before the range ends, and it passes unchanged; the
    // next one, 2^63, is held at longMax.
    EXPECT_EQ(truncate_in_range<std::int64_t>(9223372036854774784.0), 9223372036854774784);
    EXPECT_EQ(truncate_in_range<std::int64_t>(9223372036854775808.0), longMax);
    EXPECT_EQ(truncate_in_range<std::int64_t>(-9223372036854775808.0), longMin);
    // A double holds each 32-bit integer exactly, so a fraction can be tested right beside the
    // upper end.
    EXPECT_EQ(truncate_in_range<std::int32_t>(2147483646.5), 2147483646);
    EXPECT_EQ(truncate_in_range<std::int32_t>(2147483647.0), 2147483647);
    // The low end of an unsigned target is 0, so a negative value stops there and does not wrap.
    EXPECT_EQ(truncate_in_range<std::uint32_t>(-3.0), 0u);
}

TEST(TruncateInRange, TruncatesTowardZeroAndHoldsEveryDoubleToTheTargetsRange) {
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
    // The two columns separate clamping from truncation: -2147483648.9 is below the 32-bit range,
    // while for 64 bits it merely loses its fraction. Both give -2147483648.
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
        EXPECT_EQ(truncate_in_range<std::int32_t>(c.value), c.asInt) << c.value;
        EXPECT_EQ(truncate_in_range<std::int64_t>(c.value), c.asLong) << c.value;
    }
}

}  // namespace

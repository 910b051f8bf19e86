/*
 * Checks truncate_nonnegative, which drops a float's fraction, caps large values at the target's
 * maximum and gives 0 for NaN and for negative input, even when the target is signed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Util/truncate_nonnegative.h"

namespace {

TEST(TruncateNonnegative, HoldsEveryFloatToTheTargetsRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::uint64_t u64Max = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        float value;
        std::int32_t asInt;
        std::uint64_t asU64;
    };
    // Floats just below 2^64 are 2^40 apart, so 18446742974197923840 is 2^64 - 2^40 and still
    // converts exactly. The next float is 2^64, one above u64Max, and is capped.
    const Case cases[] = {
        {0.0f, 0, 0},
        {0.9999f, 0, 0},
        {16.000001f, 16, 16},
        {2147483520.0f, 2147483520, 2147483520u},  // the largest float below 2^31
        {2147483648.0f, intMax, 2147483648u},
        {1.8446743e19f, intMax, 18446742974197923840u},  // the largest float below 2^64
        {1.8446744e19f, intMax, u64Max},
        {1e30f, intMax, u64Max},
        {infinity, intMax, u64Max},
        {-0.5f, 0, 0},
        {-infinity, 0, 0},
        {nan, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncate_nonnegative<std::int32_t>(c.value), c.asInt) << c.value;
        EXPECT_EQ(truncate_nonnegative<std::uint64_t>(c.value), c.asU64) << c.value;
    }
}

}  // namespace

// The percentile of measured samples, shared by the benchmarks that report a spread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The sample at `share` (0 to 1) of the sorted samples, rounding the position down: 0.5 the
// median, 1 the largest.
inline double percentile(std::vector<double> values, double share) {
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(share * (values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

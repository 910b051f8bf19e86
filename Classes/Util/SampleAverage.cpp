/*
 * Keeps a running sum beside a ring of samples, so adding and averaging take constant time.
 */
#include "Util/SampleAverage.h"

namespace {
constexpr unsigned kSmallestWindow = 2;
}

SampleAverage::SampleAverage(unsigned windowSize)
    : ring((windowSize < kSmallestWindow ? kSmallestWindow : windowSize) - 1) {}

void SampleAverage::addNew(double sample) {
    const auto slots = static_cast<unsigned>(ring.size());
    if (count == slots) {
        // With three slots holding 1, 2, 3, adding 4 replaces the 1: the sum becomes 9 and the
        // mean 3.
        sum -= ring[oldest];
        ring[oldest] = sample;
        oldest = (oldest + 1) % slots;
    } else {
        ring[(oldest + count) % slots] = sample;
        ++count;
    }
    sum += sample;
}

double SampleAverage::getAverage() const {
    if (count == 0) {
        return 0.0;
    }
    return sum / static_cast<double>(count);
}

void SampleAverage::reset() {
    oldest = 0;
    count = 0;
    sum = 0.0;
}

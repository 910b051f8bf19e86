#include "Util/SampleAverage.h"

namespace {
constexpr unsigned kSmallestWindow = 2;
}

SampleAverage::SampleAverage(unsigned windowSize)
    : capacity(windowSize < kSmallestWindow ? kSmallestWindow : windowSize) {}

void SampleAverage::addNew(double sample) {
    if (samples.size() + 1 == capacity) {
        sum -= samples.front();
        samples.pop_front();
    }
    samples.push_back(sample);
    sum += sample;
}

double SampleAverage::getAverage() const {
    if (samples.empty()) {
        return 0.0;
    }
    return sum / static_cast<double>(samples.size());
}

void SampleAverage::reset() {
    samples.clear();
    sum = 0.0;
}

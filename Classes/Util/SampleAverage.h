// Mean of the most recent samples in a short window (frame times, ball directions). The
// samples sit in a ring allocated once, at construction: adding one never allocates, which the
// per-frame callers rely on.
#pragma once

#include <vector>

class SampleAverage {
public:
    // Holds at most windowSize - 1 samples (9 for the usual 10). Windows below 2 would hold
    // no sample at all, so they are raised to 2.
    explicit SampleAverage(unsigned windowSize = 10);

    void addNew(double sample);
    // 0.0 while no sample is held.
    double getAverage() const;
    void reset();
    unsigned size() const { return count; }

private:
    // windowSize - 1 slots; the oldest held sample at `oldest`.
    std::vector<double> ring;
    unsigned oldest = 0;
    unsigned count = 0;
    // Kept incrementally, never recomputed, so it carries the rounding of every step since
    // the last reset.
    double sum = 0.0;
};

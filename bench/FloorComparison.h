// A benchmark's work measured beside its floor in the same run: time and heap allocations of
// each, summed over the iterations, reported as counters (floor_us, time/floor, allocs/<per>,
// floor_allocs/<per>). Needs the tests' counting operator new linked in.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "support/AllocationCounter.h"

namespace floor_comparison {

// Time and allocations of one side of a comparison, summed over the iterations.
class Measured {
public:
    using Clock = std::chrono::steady_clock;

    // Runs `work` and returns its seconds.
    template <class Work>
    double run(Work&& work) {
        allocations_.begin();
        const Clock::time_point start = Clock::now();
        work();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        allocations_.end();
        seconds_ += seconds;
        return seconds;
    }
    double seconds() const { return seconds_; }
    double allocations() const { return static_cast<double>(allocations_.counted()); }

private:
    LoopAllocations allocations_;
    double seconds_ = 0;
};

// Each iteration times the work and its floor, alternating which goes first so that neither
// always finds the other's data in the processor's cache; the benchmark's time is the work's.
template <class Prepare, class Work, class Floor>
void compareWithFloor(benchmark::State& state, const char* per, Prepare prepare, Work work,
                      Floor floor) {
    Measured measuredWork;
    Measured measuredFloor;
    bool floorFirst = true;
    for (auto _ : state) {
        prepare();
        if (floorFirst) {
            measuredFloor.run(floor);
        }
        state.SetIterationTime(measuredWork.run(work));
        if (!floorFirst) {
            measuredFloor.run(floor);
        }
        floorFirst = !floorFirst;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["floor_us"] = measuredFloor.seconds() / iterations * 1e6;
    state.counters["time/floor"] = measuredWork.seconds() / measuredFloor.seconds();
    state.counters[std::string("allocs/") + per] = measuredWork.allocations() / iterations;
    state.counters[std::string("floor_allocs/") + per] = measuredFloor.allocations() / iterations;
}

}  // namespace floor_comparison

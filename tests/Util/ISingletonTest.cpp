/*
 * Checks that ISingleton builds its object once when two threads ask for it together, and builds
 * it again on a later call if the constructor threw.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "Util/ISingleton.h"

namespace {

std::atomic<int> slowConstructions{0};

struct SlowToBuild : ISingleton<SlowToBuild> {
    SlowToBuild() {
        ++slowConstructions;
        // Keeps the constructor running long enough for the other thread's call to arrive during
        // it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
};

TEST(ISingleton, RacingFirstCallsConstructOnce) {
    SlowToBuild* seen[2] = {nullptr, nullptr};
    std::thread first([&] { seen[0] = &ISingleton<SlowToBuild>::instance(); });
    std::thread second([&] { seen[1] = &ISingleton<SlowToBuild>::instance(); });
    // Both joins must come before seen is read, since the threads write to it.
    first.join();
    second.join();
    EXPECT_EQ(slowConstructions.load(), 1);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(&ISingleton<SlowToBuild>::instance(), seen[0]);
}

int failingAttempts = 0;

struct FailsFirstTime {
    FailsFirstTime() {
        if (++failingAttempts == 1) {
            throw std::runtime_error("not yet");
        }
    }
};

TEST(ISingleton, AThrowingConstructorIsTriedAgainOnTheNextCall) {
    EXPECT_THROW(ISingleton<FailsFirstTime>::instance(), std::runtime_error);
    ISingleton<FailsFirstTime>::instance();
    ISingleton<FailsFirstTime>::instance();
    // The first call throws, the second constructs, and the third reuses that object.
    EXPECT_EQ(failingAttempts, 2);
}

}  // namespace

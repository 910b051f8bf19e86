/*
 * Checks SampleAverage, a mean over the newest samples: it is 0 while empty, a window of n holds n
 * - 1 samples, and reset starts over.
 */
#include <gtest/gtest.h>

#include "Util/SampleAverage.h"

namespace {

TEST(SampleAverage, StartsEmpty) {
    SampleAverage average;
    EXPECT_EQ(average.getAverage(), 0.0);
    EXPECT_EQ(average.size(), 0u);
}

TEST(SampleAverage, WindowOfTenHoldsNineSamples) {
    SampleAverage average(10);
    for (int i = 1; i <= 9; ++i) {
        average.addNew(i);
    }
    EXPECT_EQ(average.size(), 9u);
    EXPECT_DOUBLE_EQ(average.getAverage(), 5.0);
    // The tenth sample pushes out the 1 while the size stays at 9: the sum goes from 45 to 54, and
    // 54 / 9 = 6.
    average.addNew(10);
    EXPECT_EQ(average.size(), 9u);
    EXPECT_DOUBLE_EQ(average.getAverage(), 6.0);  // mean of 2..10
}

TEST(SampleAverage, KeepsTheNewestSamplesThroughManyTurnsOfTheWindow) {
    SampleAverage average(10);
    for (int i = 1; i <= 100; ++i) {
        average.addNew(i);
    }
    EXPECT_EQ(average.size(), 9u);
    EXPECT_DOUBLE_EQ(average.getAverage(), 96.0);  // mean of 92..100
    // Resetting after many turns must also clear the old samples from the mean: (4 + 8) / 2 = 6.
    average.reset();
    average.addNew(4);
    average.addNew(8);
    EXPECT_DOUBLE_EQ(average.getAverage(), 6.0);
}

TEST(SampleAverage, ResetStartsANewWindow) {
    SampleAverage average;
    average.addNew(100);
    average.addNew(200);
    average.reset();
    EXPECT_EQ(average.getAverage(), 0.0);
    EXPECT_EQ(average.size(), 0u);
    average.addNew(3);
    EXPECT_DOUBLE_EQ(average.getAverage(), 3.0);
}

TEST(SampleAverage, WindowsBelowTwoActAsTwo) {
    // Windows 0 and 1 are treated as 2, which holds one sample, so just the last one, 7, counts.
    for (unsigned window : {0u, 1u, 2u}) {
        SampleAverage average(window);
        average.addNew(1);
        average.addNew(5);
        average.addNew(7);
        EXPECT_EQ(average.size(), 1u) << "window " << window;
        EXPECT_DOUBLE_EQ(average.getAverage(), 7.0) << "window " << window;
    }
}

}  // namespace

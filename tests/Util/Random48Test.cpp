#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Util/Random48.h"

namespace {

std::vector<long> librarySequence(long startValue, std::size_t count) {
    srand48(startValue);
    std::vector<long> values(count);
    std::generate(values.begin(), values.end(), [] { return lrand48(); });
    return values;
}

TEST(Random48Test, MatchesTheLibraryGeneratorForTheSameStartValue) {
    // Only the low 32 bits of a start value count, negative ones and wider ones included.
    const long startValues[] = {0, 1, 42, -1, 0x7FFFFFFF, 1798000000, 0x123456789L, -0x80000000L};
    for (long startValue : startValues) {
        SCOPED_TRACE(startValue);
        Random48 generator;
        generator.restart(startValue);
        for (long expected : librarySequence(startValue, 2000)) {
            ASSERT_EQ(generator.next(), expected);
        }
    }
}

TEST(Random48Test, RestartingRepeatsTheSequence) {
    Random48& generator = Random48::shared();
    generator.restart(1234);
    const long first = generator.next();
    generator.next();
    generator.restart(1234);
    EXPECT_EQ(generator.next(), first);
}

// Two threads drawing at once must between them take exactly the values one thread would have
// drawn: none lost to a torn update, none handed out twice.
TEST(Random48Test, ThreadsDrawingTogetherShareOneSequence) {
    constexpr std::size_t kDrawsPerThread = 50000;
    Random48 generator;
    generator.restart(99);
    std::vector<long> drawn[2];
    std::vector<std::thread> threads;
    for (std::vector<long>& values : drawn) {
        threads.emplace_back([&generator, &values] {
            for (std::size_t i = 0; i < kDrawsPerThread; ++i) {
                values.push_back(generator.next());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<long> all = drawn[0];
    all.insert(all.end(), drawn[1].begin(), drawn[1].end());
    std::vector<long> expected = librarySequence(99, 2 * kDrawsPerThread);
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

}  // namespace

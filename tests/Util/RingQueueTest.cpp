/*
 * Checks ring_queue with a short worked example at capacity 3 and with a long random run that
 * mirrors each operation on a std::deque. Both compare contents through contentOf, which reads the
 * ring by index, where index 0 is the oldest entry.
 */
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>

#include "Util/ring_queue.h"

namespace {

template <class Ring>
std::deque<int> contentOf(const Ring& ring) {
    std::deque<int> content;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        content.push_back(ring[i]);
    }
    return content;
}

TEST(RingQueue, AFullRingDropsItsOldestEntryForEachNewOne) {
    ring_queue<int, 3> ring;
    EXPECT_TRUE(ring.empty());
    for (int i = 1; i <= 5; ++i) {
        ring.push_back(i);
    }
    EXPECT_TRUE(ring.full());
    EXPECT_EQ(contentOf(ring), (std::deque<int>{3, 4, 5}));
    EXPECT_EQ(ring.front(), 3);
    ring.pop_front();
    ring.pop_front();
    // Two removals leave just 5, so this append fits and drops nothing.
    ring.push_back(6);
    EXPECT_EQ(contentOf(ring), (std::deque<int>{5, 6}));
}

// Random appends and removals across many wraps, checked after every step against a deque
// that drops its front when it would exceed the capacity.
TEST(RingQueue, RandomOperationsMatchABoundedDeque) {
    ring_queue<int, 5> ring;
    std::deque<int> reference;
    // The fixed seed gives the same steps on each run, so a failing step number can be reproduced.
    std::mt19937 random(7);
    for (int step = 0; step < 10000; ++step) {
        // Two draws in three append, so the ring tends to fill and overflow. An empty reference
        // forces an append, which keeps front and pop_front off an empty ring.
        if (random() % 3 != 0 || reference.empty()) {
            ring.push_back(step);
            reference.push_back(step);
            if (reference.size() > 5) {
                reference.pop_front();
            }
        } else {
            ASSERT_EQ(ring.front(), reference.front());
            ring.pop_front();
            reference.pop_front();
        }
        ASSERT_EQ(contentOf(ring), reference) << "step " << step;
        ASSERT_EQ(ring.full(), reference.size() == 5);
    }
}

}  // namespace

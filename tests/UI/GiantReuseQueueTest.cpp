#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "UI/GiantReuseQueue.h"

namespace {

constexpr std::optional<std::uint32_t> kNone = std::nullopt;

// One step on a queue of three: park or unpark an id, and what parking gives back.
struct Step {
    bool park;
    std::uint32_t id;
    std::optional<std::uint32_t> leaving;
};

TEST(GiantReuseQueueTest, ParkingBeyondTheCapacityGivesBackTheIdParkedLongestAgo) {
    struct Case {
        const char* label;
        std::vector<Step> steps;
        std::size_t parked;
    };
    const Case cases[] = {
        {"within the capacity", {{true, 1, kNone}, {true, 2, kNone}, {true, 3, kNone}}, 3},
        {"one beyond",
         {{true, 1, kNone}, {true, 2, kNone}, {true, 3, kNone}, {true, 4, 1u}, {true, 5, 2u}},
         3},
        {"an id unparked is not given back",
         {{true, 1, kNone},
          {false, 1, kNone},
          {true, 2, kNone},
          {true, 3, kNone},
          {true, 4, kNone}},
         3},
        {"an id parked again counts from its last parking",
         {{true, 1, kNone},
          {true, 2, kNone},
          {false, 1, kNone},
          {true, 1, kNone},
          {true, 3, kNone},
          {true, 4, 2u},
          {true, 5, 1u}},
         3},
        {"an id parked twice is parked once",
         {{true, 1, kNone}, {true, 1, kNone}, {true, 2, kNone}, {true, 3, kNone}, {true, 4, 1u}},
         3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        GiantReuseQueue queue(3);
        for (const Step& step : test.steps) {
            if (step.park) {
                EXPECT_EQ(queue.park(step.id), step.leaving) << step.id;
                EXPECT_TRUE(queue.parked(step.id));
            } else {
                queue.unpark(step.id);
                EXPECT_FALSE(queue.parked(step.id));
            }
            EXPECT_LE(queue.size(), 3u);
        }
        EXPECT_EQ(queue.size(), test.parked);
    }
}

TEST(GiantReuseQueueTest, TakingTheOldestGivesTheIdsStillParkedInParkingOrder) {
    struct Case {
        const char* label;
        std::vector<Step> steps;  // on a queue of three
        std::vector<std::uint32_t> taken;
    };
    const Case cases[] = {
        {"none parked", {}, {}},
        {"in parking order", {{true, 1, kNone}, {true, 2, kNone}}, {1, 2}},
        {"an id unparked is skipped", {{true, 1, kNone}, {true, 2, kNone}, {false, 1, kNone}}, {2}},
        {"an id parked again counts from its last parking",
         {{true, 1, kNone}, {true, 2, kNone}, {false, 1, kNone}, {true, 1, kNone}},
         {2, 1}},
        {"after the ring went round",
         {{true, 1, kNone}, {true, 2, kNone}, {true, 3, kNone}, {true, 4, 1u}, {true, 5, 2u}},
         {3, 4, 5}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        GiantReuseQueue queue(3);
        for (const Step& step : test.steps) {
            if (step.park) {
                EXPECT_EQ(queue.park(step.id), step.leaving) << step.id;
            } else {
                queue.unpark(step.id);
            }
        }
        std::vector<std::uint32_t> taken;
        while (const std::optional<std::uint32_t> id = queue.takeOldest()) {
            EXPECT_FALSE(queue.parked(*id));
            taken.push_back(*id);
        }
        EXPECT_EQ(taken, test.taken);
        EXPECT_EQ(queue.size(), 0u);
    }
}

// Taking and parking in turns, as churning ids do: what is given back stays in parking order.
TEST(GiantReuseQueueTest, ParkingAfterTakingStillGivesBackTheIdParkedLongestAgo) {
    GiantReuseQueue queue(3);
    queue.park(1);
    queue.park(2);
    queue.park(3);
    EXPECT_EQ(queue.takeOldest(), 1u);
    EXPECT_EQ(queue.park(4), kNone);
    EXPECT_EQ(queue.park(5), 2u);
    EXPECT_EQ(queue.takeOldest(), 3u);
    EXPECT_EQ(queue.takeOldest(), 4u);
    EXPECT_EQ(queue.park(6), kNone);
    EXPECT_EQ(queue.park(7), kNone);
    EXPECT_EQ(queue.park(8), 5u);
    EXPECT_EQ(queue.size(), 3u);
}

TEST(GiantReuseQueueTest, AQueueWithoutRoomGivesBackEveryIdAtOnce) {
    GiantReuseQueue queue(0);
    EXPECT_EQ(queue.park(9), 9u);
    EXPECT_FALSE(queue.parked(9));
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace

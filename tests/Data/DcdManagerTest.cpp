/*
 * Checks the event log at its limit and with two writers: a full log gives up its oldest entries,
 * and appends posted to a network thread and made by the test itself all arrive.
 */
#include <gtest/gtest.h>

#include "Data/DcdManager.h"
#include "support/FakeNetworkThread.h"

namespace {

TEST(DcdManager, KeepsTheNewestEventsOnceFullDroppingTheOldest) {
    DcdManager log;
    const std::uint64_t total = DcdManager::kCapacity + 10;
    for (std::uint64_t i = 0; i < total; ++i) {
        log.addDcdData(dcd{1000 + i, DcdWorldSyncReceived, i});
    }
    const std::vector<dcd> events = log.getDcdData();
    ASSERT_EQ(events.size(), 4096u);
    // Values 0 to 4105 go into room for 4096, so ten are dropped and the front is value 10, time
    // 1000 + 10.
    EXPECT_EQ(events.front().value, 10u);
    EXPECT_EQ(events.front().time, 1010u);
    EXPECT_EQ(events.back().value, total - 1);
    EXPECT_EQ(events.back().type, 2u);
}

TEST(DcdManager, BothThreadsAppendWithoutLosingEvents) {
    DcdManager log;
    constexpr std::uint64_t kEach = 1000;
    FakeNetworkThread network;
    network.post([&] {
        for (std::uint64_t i = 0; i < kEach; ++i) {
            log.addDcdData(dcd{i, DcdWorldSyncReceived, i});
        }
    });
    for (std::uint64_t i = 0; i < kEach; ++i) {
        log.addDcdData(dcd{i, DcdMoveSent, 0});
    }
    network.drain();
    std::uint64_t syncs = 0;
    std::uint64_t nextValue = 0;
    for (const dcd& event : log.getDcdData()) {
        if (event.type == DcdWorldSyncReceived) {
            // The threads may interleave, but syncs keep their own order.
            EXPECT_EQ(event.value, nextValue++);
            ++syncs;
        }
    }
    EXPECT_EQ(syncs, kEach);
    EXPECT_EQ(log.getDcdData().size(), 2 * kEach);
}

}  // namespace

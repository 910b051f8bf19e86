// The snapshot cache under long random sequences of syncs, ticks and trims, on one thread with
// its checker after every step, and with the network thread's writer racing the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "Data/CoordinateConverter.h"
#include "Data/FrameCacheManager.h"
#include "support/FrameCacheInspector.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/RandomWorld.h"

namespace {

const engine::Size kVisible{852, 640};

TEST(FrameCacheRandom, EveryStepKeepsTheQueueAndItsSnapshotsSound) {
    const LogCapture outOfOrderReports;
    RandomWorld::Shape shape;
    shape.hostile = true;
    for (const unsigned start : {1u, 2u}) {
        SCOPED_TRACE(start);
        RandomWorld world(start, shape);
        std::mt19937 random(start);
        CoordinateConverter geometry(kVisible);
        FrameCacheManager cache(kVisible, geometry);
        cache.setSelfId(RandomWorld::selfId);
        cache.setWorldSize({shape.size, shape.size});
        cache.onFrameData(world.first(), false);
        const float steps[] = {0.016f, 0.033f, 0.0f, 0.15f, -0.01f, 1.0f};
        for (int step = 0; step < 1500; ++step) {
            const unsigned action = random() % 20;
            if (action < 9) {
                cache.onFrameData(world.next(), action % 2 == 0);
            } else if (action < 17) {
                if (cache.getIntermediateFrame(steps[random() % 6])) {
                    const FrameCacheManager::Reader reader(cache);
                    geometry.onDataUpdated(reader.frame(), reader.worldSize());
                }
            } else if (action == 17) {
                cache.minimizeCache();
            } else if (action == 18) {
                random() % 2 ? cache.onAppEnterBackground() : cache.onAppEnterForeground();
            } else if (random() % 10 == 0) {
                cache.reset();
                cache.onFrameData(world.first(), false);
            }
            const std::string problem = FrameCacheInspector::verify(cache);
            ASSERT_EQ(problem, "") << "step " << step << ", action " << action;
        }
    }
}

// One cache builds in the snapshots it has retired; the other cannot, because the test holds
// them too. Both must build the same snapshots. (Their clocks share the process-wide rate, so
// their ticks differ, which only changes which snapshots retire when.)
TEST(FrameCacheRandom, SnapshotsBuiltInRetiredOnesMatchFreshOnes) {
    const LogCapture outOfOrderReports;
    const ManualClock clock(777);
    RandomWorld::Shape shape;
    shape.hostile = true;
    RandomWorld world(5, shape);
    CoordinateConverter geometry(kVisible);
    FrameCacheManager reusing(kVisible, geometry);
    FrameCacheManager fresh(kVisible, geometry);
    // Each held snapshot with a copy of it as it was when the cache let it go.
    std::vector<std::pair<std::shared_ptr<const client::data_frame>, client::data_frame>> pinned;
    std::mt19937 random(5);
    for (FrameCacheManager* cache : {&reusing, &fresh}) {
        cache->setSelfId(RandomWorld::selfId);
        cache->onAppEnterForeground();
    }
    const game::s2c_map_sync first = world.first();
    reusing.onFrameData(first, false);
    fresh.onFrameData(first, false);
    for (int step = 0; step < 600; ++step) {
        const game::s2c_map_sync sync = world.next();
        const float dt = random() % 4 == 0 ? 0.05f : 0.016f;
        for (FrameCacheManager* cache : {&reusing, &fresh}) {
            cache->onFrameData(sync, step % 5 == 0);
            cache->getIntermediateFrame(dt);
            if (step % 50 == 49) {
                cache->minimizeCache();
            }
        }
        for (auto& snapshot : FrameCacheInspector::retired(fresh)) {
            const client::data_frame copy = *snapshot;
            pinned.emplace_back(std::move(snapshot), copy);
        }
        ASSERT_EQ(FrameCacheInspector::difference(*FrameCacheInspector::newest(reusing),
                                                  *FrameCacheInspector::newest(fresh)),
                  "")
            << "step " << step;
    }
    EXPECT_GT(pinned.size(), 100u);
    for (const auto& [snapshot, copy] : pinned) {
        ASSERT_EQ(FrameCacheInspector::difference(*snapshot, copy), "")
            << "a held snapshot changed";
    }
}

// The network thread queues a sync every 20 ms and trims the queue as in a stopped game, while
// the main thread ticks, reads through the reader and takes the camera as fast as it can.
TEST(FrameCacheThreads, WriterAtFiftyHertzRacesTicksAndReaders) {
    const LogCapture quiet;
    RandomWorld::Shape shape;
    shape.snacks = 2000;
    shape.balls = 300;
    shape.viruses = 100;
    RandomWorld world(11, shape);
    CoordinateConverter geometry(kVisible);
    FrameCacheManager cache(kVisible, geometry);
    cache.setSelfId(RandomWorld::selfId);
    cache.onFrameData(world.first(), false);
    cache.onAppEnterForeground();

    std::atomic<bool> writing{true};
    std::thread network([&] {
        auto due = std::chrono::steady_clock::now();
        for (int sync = 0; sync < 40; ++sync) {
            due += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(due);
            cache.onFrameData(world.next(), sync % 3 == 0);
            if (sync % 10 == 9) {
                cache.minimizeCache();
            }
            cache.setWorldSize({shape.size, shape.size});
            cache.getLastFrameTime();
        }
        writing = false;
    });

    int frames = 0;
    std::size_t objectsSeen = 0;
    while (writing) {
        if (cache.getIntermediateFrame(0.016f)) {
            ++frames;
            const FrameCacheManager::Reader reader(cache);
            geometry.onDataUpdated(reader.frame(), reader.worldSize());
        }
        {
            const FrameCacheManager::Reader reader(cache);
            for (const auto& ball : reader.frame().other_balls) {
                objectsSeen += ball.first == ball.second.id ? 1 : 0;
            }
            objectsSeen += reader.frame().snacks.size() + (reader.worldSize().width > 0 ? 1 : 0);
        }
        cache.getBuffSize();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    network.join();
    EXPECT_GT(frames, 0);
    EXPECT_GT(objectsSeen, 0u);
    EXPECT_EQ(FrameCacheInspector::verify(cache), "");
}

}  // namespace

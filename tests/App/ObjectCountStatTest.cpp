/*
 * Checks the live counts of nodes and sprites, the tally of what the current frame holds, and the
 * text lines built from both. The counter tests call init on the shared ObjectCountStat first,
 * because they compare absolute numbers that earlier objects would shift. The world tests feed
 * hand-built map syncs into a FrameCacheManager and read it back through readWorldFigures. The
 * line tests hand made-up figures straight to formatStatistics, so they need neither a cache nor
 * the engine fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Data/CoordinateConverter.h"
#include "Data/FrameCacheManager.h"
#include "ObjectCountStat.h"
#include "engine/ReleasePool.h"
#include "engine/Sprite.h"
#include "support/EngineFixture.h"
#include "support/MapSyncBuilder.h"

namespace {

const engine::Size kVisible{852, 640};

using ObjectCountStatTest = EngineFixture;

TEST_F(ObjectCountStatTest, ASpriteMovesBothCountersAndAPlainNodeOnlyOne) {
    ISingleton<ObjectCountStat>::instance().init();
    engine::Sprite* sprite = engine::Sprite::create();
    EXPECT_EQ(getNodeCount(), 1);
    EXPECT_EQ(getSpriteCount(), 1);
    engine::Node* node = engine::Node::create();
    EXPECT_EQ(getNodeCount(), 2);
    EXPECT_EQ(getSpriteCount(), 1);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(node, nullptr);
    // Neither object was given a parent, so draining the pool drops the last reference and
    // destroys both; the counts fall only then.
    engine::ReleasePool::getInstance().drain();
    EXPECT_EQ(getNodeCount(), 0);
    EXPECT_EQ(getSpriteCount(), 0);
}

// A singleton that is an engine node can be made first on the network thread.
TEST_F(ObjectCountStatTest, NodesMadeOnTwoThreadsAtOnceAreAllCounted) {
    ISingleton<ObjectCountStat>::instance().init();
    constexpr int kPerThread = 20000;
    // Each round nets one, two up and one down, so a thread leaves 20000 behind and the two
    // together 40000. A lost update in either direction would show as a wrong total. The constant
    // is usable in the lambda without a capture.
    auto makeAndDropHalf = [] {
        for (int i = 0; i < kPerThread; ++i) {
            increaseNodeCount();
            increaseNodeCount();
            decreaseNodeCount();
        }
    };
    std::thread network(makeAndDropHalf);
    // This thread does the same work while the other one runs, so that the two overlap. The join
    // has to come before the count is read.
    makeAndDropHalf();
    network.join();
    EXPECT_EQ(getNodeCount(), 2 * kPerThread);
    // No real nodes stand behind the 40000 counts, so nothing would ever lower them; they are
    // cleared for the tests that follow.
    ISingleton<ObjectCountStat>::instance().init();
}

TEST(WorldFiguresTest, AreZeroBeforeTheFirstBattle) {
    const CoordinateConverter geometry(kVisible);
    const FrameCacheManager cache(kVisible, geometry);
    const WorldFigures figures = readWorldFigures(cache);
    // Counts cannot be negative, so a sum of 0 stands for six separate checks.
    EXPECT_EQ(figures.snacks + figures.viruses + figures.weights + figures.otherBalls +
                  figures.selfBalls + figures.buffered,
              0u);
    EXPECT_EQ(figures.selfPosition, engine::Vec2(0, 0));
}

TEST(WorldFiguresTest, CountEachKindOfTheCurrentFrame) {
    const CoordinateConverter geometry(kVisible);
    FrameCacheManager cache(kVisible, geometry);
    cache.setSelfId(7);
    cache.onAppEnterForeground();
    MapSyncBuilder first(1000);
    first.view(640, 480, 852, 640)
        .add(1, MapSyncBuilder::kSnack, 10, 10, 2)
        .add(2, MapSyncBuilder::kSnack, 20, 10, 2)
        .add(3, MapSyncBuilder::kSnack, 30, 10, 2)
        .add(4, MapSyncBuilder::kVirus, 40, 10, 20)
        .add(5, MapSyncBuilder::kWeight, 50, 10, 4)
        .add(6, MapSyncBuilder::kBall, 60, 10, 30, 8)
        .add(7, MapSyncBuilder::kBall, 70, 10, 30, 8)
        .add(8, MapSyncBuilder::kBall, 80, 10, 30, 7);
    cache.onFrameData(first, false);
    // Five later syncs, at 1100 to 1500, repeat the view and add no objects; they give the cache a
    // run of frames to work with.
    for (std::uint64_t time = 1100; time <= 1500; time += 100) {
        cache.onFrameData(MapSyncBuilder(time).view(640, 480, 852, 640), false);
    }
    int ticks = 0;
    // Stops at the first call that yields a frame. After 100 calls without one it gives up, so
    // that a cache that never yields fails the checks below instead of hanging the test.
    while (!cache.getIntermediateFrame(0.1f) && ++ticks < 100) {
    }

    const WorldFigures figures = readWorldFigures(cache);
    EXPECT_EQ(figures.snacks, 3u);
    EXPECT_EQ(figures.viruses, 1u);
    EXPECT_EQ(figures.weights, 1u);
    EXPECT_EQ(figures.otherBalls, 2u);
    EXPECT_EQ(figures.selfBalls, 1u);
    EXPECT_EQ(figures.buffered, static_cast<unsigned long>(cache.getBuffSize()));
    // The line above would also hold with both sides at 0, which this rules out.
    EXPECT_GT(figures.buffered, 0u);
    // The position is the one given to view, not that of a ball.
    EXPECT_EQ(figures.selfPosition, engine::Vec2(640, 480));
}

TEST(StatisticsLinesTest, ShowTheCountersTheServerAndTheWorld) {
    engine::Director::FrameStatistics frame;
    frame.framesPerSecond = 59.94f;
    frame.secondsPerFrame = 0.0166833f;
    WorldFigures world;
    world.snacks = 2000;
    world.weights = 12;
    world.viruses = 100;
    world.otherBalls = 296;
    world.selfBalls = 4;
    world.buffered = 3;
    // Chosen to tell cutting from rounding: the line shows -1234 and 5678, where rounding would
    // give -1235 and 5679.
    world.selfPosition = engine::Vec2(-1234.9f, 5678.99f);
    EXPECT_EQ(formatStatistics(frame, 321, 45, "10.1.2.3", world),
              (std::vector<std::string>{
                  "GL 0 / 0 node 321 sprite 45",
                  "59.9 / 0.017 [10.1.2.3] snack 2000 weight 12 virus 100 other 296 self 4 "
                  "buff 3 [-1234 : 5678]",
              }));
}

TEST(StatisticsLinesTest, ShowAPositionBeyondWholeUnitsWithinThem) {
    struct Case {
        float x, y;
        const char* shown;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // Converting a float to an integer is undefined for NaN and for values beyond the integer's
    // range, so these must be settled before the conversion. NaN and infinity show as 0, 3e9 stops
    // at the largest 32-bit value and -3e9 at the smallest, and -0.9 is cut to 0 without a minus
    // sign.
    const Case cases[] = {
        {std::nanf(""), -infinity, "[0 : 0]"},
        {3e9f, -3e9f, "[2147483647 : -2147483648]"},
        {-0.9f, 0.9f, "[0 : 0]"},
    };
    for (const Case& test : cases) {
        WorldFigures world;
        world.selfPosition = engine::Vec2(test.x, test.y);
        const std::string line = formatStatistics({}, 0, 0, "", world).at(1);
        // The server stands in brackets too, so the search runs from the end to find those of the
        // position.
        EXPECT_EQ(line.substr(line.rfind('[')), test.shown) << line;
        EXPECT_NE(line.find("[] snack"), std::string::npos) << "an empty server";
    }
}

}  // namespace

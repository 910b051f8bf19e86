/*
 * Feeds built syncs to a frame cache and checks what it queues and shows. onFrameData turns a sync
 * into a snapshot based on the newest one; the first becomes the previous snapshot and later ones
 * wait in a queue. getIntermediateFrame moves a playback clock by the frame's time and a rate,
 * blends the two snapshots around it and leaves the result for a Reader. The rate is shared by the
 * whole process and carries over between tests, so expectations are computed from the rate or time
 * read in the test, not from fixed values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Data/CoordinateConverter.h"
#include "Data/FrameCacheManager.h"
#include "engine/Clock.h"
#include "support/CameraFrame.h"
#include "support/EngineFixture.h"
#include "support/FrameCacheInspector.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/MapSyncBuilder.h"

namespace {

using Sync = MapSyncBuilder;

// A snapshot's scale is this size divided by the view's size, so a view of 426 by 320 gives 2 both
// ways.
const engine::Size kVisible{852, 640};
constexpr std::uint32_t kSelf = 7;
constexpr std::uint32_t kOther = 8;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The objects of a snapshot as "map id(x,y,r) ...; ", empty maps left out.
std::string describe(const client::data_frame& frame) {
    // Colours, owners and the view are not printed, so equal strings prove only the same ids,
    // positions and radii in the same maps.
    const std::pair<const char*, const client::data_frame::object_map*> maps[] = {
        {"snacks", &frame.snacks},     {"viruses", &frame.viruses}, {"weights", &frame.weights},
        {"other", &frame.other_balls}, {"self", &frame.self_balls},
    };
    std::ostringstream out;
    for (const auto& [name, map] : maps) {
        if (map->empty()) {
            continue;
        }
        out << name;
        for (const auto& entry : *map) {
            const game::map_object& o = entry.second;
            out << " " << o.id << "(" << o.x << "," << o.y << "," << o.r << ")";
        }
        out << "; ";
    }
    return out.str();
}

// Holds one cache without a self id, so balls of kOther land in other_balls. Tests that need own
// balls call setSelfId before the first sync.
class FrameCache : public ::testing::Test {
protected:
    // An empty string means the inspector found nothing to report. This covers the fixture's cache
    // only; a test with a cache of its own has to verify that one itself.
    void TearDown() override { EXPECT_EQ(FrameCacheInspector::verify(cache), ""); }

    // Returns a copy, so a test can keep a frame and compare it with the one after a later tick.
    client::data_frame current() const {
        const FrameCacheManager::Reader reader(cache);
        return reader.frame();
    }
    // Refers into a snapshot that the cache holds and may let go of later, so take it again after
    // a sync or a reset.
    const client::data_frame& newest() const { return *FrameCacheInspector::newest(cache); }
    std::vector<std::uint64_t> queued() const { return FrameCacheInspector::queuedTimes(cache); }
    // Syncs at the given times, each with a ball of the other player at x = time - 1000, so
    // that an interpolated x shows the clock.
    void syncsAt(std::initializer_list<std::uint64_t> times) {
        // Time 1020 puts the ball at x 20. Position and time grow at the same pace, so a blend at
        // 1007 has to give 7.
        for (const std::uint64_t time : times) {
            cache.onFrameData(
                Sync(time).add(1, Sync::kBall, static_cast<float>(time) - 1000, 0, 10, kOther),
                false);
        }
    }

    // Must stay above cache, whose constructor takes it: members are built in this order and
    // destroyed in reverse.
    CoordinateConverter geometry{kVisible};
    FrameCacheManager cache{kVisible, geometry};
};

TEST_F(FrameCache, FirstSyncGivesNoFrameTheSecondInterpolates) {
    EXPECT_FALSE(cache.getIntermediateFrame(0.016f));
    syncsAt({1000});
    // A blend needs a snapshot on each side of the clock. With only one, the call fails and the
    // current frame keeps its time of 0.
    EXPECT_FALSE(cache.getIntermediateFrame(0.016f));
    EXPECT_EQ(current().time, 0u);

    syncsAt({1020});
    ASSERT_TRUE(cache.getIntermediateFrame(0.016f));
    const client::data_frame frame = current();
    // The exact time depends on the rate that earlier tests left, so it is only bounded here, and
    // the ball is checked against whatever time came out.
    EXPECT_GT(frame.time, 1000u);
    EXPECT_LT(frame.time, 1020u);
    EXPECT_FLOAT_EQ(frame.other_balls.at(1).x, static_cast<float>(frame.time - 1000));
    // The size counts the queue without the previous snapshot: 1000 is the previous one, 1020
    // still waits.
    EXPECT_EQ(cache.getBuffSize(), 1);

    // After a reset the cache starts over, whatever the last game left.
    cache.reset();
    EXPECT_EQ(cache.getBuffSize(), 0);
    syncsAt({5000});
    EXPECT_FALSE(cache.getIntermediateFrame(0.016f));
    syncsAt({5020});
    EXPECT_TRUE(cache.getIntermediateFrame(0.016f));
    EXPECT_GE(current().time, 5000u);
}

// Each row starts a fresh cache with a snapshot at 1000 and the given ones queued after it;
// the rate eases from whatever the process-wide value was toward the row's ratio.
TEST_F(FrameCache, ClockRateFollowsTheLagBehindTheNewestSnapshot) {
    struct Case {
        const char* name;
        float dt;
        std::vector<std::uint64_t> queued;
        // The target before easing: 0.15 times the lag in ms, divided by the average frame in ms,
        // at most 5. A lag of 100 at 16.67 ms gives 0.9 and 600 at 50 ms gives 1.8; 1000 at 16 ms
        // would give 9.375, so it is cut to 5.
        float ratio;
        bool advances;  // false: the step is 0 ms
        // False when no snapshot is left ahead of the clock: an infinite step passes them all, and
        // one at 900 lies behind the start at 1000.
        bool interpolates;
    };
    const Case cases[] = {
        {"six frames behind at 60 fps", 1 / 60.0f, {1100}, 0.9f, true, true},
        {"five snapshots behind", 0.016f, {1020, 1040, 1060, 1080, 1100}, 0.9375f, true, true},
        {"far behind at 20 fps", 0.05f, {1020, 1600}, 1.8f, true, true},
        {"farther behind than five times real time", 0.016f, {1020, 2000}, 5, true, true},
        {"a long frame: no average yet, so full speed", 0.15f, {1200, 5000}, 5, true, true},
        {"a zero step averages 0: full speed, no NaN", 0, {1020}, 5, false, true},
        {"a NaN step", kNan, {1020}, 5, false, true},
        {"a negative step", -0.016f, {1020}, 5, false, true},
        {"an infinite step passes every snapshot", kInfinity, {1020, 1040}, 5, true, false},
        {"no lag: an older snapshot queued", 0.016f, {900}, 0, true, false},
    };
    // The last row queues 900 after 1000, which is reported as out of order; that report is
    // expected and not checked here.
    const LogCapture outOfOrderReport;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoordinateConverter identity(kVisible);
        FrameCacheManager fresh(kVisible, identity);
        fresh.onAppEnterForeground();
        fresh.onFrameData(Sync(1000).add(1, Sync::kBall, 0, 0, 10, kOther), false);
        for (const std::uint64_t time : c.queued) {
            fresh.onFrameData(
                Sync(time).add(1, Sync::kBall, static_cast<float>(time) - 1000, 0, 10, kOther),
                false);
        }
        // The rate belongs to the class, not to this cache, so it carries over from row to row and
        // has to be read before the tick. One tick covers 30 per cent of the way to the target:
        // from 1 toward 5 it becomes 2.2.
        const double before = FrameCacheManager::getPlaybackSpeed();
        const bool interpolated = fresh.getIntermediateFrame(c.dt);
        const float speed = FrameCacheManager::getPlaybackSpeed();
        EXPECT_FLOAT_EQ(speed, static_cast<float>(before + (c.ratio - before) * 0.3));
        EXPECT_EQ(interpolated, c.interpolates);
        const FrameCacheManager::Reader reader(fresh);
        if (!c.interpolates) {
            // Without a blend nothing has been published yet, so the frame still has its initial
            // time.
            EXPECT_EQ(reader.frame().time, 0u);
            continue;
        }
        // The clock moves by whole milliseconds, the fraction cut off: a rate of 0.97 over 16 ms
        // is 15.52, so 15. Rows that must not advance skip the conversion, because turning NaN or
        // a product of -1 or less into an unsigned integer is undefined. The infinite step has
        // already left the loop above.
        const std::uint64_t advance =
            c.advances ? static_cast<std::uint64_t>(static_cast<float>(speed * (c.dt * 1000.0)))
                       : 0;
        EXPECT_EQ(reader.frame().time, 1000 + advance);
        EXPECT_FLOAT_EQ(reader.frame().other_balls.at(1).x, static_cast<float>(advance));
    }
}

TEST_F(FrameCache, LongFrameAdvancesTheClockButStaysOutOfTheAverage) {
    cache.onAppEnterForeground();
    syncsAt({1000, 2000, 3000});
    // At a rate of 5 these 150 ms move the clock by 750, so it stays short of 2000 and there is
    // still a pair to blend.
    ASSERT_TRUE(cache.getIntermediateFrame(0.15f));
    const std::uint64_t afterLong = current().time;
    // Were the long frame averaged, the average would be 83 ms, not 16.
    const double before = FrameCacheManager::getPlaybackSpeed();
    ASSERT_TRUE(cache.getIntermediateFrame(0.016f));
    // With a lag of at least 1250 ms, an average of 16 ms gives 11.7 or more, cut to 5. An average
    // of 83 ms could reach only 0.15 * 2000 / 83, about 3.6, so the two cases cannot be confused.
    const double ratio = std::fmin(0.15 * (3000 - afterLong) / 16.0, 5.0);
    EXPECT_FLOAT_EQ(FrameCacheManager::getPlaybackSpeed(), before + (ratio - before) * 0.3);
}

TEST_F(FrameCache, DrainedClockFreezesTheFrameUntilTheNextSync) {
    syncsAt({1000, 1020});
    ASSERT_TRUE(cache.getIntermediateFrame(0.001f));
    const client::data_frame shown = current();

    // Ten seconds pass both snapshots. The queue is used up and 1020 becomes the previous one, but
    // the shown frame and its time stay, and the next tick goes on from a time before 1020.
    EXPECT_FALSE(cache.getIntermediateFrame(10.0f));
    EXPECT_EQ(describe(current()), describe(shown));
    EXPECT_EQ(current().time, shown.time);
    EXPECT_EQ(FrameCacheInspector::prev(cache)->time, 1020u);
    EXPECT_EQ(FrameCacheInspector::next(cache), nullptr);

    // While the clock is still before the previous snapshot, the frame is that snapshot.
    syncsAt({1040});
    ASSERT_TRUE(cache.getIntermediateFrame(0.001f));
    EXPECT_LT(current().time, 1020u);
    // The snapshot at 1020 has its ball at 20. Running the line from 1020 to 1040 backwards to the
    // clock would give less, so the position is held and not extrapolated.
    EXPECT_EQ(current().other_balls.at(1).x, 20);
}

TEST_F(FrameCache, DeltasApplyToACopyOfTheNewestSnapshot) {
    struct Case {
        const char* name;
        Sync first;
        Sync delta;
        std::string objects;
    };
    // The first sync meets an empty cache and the delta a copy of its result. An update finds
    // viruses before snacks, so an id in both changes only as a virus. An added object goes by its
    // kind and leaves other maps alone, while a removal clears the id from all of them. A kind of
    // 9 is filed like a ball.
    const Case cases[] = {
        {"an update with radius 0 keeps the radius", Sync(1).add(1, Sync::kBall, 0, 0, 10, kOther),
         Sync(2).update(1, 5, 6), "other 1(5,6,10); "},
        {"an update with a radius resizes", Sync(1).add(1, Sync::kBall, 0, 0, 10, kOther),
         Sync(2).update(1, 5, 6, 12), "other 1(5,6,12); "},
        {"an added id replaces the object of that map", Sync(1).add(1, Sync::kVirus, 0, 0, 10),
         Sync(2).add(1, Sync::kVirus, 3, 4, 20), "viruses 1(3,4,20); "},
        {"a changed type leaves the old map's copy", Sync(1).add(1, Sync::kSnack, 0, 0, 10),
         Sync(2).add(1, Sync::kVirus, 3, 4, 20), "snacks 1(0,0,10); viruses 1(3,4,20); "},
        {"an update changes only the first map that holds the id",
         Sync(1).add(1, Sync::kSnack, 0, 0, 10).add(1, Sync::kVirus, 3, 4, 20),
         Sync(2).update(1, 9, 9), "snacks 1(0,0,10); viruses 1(9,9,20); "},
        {"a removal empties every map",
         Sync(1)
             .add(1, Sync::kSnack, 0, 0, 10)
             .add(1, Sync::kWeight, 1, 1, 2)
             .add(1, Sync::kBall, 3, 4, 20, kSelf),
         Sync(2).remove(1), ""},
        {"adds, then updates, then removals", Sync(1),
         Sync(2)
             .add(1, Sync::kSnack, 0, 0, 10)
             .update(1, 5, 5)
             .remove(1)
             .add(2, Sync::kSnack, 0, 0, 10)
             .update(2, 5, 5),
         "snacks 2(5,5,10); "},
        {"unknown ids change nothing", Sync(1).add(1, Sync::kWeight, 1, 1, 2),
         Sync(2).update(9, 5, 5).remove(8), "weights 1(1,1,2); "},
        {"each kind to its map; balls by owner", Sync(1),
         Sync(2)
             .add(1, Sync::kSnack, 1, 1, 1)
             .add(2, Sync::kVirus, 2, 2, 2)
             .add(3, Sync::kWeight, 3, 3, 3)
             .add(4, Sync::kBall, 4, 4, 4, kOther)
             .add(5, 9, 5, 5, 5, kOther)
             .add(6, Sync::kBall, 6, 6, 6, kSelf),
         "snacks 1(1,1,1); viruses 2(2,2,2); weights 3(3,3,3); other 4(4,4,4) 5(5,5,5); "
         "self 6(6,6,6); "},
        {"an added object with a number that is not finite is not stored", Sync(1),
         Sync(2)
             .add(1, Sync::kSnack, kNan, 1, 1)
             .add(2, Sync::kBall, 1, kInfinity, 1)
             .add(3, Sync::kVirus, 1, 1, -kInfinity)
             .add(4, Sync::kSnack, 4, 4, 4),
         "snacks 4(4,4,4); "},
        {"an update with a number that is not finite keeps the old values",
         Sync(1).add(1, Sync::kBall, 1, 1, 10, kOther),
         Sync(2).update(1, kNan, 5, 12).update(1, 5, kInfinity).update(1, 5, 5, kNan),
         "other 1(1,1,10); "},
    };
    for (const Case& c : cases) {
        FrameCacheManager fresh(kVisible, geometry);
        // Has to come before the syncs, since the owner of an added ball is compared with this id
        // to choose between the self and the other map.
        fresh.setSelfId(kSelf);
        fresh.onFrameData(c.first, false);
        fresh.onFrameData(c.delta, false);
        // Looks at the newest snapshot and not at the current frame, because no tick has run and
        // nothing has been published.
        EXPECT_EQ(describe(*FrameCacheInspector::newest(fresh)), c.objects) << c.name;
        EXPECT_EQ(FrameCacheInspector::verify(fresh), "") << c.name;
    }
}

TEST_F(FrameCache, BallsAndWeightsGetPaletteColoursPelletsAndVirusesKeepTheirs) {
    // Sent for five of the objects. Snacks and viruses keep it, while weights and balls get
    // kPaletteEntry5 in its place. The sixth, a red ball, shows that the conversion leaves some
    // colours as they are.
    constexpr std::uint32_t kNotPalette = 5;
    constexpr std::uint32_t kPaletteEntry5 = 0x7FFFD4FFu;
    cache.setSelfId(kSelf);
    cache.onFrameData(Sync(1)
                          .add(1, Sync::kSnack, 0, 0, 1, 0, kNotPalette)
                          .add(2, Sync::kVirus, 0, 0, 1, 0, kNotPalette)
                          .add(3, Sync::kWeight, 0, 0, 1, kOther, kNotPalette)
                          .add(4, Sync::kBall, 0, 0, 1, kOther, kNotPalette)
                          .add(5, Sync::kBall, 0, 0, 1, kSelf, kNotPalette)
                          .add(6, Sync::kBall, 0, 0, 1, kSelf, Sync::kRed),
                      false);
    const client::data_frame& frame = newest();
    EXPECT_EQ(frame.snacks.at(1).color, kNotPalette);
    EXPECT_EQ(frame.viruses.at(2).color, kNotPalette);
    EXPECT_EQ(frame.weights.at(3).color, kPaletteEntry5);
    EXPECT_EQ(frame.other_balls.at(4).color, kPaletteEntry5);
    EXPECT_EQ(frame.self_balls.at(5).color, kPaletteEntry5);
    EXPECT_EQ(frame.self_balls.at(6).color, Sync::kRed);
    EXPECT_EQ(frame.self_balls.at(6).player_id, kSelf);
}

TEST_F(FrameCache, SnapshotTakesViewWeightTimesAndTeammatesFromItsSync) {
    // Fixes the local clock, which gives the receive time. The snapshot's own time of 1000 comes
    // from the sync, and the two must not be mixed up.
    const ManualClock clock(1234567);
    cache.onFrameData(Sync(1000).view(10, 20, 426, 320).mapScale(1.5f).weight(35).teammates(2),
                      false);
    const client::data_frame& frame = newest();
    EXPECT_EQ(frame.sight_center_x, 10);
    EXPECT_EQ(frame.sight_center_y, 20);
    EXPECT_EQ(frame.sight_w, 426);
    EXPECT_EQ(frame.sight_h, 320);
    EXPECT_EQ(frame.scale_x, 2);
    EXPECT_EQ(frame.scale_y, 2);
    EXPECT_EQ(frame.map_scale, 1.5f);
    EXPECT_EQ(frame.weight, 35);
    EXPECT_EQ(frame.time, 1000u);
    EXPECT_EQ(frame.receive_time, 1234567u);
    EXPECT_EQ(frame.teammates.size(), 2u);
    EXPECT_EQ(cache.getLastFrameTime(), 1000u);

    // None of these carries over to the next snapshot.
    cache.onFrameData(Sync(1020), false);
    // Weight and teammates start afresh in each snapshot, unlike the map objects and the chart,
    // which are copied from the one before.
    EXPECT_EQ(newest().weight, 0);
    EXPECT_TRUE(newest().teammates.empty());
    EXPECT_EQ(newest().scale_x, 1);
}

TEST_F(FrameCache, ViewThatIsEmptyOrNotFiniteKeepsThePreviousView) {
    struct Case {
        const char* name;
        float x, y, w, h;
    };
    // A view is taken whole or not at all, so one bad number also discards the good ones. In the
    // last row the width is positive and finite, but 852 / 1e-38 is about 8.5e40, beyond the
    // largest float of about 3.4e38, so the quotient has to be checked as well.
    const Case cases[] = {
        {"zero width", 1, 2, 0, 640},
        {"zero height", 1, 2, 852, 0},
        {"negative width", 1, 2, -852, 640},
        {"NaN width", 1, 2, kNan, 640},
        {"infinite height", 1, 2, 852, kInfinity},
        {"NaN centre", kNan, 2, 852, 640},
        {"infinite centre", 1, -kInfinity, 852, 640},
        {"so small the scale is infinite", 1, 2, 1e-38f, 640},
    };
    for (const Case& c : cases) {
        FrameCacheManager fresh(kVisible, geometry);
        fresh.onFrameData(Sync(1).view(100, 200, 426, 320).mapScale(2), false);
        fresh.onFrameData(Sync(2).view(c.x, c.y, c.w, c.h).mapScale(3), false);
        const client::data_frame& frame = *FrameCacheInspector::newest(fresh);
        EXPECT_EQ(frame.sight_center_x, 100) << c.name;
        EXPECT_EQ(frame.sight_center_y, 200) << c.name;
        EXPECT_EQ(frame.sight_w, 426) << c.name;
        EXPECT_EQ(frame.sight_h, 320) << c.name;
        EXPECT_EQ(frame.scale_x, 2) << c.name;
        EXPECT_EQ(frame.scale_y, 2) << c.name;
        // The map scale is not part of the view and is taken from the sync even when the view is
        // refused.
        EXPECT_EQ(frame.map_scale, 3) << c.name;
    }
    // With nothing before it, a bad view leaves the snapshot's view empty, not poisoned.
    cache.onFrameData(Sync(1).view(1, 2, 0, kNan), false);
    // Had the view been used, the width of 0 would have made this scale infinite and the height
    // would be NaN.
    EXPECT_EQ(newest().scale_x, 0);
    EXPECT_EQ(newest().sight_h, 0);
}

TEST_F(FrameCache, ChartKeepsWhatASyncLeavesOutAndCountsTheTeam) {
    cache.onFrameData(Sync(1).rank(11, 1).rank(12, 2).rank(kSelf, 3).selfRank(kSelf, 3), false);
    // An empty list keeps the chart, an own entry of place 0 keeps the own entry.
    cache.onFrameData(Sync(2).selfRank(99, 0), false);
    EXPECT_EQ(newest().ranks.size(), 3u);
    EXPECT_EQ(newest().self_rank.id, kSelf);
    EXPECT_EQ(newest().self_rank.rank, 3u);

    // A new list replaces the chart; a later row of the same place wins.
    cache.onFrameData(Sync(3).rank(21, 1).rank(22, 2).rank(23, 2), false);
    // The chart is keyed by place, so three rows with two places leave two entries, and id 23
    // overwrites id 22.
    ASSERT_EQ(newest().ranks.size(), 2u);
    EXPECT_EQ(newest().ranks.at(2).id, 23u);

    // In a team game the own entries count the teammates and the player.
    cache.onFrameData(Sync(4).rank(kSelf, 1, 1).rank(30, 2, 1).selfRank(kSelf, 1, 1).teammates(3),
                      true);
    // Three teammates and the player make 4, both in the own entry and in the chart row with the
    // player's id. The other team's row keeps the 1 it was sent with.
    EXPECT_EQ(newest().self_rank.count, 4u);
    EXPECT_EQ(newest().ranks.at(1).count, 4u);
    EXPECT_EQ(newest().ranks.at(2).count, 1u);
    // Not in a team: counts as sent.
    cache.onFrameData(Sync(5).rank(kSelf, 1, 1).selfRank(kSelf, 1, 1).teammates(3), false);
    EXPECT_EQ(newest().self_rank.count, 1u);
    EXPECT_EQ(newest().ranks.at(1).count, 1u);
}

TEST_F(FrameCache, OutOfOrderSyncIsReportedAndQueuedWithItsOwnTime) {
    LogCapture log;
    syncsAt({2000, 1000});
    const std::vector<std::string> lines = log.texts();
    // One report writes two lines, the message and then the place in the code.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Assert failed: map sync time error !");
    EXPECT_NE(lines[1].find("FrameCacheManager.cpp function:takeTime line:"), std::string::npos)
        << lines[1];
    // 2000 came first and is the previous snapshot, so only 1000 is queued, with its time
    // unchanged.
    EXPECT_EQ(queued(), std::vector<std::uint64_t>({1000}));
    EXPECT_EQ(cache.getLastFrameTime(), 1000u);
    // An equal time is no error. The comparison is with the last sync, now 1000, and not with the
    // highest time seen, or this one would be reported too.
    syncsAt({1000});
    EXPECT_EQ(log.texts().size(), 2u);
}

TEST_F(FrameCache, QueueHoldsTenUntilTheFirstForegroundThenTwenty) {
    // This one becomes the previous snapshot and takes no place in the queue, so the ten after it
    // just fill it.
    syncsAt({1000});
    for (std::uint64_t time = 1001; time <= 1010; ++time) {
        syncsAt({time});
    }
    EXPECT_EQ(queued().size(), 10u);
    syncsAt({1011});
    EXPECT_EQ(queued().size(), 10u);
    EXPECT_EQ(queued().front(), 1002u);
    EXPECT_EQ(FrameCacheInspector::prev(cache)->time, 1001u);
    // 1001 was pushed out of the full queue to become the previous snapshot, and next names it as
    // well, so for now both ends of the pair are the same object.
    EXPECT_EQ(FrameCacheInspector::next(cache), FrameCacheInspector::prev(cache));

    // The return trims to four, then twenty fit.
    cache.onAppEnterForeground();
    EXPECT_EQ(queued(), std::vector<std::uint64_t>({1008, 1009, 1010, 1011}));
    for (std::uint64_t time = 1012; time <= 1027; ++time) {
        syncsAt({time});
    }
    // Four were kept and 1012 to 1027 add sixteen. The next sync then pushes out 1008.
    EXPECT_EQ(queued().size(), 20u);
    syncsAt({1028});
    EXPECT_EQ(queued().size(), 20u);
    EXPECT_EQ(FrameCacheInspector::prev(cache)->time, 1008u);

    // Back in the background, one snapshot leaves per sync.
    cache.onAppEnterBackground();
    syncsAt({1029});
    // Going to the background does not bring back the limit of ten: 1029 comes in, 1009 goes out
    // and the count stays at twenty.
    EXPECT_EQ(queued().size(), 20u);
    EXPECT_EQ(FrameCacheInspector::prev(cache)->time, 1009u);
}

TEST_F(FrameCache, MinimizeKeepsFourQueuedAndShowsTheFifthNewest) {
    syncsAt({1000, 1100, 1200, 1300, 1400, 1500});
    cache.minimizeCache();
    EXPECT_EQ(queued().size(), 5u);  // five or fewer: nothing moves
    EXPECT_EQ(current().time, 0u);

    // The sixth queued snapshot crosses the threshold. 1300 to 1600 stay queued, 1200 becomes the
    // previous one and is shown at once, without a tick.
    syncsAt({1600});
    cache.minimizeCache();
    EXPECT_EQ(queued(), std::vector<std::uint64_t>({1300, 1400, 1500, 1600}));
    EXPECT_EQ(FrameCacheInspector::prev(cache)->time, 1200u);
    EXPECT_EQ(FrameCacheInspector::next(cache)->time, 1300u);
    EXPECT_EQ(current().time, 1200u);
    EXPECT_EQ(current().other_balls.at(1).x, 200);
}

// The sync is built outside the lock; a reset that the main thread makes meanwhile (here from
// inside the build, through the clock it reads) must not let the old game into the new one.
TEST_F(FrameCache, SyncBuiltAcrossAResetStartsFromNothing) {
    syncsAt({1000, 1020});
    bool reset = false;
    // The source captures locals by reference, so the old one has to be put back before this test
    // returns. The flag keeps the reset to one, however often the clock is read.
    engine::Clock::Source previous = engine::Clock::setSource([&] {
        if (!reset) {
            reset = true;
            cache.reset();
        }
        return 5u;
    });
    cache.onFrameData(Sync(2000).add(9, Sync::kSnack, 1, 2, 3), false);
    engine::Clock::setSource(std::move(previous));
    // Without this the clock might not have been read during the build, and the checks below would
    // prove nothing about a reset in the middle of it.
    ASSERT_TRUE(reset);
    EXPECT_TRUE(queued().empty());
    // The sync counts as the first of a new game: it is the previous snapshot, the queue is empty,
    // and ball 1 of the old game is absent.
    EXPECT_EQ(describe(*FrameCacheInspector::prev(cache)), "snacks 9(1,2,3); ");
    EXPECT_EQ(FrameCacheInspector::prev(cache)->receive_time, 5u);
}

// Freeing a world of snapshots is left to the network thread's next sync, which also builds in
// one of them.
TEST_F(FrameCache, SnapshotsLetGoOnTheMainThreadWaitForTheNextSync) {
    syncsAt({1000, 1100, 1200, 1300, 1400, 1500, 1600});
    cache.minimizeCache();
    // Weak pointers watch the snapshots without keeping them alive; shared ones would prevent the
    // very release that is tested.
    std::vector<std::weak_ptr<const client::data_frame>> letGo;
    for (const auto& snapshot : FrameCacheInspector::retired(cache)) {
        letGo.push_back(snapshot);
    }
    ASSERT_EQ(letGo.size(), 2u);  // the trimmed one and the previous one
    EXPECT_FALSE(letGo[0].expired());
    EXPECT_FALSE(letGo[1].expired());

    syncsAt({1700});
    EXPECT_TRUE(FrameCacheInspector::retired(cache).empty());
    // Either of the two may be the one reused. One must be gone, and the other, still the same
    // object, must now hold the snapshot for 1700.
    const auto reused = letGo[0].expired() ? letGo[1].lock() : letGo[0].lock();
    EXPECT_TRUE(letGo[0].expired() || letGo[1].expired());
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->time, 1700u);
    EXPECT_EQ(reused->other_balls.at(1).x, 700);
}

TEST_F(FrameCache, InterpolationMovesBallsButNotPellets) {
    cache.setSelfId(kSelf);
    cache.onFrameData(Sync(1000)
                          .view(100, 100, 852, 640)
                          .mapScale(1)
                          .add(1, Sync::kSnack, 10, 10, 5)
                          .add(2, Sync::kBall, 0, 0, 10, kSelf)
                          .add(3, Sync::kVirus, 50, 50, 30)
                          .add(4, Sync::kWeight, 0, 0, 4, kOther),
                      false);
    cache.onFrameData(Sync(1100)
                          .view(200, 300, 426, 320)
                          .mapScale(3)
                          .update(1, 90, 90)
                          .add(5, Sync::kSnack, 1, 1, 5)
                          .update(2, 100, 200, 30)
                          .add(6, Sync::kBall, 70, 80, 20, kOther)
                          .remove(3),
                      false);
    // A 16 ms tick moves the clock by at most 80 ms at a rate of 5, so it stays between the two
    // snapshots.
    ASSERT_TRUE(cache.getIntermediateFrame(0.016f));
    const client::data_frame frame = current();
    const double t = (frame.time - 1000) / 100.0;
    ASSERT_GT(t, 0);
    ASSERT_LT(t, 1);
    // Works in double and narrows once at the end, because the checks below compare exactly and
    // rounding in between could change the last bit. At t = 0.25 the radius from 10 to 30 is 15.
    const auto blend = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
    // Pellets change only when the clock passes a snapshot.
    ASSERT_EQ(frame.snacks.size(), 1u);
    // The later snapshot has this pellet at 90 and one more with id 5; neither shows yet.
    EXPECT_EQ(frame.snacks.at(1).x, 10);
    EXPECT_EQ(frame.self_balls.at(2).x, blend(0, 100));
    EXPECT_EQ(frame.self_balls.at(2).y, blend(0, 200));
    EXPECT_EQ(frame.self_balls.at(2).r, blend(10, 30));
    EXPECT_EQ(frame.weights.at(4).x, 0);  // unchanged in the delta
    // Only in the later snapshot: shown there at once. Only in the earlier: stays.
    EXPECT_EQ(frame.other_balls.at(6).x, 70);
    EXPECT_EQ(frame.viruses.at(3).x, 50);
    // The view blends; the scales stay the earlier snapshot's.
    EXPECT_EQ(frame.sight_center_x, blend(100, 200));
    EXPECT_EQ(frame.sight_center_y, blend(100, 300));
    EXPECT_EQ(frame.sight_w, blend(852, 426));
    EXPECT_EQ(frame.map_scale, blend(1, 3));
    // The later view is half as wide and has a scale of 2, which must not show before the clock
    // gets there.
    EXPECT_EQ(frame.scale_x, 1);

    // Past the later snapshot, its pellets show.
    cache.onFrameData(Sync(100000), false);
    // The limit on ticks makes a clock that stands still fail the test instead of hanging it.
    for (int tick = 0; tick < 100 && current().time < 1100; ++tick) {
        ASSERT_TRUE(cache.getIntermediateFrame(0.016f));
    }
    ASSERT_GE(current().time, 1100u);
    EXPECT_EQ(current().snacks.size(), 2u);
    EXPECT_EQ(current().snacks.at(1).x, 90);
}

TEST_F(FrameCache, InterpolationCrossesTheWorldsEdgeTheShortWay) {
    // The last drawn camera sits at the right edge of a 1000-wide world.
    geometry.onDataUpdated(cameraFrame({990, 500}, 1, kVisible), {1000, 1000});

    cache.onFrameData(Sync(1000).view(995, 500, 852, 640).add(1, Sync::kBall, 995, 500, 10, kOther),
                      false);
    cache.onFrameData(Sync(1100).view(5, 500, 852, 640).update(1, 5, 500), false);
    ASSERT_TRUE(cache.getIntermediateFrame(0.016f));
    const client::data_frame frame = current();
    const double t = (frame.time - 1000) / 100.0;
    // From 995 to 5 the short way is 10 to the right, not 990 to the left. The result is not
    // wrapped back into the world: at t = 0.75 it is 1002.5.
    const float across = static_cast<float>(995 + 10 * t);
    EXPECT_EQ(frame.other_balls.at(1).x, across);
    EXPECT_EQ(frame.sight_center_x, across);
    EXPECT_EQ(frame.other_balls.at(1).y, 500);
}

TEST_F(FrameCache, ResetForgetsTheGameButNotTheRateOrTheLastTime) {
    cache.setWorldSize({6000, 4000});
    {
        // The inner block ends this reader before the calls below change the cache.
        const FrameCacheManager::Reader reader(cache);
        EXPECT_EQ(reader.worldSize(), engine::Size(6000, 4000));
    }
    syncsAt({1000, 1020, 1040});
    ASSERT_TRUE(cache.getIntermediateFrame(0.016f));
    const float rate = FrameCacheManager::getPlaybackSpeed();
    const std::string objects = describe(current());

    cache.reset();
    EXPECT_EQ(FrameCacheManager::getPlaybackSpeed(), rate);
    // This is the time of the last sync received, not of the playback clock, which is still short
    // of it.
    EXPECT_EQ(cache.getLastFrameTime(), 1040u);
    EXPECT_EQ(FrameCacheInspector::prev(cache), nullptr);
    EXPECT_TRUE(queued().empty());
    const FrameCacheManager::Reader reader(cache);
    EXPECT_EQ(reader.worldSize(), engine::Size(0, 0));
    // A time of 0 marks the frame as belonging to no game, although its objects are still there to
    // be drawn.
    EXPECT_EQ(reader.frame().time, 0u);
    EXPECT_EQ(describe(reader.frame()), objects);  // until the next interpolation
}

TEST_F(FrameCache, GeometryTakesTheCameraOfTheCurrentFrame) {
    cache.setWorldSize({1000, 1000});
    // Both snapshots have the same view, so the camera is known exactly wherever the clock stops
    // between them.
    cache.onFrameData(Sync(1000).view(950, 500, 852, 640), false);
    cache.onFrameData(Sync(1100).view(950, 500, 852, 640), false);
    ASSERT_TRUE(cache.getIntermediateFrame(0.016f));
    {
        const FrameCacheManager::Reader reader(cache);
        geometry.onDataUpdated(reader.frame(), reader.worldSize());
    }
    // In a world 1000 wide, x 20 is 930 from the camera at 950, but its copy at 1020 is only 70
    // away. The camera's own position lands in the middle of the screen, 852 / 2 and 640 / 2.
    EXPECT_EQ(geometry.fixPhysical({20, 500}), engine::Vec2(1020, 500));
    EXPECT_EQ(geometry.physical2pixel({950, 500}, true), engine::Vec2(426, 320));
}

class FrameCacheWithEngine : public EngineFixture {};

// The cache is built here without a size, so the scales have to follow the visible size the engine
// reports.
TEST_F(FrameCacheWithEngine, ScalesComeFromTheEnginesVisibleSize) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // With a width of 0 the expected scale would be 0, which a snapshot that took no view has too,
    // and the check would pass for the wrong reason.
    ASSERT_GT(visible.width, 0);
    FrameCacheManager cache;
    cache.onFrameData(Sync(1).view(0, 0, 100, 200), false);
    EXPECT_EQ(FrameCacheInspector::newest(cache)->scale_x, visible.width / 100);
    EXPECT_EQ(FrameCacheInspector::newest(cache)->scale_y, visible.height / 200);
}

}  // namespace

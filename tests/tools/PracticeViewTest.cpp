// One client's view of the practice world: what a sync adds, updates and removes, the restart
// after a new game, the weight and sight of the dead, the chart and the size of the sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tools/practice/PracticeView.h"
#include "tools/practice/PracticeWorld.h"

namespace {

using Kind = PracticeWorld::Kind;
using Ids = std::vector<std::uint32_t>;

// Leaves the size at its default and takes out what the world would place by itself, so a sync can
// hold only what a test has put there.
PracticeWorld::Settings bare() {
    PracticeWorld::Settings settings;
    settings.pellets = 0;
    settings.viruses = 0;
    settings.bots = 0;
    return settings;
}

// Keeps the order of the sync, so a test that cares about the order can compare directly and the
// others go through sorted.
Ids added(const game::s2c_map_sync& sync) {
    Ids ids;
    for (const game::map_object& object : sync.add) {
        ids.push_back(object.id);
    }
    return ids;
}

Ids updated(const game::s2c_map_sync& sync) {
    Ids ids;
    for (const game::map_object_update& update : sync.update) {
        ids.push_back(update.id);
    }
    return ids;
}

// Works on its own copy, so the caller's list keeps its order.
Ids sorted(Ids ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A player at (1000, 1000) of a 4000 x 4000 world with a pellet and a virus in sight and a
// pellet far away.
class PlayerInSight : public ::testing::Test {
protected:
    // The far pellet is 2000 away on both axes. In a wrapping world 4000 wide that is the greatest
    // distance there is, so it is not near by way of an edge either.
    PlayerInSight() {
        player_ = world_.addPlayer("p", game::player_skin{});
        ball_ = world_.putIn(player_, 1000, 1000);
        near_ = world_.addFood(Kind::Pellet, 1200, 1000);
        virus_ = world_.addFood(Kind::Virus, 900, 1150);
        far_ = world_.addFood(Kind::Pellet, 3000, 3000);
    }

    PracticeWorld world_{bare()};
    // The view remembers between calls what the client has been told, so each test needs a fresh
    // one and the order of its syncs matters.
    PracticeView view_;
    std::uint32_t player_ = 0;
    std::uint32_t ball_ = 0;
    std::uint32_t near_ = 0;
    std::uint32_t virus_ = 0;
    std::uint32_t far_ = 0;
};

TEST_F(PlayerInSight, TheFirstSyncAddsWhatIsInSightAndLaterOnesOnlyWhatChanged) {
    const game::s2c_map_sync first = view_.sync(world_, player_, 50);
    // Compared unsorted: the objects are expected in the order they were placed, with the player's
    // ball first, which the use of front() below relies on.
    EXPECT_EQ(added(first), (Ids{ball_, near_, virus_}));
    EXPECT_TRUE(first.update.empty());
    EXPECT_TRUE(first.remove.empty());
    EXPECT_EQ(first.time, 50u);
    EXPECT_FLOAT_EQ(first.weight, PracticeWorld::kStartMass);
    EXPECT_FLOAT_EQ(first.sight_center_x, 1000);
    EXPECT_FLOAT_EQ(first.sight_center_y, 1000);
    const game::map_object& own = first.add.front();
    EXPECT_EQ(own.player_id, player_);
    EXPECT_EQ(own.type, 1u);
    EXPECT_FLOAT_EQ(own.r, 20);

    // No step has run since the first sync, so there is nothing to report, although the time has
    // moved on.
    const game::s2c_map_sync still = view_.sync(world_, player_, 100);
    EXPECT_TRUE(still.add.empty());
    EXPECT_TRUE(still.update.empty());
    EXPECT_TRUE(still.remove.empty());

    world_.move(player_, 0, 1);
    // The step carries the ball along; angle 0 points towards larger x. The pellet and the virus
    // stay where they are, so the ball alone is updated.
    world_.step(0.05f);
    const game::s2c_map_sync moved = view_.sync(world_, player_, 150);
    EXPECT_TRUE(moved.add.empty());
    EXPECT_EQ(updated(moved), Ids{ball_});
    EXPECT_GT(moved.update.front().x, 1000);
    EXPECT_TRUE(moved.remove.empty());
}

TEST_F(PlayerInSight, WhatLeavesTheSightOrTheWorldIsRemoved) {
    view_.sync(world_, player_, 50);
    // Putting a living player in again replaces its balls by a new one with a new id. The old
    // ball_ must therefore be removed as well as the eaten pellet.
    world_.putIn(player_, 1200, 1000);  // a new ball over the near pellet, which it eats
    // Long enough for the eating to be settled, yet so short that hardly anything moves.
    world_.step(0.001f);
    const game::s2c_map_sync eaten = view_.sync(world_, player_, 100);
    EXPECT_NE(std::find(eaten.remove.begin(), eaten.remove.end(), near_), eaten.remove.end());
    EXPECT_NE(std::find(eaten.remove.begin(), eaten.remove.end(), ball_), eaten.remove.end());

    // The new ball lies 10 from the far pellet and would eat it in a step. None is run, so both
    // are there to be added.
    const std::uint32_t away = world_.putIn(player_, 3000, 2990);
    const game::s2c_map_sync moved = view_.sync(world_, player_, 150);
    // The virus still exists in the world; it is removed because the sight has moved away from it.
    EXPECT_NE(std::find(moved.remove.begin(), moved.remove.end(), virus_), moved.remove.end());
    EXPECT_EQ(sorted(added(moved)), (Ids{far_, away}));
}

TEST_F(PlayerInSight, ARestartAddsAllInSightAgainAndRemovesTheRest) {
    view_.sync(world_, player_, 50);
    const std::uint32_t away = world_.putIn(player_, 3000, 2990);
    // A restart tells the client everything in sight again, but still has to remove what the
    // client knows from before and can no longer see.
    const game::s2c_map_sync restart = view_.restart(world_, player_, 100);
    EXPECT_EQ(sorted(added(restart)), (Ids{far_, away}));
    EXPECT_EQ(sorted(restart.remove), (Ids{ball_, near_, virus_}));

    // The second restart adds the same two objects again although the client has them. They are in
    // sight, so they must not be listed as removed too.
    const game::s2c_map_sync again = view_.restart(world_, player_, 150);
    EXPECT_EQ(sorted(added(again)), (Ids{far_, away}));
    EXPECT_TRUE(again.remove.empty());
}

TEST_F(PlayerInSight, ADeadPlayerWeighsNothingAndKeepsItsLastSight) {
    view_.sync(world_, player_, 50);
    const std::uint32_t hunter = world_.addPlayer("hunter", game::player_skin{});
    // A ball of 200 lies 10 away from the player's ball, near enough to cover its centre and heavy
    // enough to eat it.
    world_.putIn(hunter, 1010, 1000, 200);
    world_.step(0.001f);
    // The checks below mean nothing if the player survived, so the test stops here in that case.
    ASSERT_FALSE(world_.alive(player_));

    const game::s2c_map_sync dead = view_.sync(world_, player_, 100);
    EXPECT_EQ(dead.weight, 0.0f);
    // The sight stays at the player's last place, 1000, and does not go over to the hunter at
    // 1010.
    EXPECT_FLOAT_EQ(dead.sight_center_x, 1000);
    EXPECT_FLOAT_EQ(dead.sight_center_y, 1000);
    // Rank 0 stands for having no place. The chart that comes with the sync lists the hunter
    // alone.
    EXPECT_EQ(dead.self_rank.rank, 0u);
    EXPECT_NE(std::find(dead.remove.begin(), dead.remove.end(), ball_), dead.remove.end());
    EXPECT_EQ(dead.rank.size(), 1u);
}

TEST(PracticeView, ASightFullOfObjectsIsAddedOverSeveralSyncs) {
    PracticeWorld world(bare());
    const std::uint32_t player = world.addPlayer("p", game::player_skin{});
    world.putIn(player, 1000, 1000);
    // With the player's own ball there are kMaxAdds + 501 objects in sight, so one sync cannot
    // hold them all.
    const std::size_t pellets = PracticeView::kMaxAdds + 500;
    for (std::size_t i = 0; i < pellets; ++i) {
        // Rows of 50 pellets, 8 apart, with 6 between the rows. The whole division i / 50 gives
        // the row: pellet 51 is the second one of the second row, at (808, 906). The block
        // surrounds the player, who eats none of it because the world is never stepped.
        world.addFood(Kind::Pellet, 800.0f + static_cast<float>(i % 50) * 8,
                      900.0f + static_cast<float>(i / 50) * 6);
    }
    PracticeView view;
    struct Step {
        bool restart;
        std::size_t adds;
    };
    // The first sync fills up, the second brings the remaining 501 and the third has nothing to
    // add. A restart forgets what was sent, so the same two amounts follow again.
    const Step steps[] = {{false, PracticeView::kMaxAdds},
                          {false, pellets + 1 - PracticeView::kMaxAdds},
                          {false, 0},
                          {true, PracticeView::kMaxAdds},
                          {false, pellets + 1 - PracticeView::kMaxAdds}};
    std::uint64_t time = 0;
    for (const Step& step : steps) {
        time += 50;
        const game::s2c_map_sync sync =
            step.restart ? view.restart(world, player, time) : view.sync(world, player, time);
        EXPECT_EQ(sync.add.size(), step.adds) << time;
        // Objects that wait for a later sync are in sight all the same and must not be reported as
        // removed, not even by the restart.
        EXPECT_TRUE(sync.remove.empty()) << time;
    }
}

TEST(PracticeView, TheChartListsTheTenLargestLivingPlayersAndTheSyncTheOwnPlace) {
    PracticeWorld world(bare());
    std::vector<std::uint32_t> players;
    for (int i = 0; i < 12; ++i) {
        players.push_back(world.addPlayer("p", game::player_skin{}));
        // Masses rise from 30 to 41 in the order the players are added, so the last one added is
        // the largest. They stand 300 apart, and no step is run that could change the masses.
        world.putIn(players.back(), 300.0f * i + 100, 100, 30.0f + i);
    }
    // A player that was never put in has no ball and must take no place.
    world.addPlayer("without a ball", game::player_skin{});

    const std::vector<game::rank_item> chart = PracticeView::chart(world);
    ASSERT_EQ(chart.size(), PracticeView::kChartLength);
    for (std::uint32_t place = 1; place <= chart.size(); ++place) {
        EXPECT_EQ(chart[place - 1].rank, place);
        // Place 1 is players[11] with mass 41 and place 10 is players[2] with mass 32; the two
        // smallest are left out.
        EXPECT_EQ(chart[place - 1].id, players[12 - place]);
    }
    PracticeView view;
    // The smallest ball is 12th, beyond the end of the chart, so the own place has to be counted
    // over all the living and not looked up in the chart.
    EXPECT_EQ(view.sync(world, players.front(), 50).self_rank.rank, 12u);
    EXPECT_EQ(view.sync(world, players.front(), 100).rank.size(), PracticeView::kChartLength);
}

TEST(PracticeView, TheSightGrowsWithTheMassAndHasTheScreensShape) {
    PracticeWorld world(bare());
    const std::uint32_t player = world.addPlayer("p", game::player_skin{});
    PracticeView view;
    // The screen is twice as wide as high, hence the factor 2 between the expected width and
    // height.
    view.setScreen(1000, 500);
    struct Case {
        float mass;
        float height;
    };
    // The heights fit half the base times one plus the root of mass over start mass: at 16 times
    // the start mass the root is 4, and (1 + 4) / 2 gives 2.5.
    const Case cases[] = {
        {PracticeWorld::kStartMass, PracticeView::kBaseSightHeight},
        {4 * PracticeWorld::kStartMass, 1.5f * PracticeView::kBaseSightHeight},
        {16 * PracticeWorld::kStartMass, 2.5f * PracticeView::kBaseSightHeight},
    };
    for (const Case& c : cases) {
        // Replaces the ball of the case before. The sight must fit the new mass in the very next
        // sync, with no gradual change.
        world.putIn(player, 2000, 2000, c.mass);
        const game::s2c_map_sync sync = view.sync(world, player, 50);
        EXPECT_FLOAT_EQ(sync.sight_h, c.height) << c.mass;
        EXPECT_FLOAT_EQ(sync.sight_w, 2 * c.height) << c.mass;
    }
}

}  // namespace

// The practice world's rules on small arranged worlds: eating, bursting on viruses, split, eject,
// merging, death and rebirth, bots, the end of a game, the standings, the wrapping edges, and
// runs decided by their start value alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "tools/practice/PracticeWorld.h"

namespace {

using Kind = PracticeWorld::Kind;
using Action = PracticeWorld::Action;

// Seconds of game time in one step.
constexpr float kStep = 0.05f;

// A world of 1000 x 1000 with nothing in it.
PracticeWorld::Settings bare() {
    PracticeWorld::Settings settings;
    settings.width = 1000;
    settings.height = 1000;
    settings.pellets = 0;
    settings.viruses = 0;
    settings.bots = 0;
    return settings;
}

// Runs whole steps of kStep, so a length between two steps goes to the nearest: 1 second is 20
// steps and 0.2 seconds is 4.
void run(PracticeWorld& world, float seconds) {
    // The sum of many 0.05s is not exact. Stopping half a step early keeps a sum that falls just
    // short of `seconds` from adding one step too many.
    for (float done = 0; done < seconds - kStep / 2; done += kStep) {
        world.step(kStep);
    }
}

std::size_t ballCount(const PracticeWorld& world, std::uint32_t player) {
    return world.ballsOf(player).size();
}

std::string describe(const PracticeWorld& world) {
    std::string text;
    char line[160];
    for (const auto& entry : world.objects()) {
        const PracticeWorld::Object& o = entry.second;
        // %a writes each float exactly, in hexadecimal, so two texts are equal only if the numbers
        // are; rounded decimals could hide a small difference. snprintf keeps within the buffer.
        std::snprintf(line, sizeof line, "%u k%u o%u %a %a %a\n", o.id,
                      static_cast<unsigned>(o.kind), o.owner, o.x, o.y, o.mass);
        text += line;
    }
    return text;
}

class ArrangedWorld : public ::testing::Test {
protected:
    // The new player has no ball yet and is not alive until a test puts it in.
    std::uint32_t player(const char* name) { return world_.addPlayer(name, game::player_skin{}); }

    PracticeWorld world_{bare()};
};

TEST_F(ArrangedWorld, ABallEatsWhatItIsClearlyLargerThanAndCoversTheCentreOf) {
    struct Case {
        const char* what;
        float eaterMass;
        Kind food;
        float foodMass;  // of a ball
        float eaterX;
        float foodX;
        bool eaten;
    };
    // The cases lie close to both limits. A ball of mass 25 has a radius of about 20, so a pellet
    // 19 away is eaten and one 21 away is not. Prey of mass 100 needs an eater of 125, and 124 is
    // too little. Across the edge, 995 and 5 are 10 apart, not 990.
    const Case cases[] = {
        {"a pellet inside the radius", 25, Kind::Pellet, 0, 500, 519, true},
        {"a pellet beyond the radius", 25, Kind::Pellet, 0, 500, 521, false},
        {"a ball of 1.25 times less", 125, Kind::Ball, 100, 500, 510, true},
        {"a ball not quite 1.25 times less", 124, Kind::Ball, 100, 500, 510, false},
        {"a ball of the same mass", 100, Kind::Ball, 100, 500, 501, false},
        {"a smaller ball whose centre lies outside", 125, Kind::Ball, 100, 500, 545, false},
        {"a virus, by a large enough ball", 125, Kind::Virus, 0, 500, 500, true},
        {"a virus, by a ball too small", 100, Kind::Virus, 0, 500, 500, false},
        {"a pellet across the edge", 25, Kind::Pellet, 0, 995, 5, true},
    };
    for (const Case& c : cases) {
        // A world of its own for each case, so that nothing left from one can be eaten in the
        // next.
        PracticeWorld world(bare());
        const std::uint32_t eater = world.addPlayer("eater", game::player_skin{});
        world.putIn(eater, c.eaterX, 500, c.eaterMass);
        std::uint32_t food = 0;
        float foodMass = 0;
        if (c.food == Kind::Ball) {
            const std::uint32_t other = world.addPlayer("food", game::player_skin{});
            food = world.putIn(other, c.foodX, 500, c.foodMass);
            foodMass = c.foodMass;
        } else {
            food = world.addFood(c.food, c.foodX, 500);
            // The table gives a mass for balls only; that of a pellet or virus is asked of the
            // world. It must be read before the step, since at() throws once the food is gone.
            foodMass = world.objects().at(food).mass;
        }
        world.step(0.001f);
        EXPECT_EQ(world.objects().count(food) == 0, c.eaten) << c.what;
        // massOf adds up all balls of the player. The sum therefore also holds for the eaten
        // virus, where the eater may be in pieces by now.
        EXPECT_FLOAT_EQ(world.massOf(eater), c.eaterMass + (c.eaten ? foodMass : 0)) << c.what;
    }
}

// Each virus is laid under a ball of the given mass; the burst makes as many pieces as fit
// under the limit of sixteen balls.
TEST_F(ArrangedWorld, AVirusBurstsTheBallThatEatsItIntoAsManyPiecesAsThereIsRoomFor) {
    const std::uint32_t p = player("p");
    world_.putIn(p, 200, 200, 1000);
    struct Case {
        float under;
        std::size_t balls;
        std::vector<Action> actions;
    };
    // The virus weighs 100, so the ball of 1000 grows to 1100 and bursts into 8 pieces of 137.5.
    const float piece = 1100.0f / 8;
    // Each case goes on from the one before. The second bursts one of the 8 pieces into 8, and 7 +
    // 8 makes 15. That leaves room for one more ball, so the third bursts a piece in two. An
    // action names the player, the type and here the pieces of this burst, not the player's balls
    // in all.
    const Case cases[] = {
        {1000, 8, {{p, 4, 8}}},
        {piece, 15, {{p, 4, 8}}},
        {piece, 16, {{p, 4, 2}}},
        {piece, 16, {}},  // no room: the virus is eaten whole
    };
    float mass = 1000;
    for (const Case& c : cases) {
        const PracticeWorld::Object* under = nullptr;
        for (const PracticeWorld::Object* ball : world_.ballsOf(p)) {
            // Several pieces can have the same mass and any of them will do; the last match is
            // kept.
            under = std::fabs(ball->mass - c.under) < 0.01f ? ball : under;
        }
        // Stops before a null pointer is used, should no ball have the expected mass.
        ASSERT_NE(under, nullptr) << c.balls;
        world_.addFood(Kind::Virus, under->x, under->y);
        world_.step(0.001f);
        // A burst loses no mass, so the player's total grows by one whole virus each time, also in
        // the case without a burst.
        mass += PracticeWorld::kVirusMass;
        EXPECT_EQ(ballCount(world_, p), c.balls);
        EXPECT_NEAR(world_.massOf(p), mass, 0.01f);
        EXPECT_EQ(world_.takeActions(), c.actions) << c.balls;
    }
}

TEST_F(ArrangedWorld, EatingAPlayersLastBallKillsIt) {
    const std::uint32_t hunter = player("hunter");
    const std::uint32_t prey = player("prey");
    const std::uint32_t split = player("split");
    world_.putIn(split, 100, 100, 100);
    world_.split(split, 0);
    // Gives the launched half time to get clear of the other one, so that the hunter lands on a
    // single ball.
    run(world_, 1);
    // Refers to an object inside the world, so it may be used only until the step below, in which
    // that ball is eaten.
    const PracticeWorld::Object& half = *world_.ballsOf(split).back();
    // The half weighs 50 and takes an eater of at least 62.5, so 70 is enough.
    world_.putIn(hunter, half.x, half.y, 70);
    world_.step(0.001f);
    EXPECT_EQ(ballCount(world_, split), 1u);
    // One ball of the player is left, so this was no kill, though it does count in `eaten` below.
    EXPECT_EQ(world_.player(hunter)->kills, 0u);

    world_.putIn(prey, 500, 500, 100);
    world_.putIn(hunter, 510, 500, 200);
    world_.step(0.001f);
    EXPECT_FALSE(world_.alive(prey));
    EXPECT_EQ(world_.massOf(prey), 0.0f);
    EXPECT_EQ(world_.player(hunter)->kills, 1u);
    EXPECT_EQ(world_.player(hunter)->eaten, 2u);
    // Actions pile up until they are taken, so the split from the start comes first. Type 5 names
    // the eater and the owner of the eaten ball, and it is reported whether or not that ball was
    // the last.
    EXPECT_EQ(world_.takeActions(),
              (std::vector<Action>{{split, 2, 2}, {hunter, 5, split}, {hunter, 5, prey}}));
}

TEST_F(ArrangedWorld, ASplitHalvesTheBallAndLaunchesTheHalfAlongTheStick) {
    const std::uint32_t p = player("p");
    world_.putIn(p, 300, 500, 100);
    world_.split(p, 0);
    // The second ball exists as soon as split returns, before any step.
    ASSERT_EQ(ballCount(world_, p), 2u);
    EXPECT_EQ(world_.takeActions(), (std::vector<Action>{{p, 2, 2}}));
    run(world_, 1);
    const std::vector<const PracticeWorld::Object*> balls = world_.ballsOf(p);
    ASSERT_EQ(balls.size(), 2u);
    EXPECT_FLOAT_EQ(balls[0]->mass, 50);
    EXPECT_FLOAT_EQ(balls[1]->mass, 50);
    // Balls of one player that have parted do not overlap: their centres are at least both radii
    // apart. The start at x 300 keeps them away from the edge, so the plain difference is the
    // distance.
    EXPECT_GE(balls[1]->x - balls[0]->x, balls[0]->radius() + balls[1]->radius() - 0.01f);
    EXPECT_NEAR(balls[1]->y, balls[0]->y, 0.01f);
}

TEST_F(ArrangedWorld, ASplitNeedsTwiceTheStartMassAndStopsAtSixteenBalls) {
    const std::uint32_t small = player("small");
    // One less than the least mass that can be split.
    world_.putIn(small, 100, 100, 2 * PracticeWorld::kStartMass - 1);
    world_.split(small, 0);
    EXPECT_EQ(ballCount(world_, small), 1u);
    EXPECT_TRUE(world_.takeActions().empty());

    const std::uint32_t big = player("big");
    // Enough for the count to be the only limit: after four rounds there are 16 balls, each still
    // of twice the start mass, and the fifth round must stop at the number of balls alone.
    world_.putIn(big, 500, 500, 16 * 2 * PracticeWorld::kStartMass);
    const std::size_t expected[] = {2, 4, 8, 16, 16};
    for (const std::size_t count : expected) {
        world_.split(big, 1.0f);
        EXPECT_EQ(ballCount(world_, big), count);
    }
    // For a split the last number is the balls the player then has. The fifth split and the one by
    // the small ball changed nothing, so neither is reported.
    EXPECT_EQ(world_.takeActions(),
              (std::vector<Action>{{big, 2, 2}, {big, 2, 4}, {big, 2, 8}, {big, 2, 16}}));
}

TEST_F(ArrangedWorld, AnEjectTakesMassFromEveryBallThatCanSpareIt) {
    const std::uint32_t p = player("p");
    world_.putIn(p, 500, 500, 100);
    // A quarter turn points towards larger y, so the piece must keep the ball's x.
    world_.eject(p, 3.14159265f / 2);
    EXPECT_FLOAT_EQ(world_.massOf(p), 96);
    const PracticeWorld::Object* piece = nullptr;
    for (const auto& entry : world_.objects()) {
        piece = entry.second.kind == Kind::Ejected ? &entry.second : piece;
    }
    ASSERT_NE(piece, nullptr);
    // The piece remembers who ejected it, but its mass no longer counts in that player's massOf,
    // which is 96 above.
    EXPECT_EQ(piece->owner, p);
    EXPECT_FLOAT_EQ(piece->mass, PracticeWorld::kEjectMass);
    EXPECT_NEAR(piece->x, 500, 0.01f);
    // The piece starts just touching the ball, whose radius is taken after it has given up the
    // mass.
    EXPECT_NEAR(piece->y, 500 + world_.ballsOf(p)[0]->radius() + piece->radius(), 0.01f);
    EXPECT_EQ(world_.takeActions(), (std::vector<Action>{{p, 3, 1}}));

    const std::uint32_t thin = player("thin");
    // Half a unit short: ejecting would leave the ball below the start mass, so nothing is taken
    // and no action is reported.
    world_.putIn(thin, 100, 100, PracticeWorld::kStartMass + PracticeWorld::kEjectMass - 0.5f);
    world_.eject(thin, 0);
    EXPECT_FLOAT_EQ(world_.massOf(thin), 28.5f);
    EXPECT_TRUE(world_.takeActions().empty());
}

TEST_F(ArrangedWorld, PartedBallsStayApartForTheirTimeAndThenMerge) {
    const std::uint32_t p = player("p");
    world_.putIn(p, 500, 500, 100);
    world_.split(p, 0);
    // Ends half a second before the balls may merge.
    run(world_, PracticeWorld::kPartSeconds - 0.5f);
    EXPECT_EQ(ballCount(world_, p), 2u);
    // Passes that time by 3.5 seconds, which leaves the balls time to come together.
    run(world_, 4);
    ASSERT_EQ(ballCount(world_, p), 1u);
    EXPECT_FLOAT_EQ(world_.massOf(p), 100);
}

TEST_F(ArrangedWorld, PuttingInAgainGivesOneFreshBallToTheDeadAndTheLivingAlike) {
    const std::uint32_t hunter = player("hunter");
    const std::uint32_t p = player("p");
    world_.putIn(hunter, 500, 500, 200);
    world_.putIn(p, 500, 500, 100);
    world_.step(0.001f);
    ASSERT_FALSE(world_.alive(p));

    // Without a place and mass the world chooses the place and gives the start mass.
    world_.putIn(p);
    EXPECT_TRUE(world_.alive(p));
    EXPECT_FLOAT_EQ(world_.massOf(p), PracticeWorld::kStartMass);

    world_.putIn(hunter, 100, 100, 400);
    // The living hunter has two balls now, so the count below shows that all of them are replaced
    // and not just one.
    world_.split(hunter, 0);
    world_.putIn(hunter);
    EXPECT_EQ(ballCount(world_, hunter), 1u);
    EXPECT_FLOAT_EQ(world_.massOf(hunter), PracticeWorld::kStartMass);
}

TEST(PracticeWorld, BotsWanderAndComeBackAfterTheirWait) {
    PracticeWorld::Settings settings = bare();
    settings.bots = 1;
    PracticeWorld world(settings);
    // With one bot in the settings and nobody added yet, the first player is that bot.
    const std::uint32_t bot = world.players().begin()->first;
    ASSERT_TRUE(world.player(bot)->bot);
    // centreOf may be dereferenced only while the player has a ball, so both readings are taken
    // before the bot is eaten.
    const PracticeWorld::Point start = *world.centreOf(bot);
    run(world, 1);
    const PracticeWorld::Point later = *world.centreOf(bot);
    EXPECT_GT(std::hypot(later.x - start.x, later.y - start.y), 10);

    const std::uint32_t hunter = world.addPlayer("hunter", game::player_skin{});
    world.putIn(hunter, later.x, later.y, 1000);
    world.step(kStep);
    ASSERT_FALSE(world.alive(bot));
    // Otherwise the heavy hunter would still be there and could eat the bot again when it returns.
    world.removePlayer(hunter);
    // Two steps before the wait is over and then, with four more, two steps after it. The margin
    // keeps rounding in the summed time from deciding the test.
    run(world, PracticeWorld::kBotReturnSeconds - 2 * kStep);
    EXPECT_FALSE(world.alive(bot));
    run(world, 4 * kStep);
    EXPECT_TRUE(world.alive(bot));
}

TEST(PracticeWorld, TheGameIsOverAfterItsLength) {
    PracticeWorld::Settings settings = bare();
    settings.gameSeconds = 1;
    PracticeWorld world(settings);
    // 19 steps make 0.95 of the 1 second, which leaves exactly one step to go.
    for (int i = 0; i < 19; ++i) {
        world.step(kStep);
    }
    EXPECT_FALSE(world.over());
    EXPECT_NEAR(world.timeLeft(), kStep, 1e-4);
    world.step(kStep);
    EXPECT_TRUE(world.over());
    // Compared exactly: the time left ends at zero and shows no rounding remainder, neither above
    // nor below.
    EXPECT_EQ(world.timeLeft(), 0.0f);
}

TEST_F(ArrangedWorld, StandingsGoByMassThenIdAndExperienceRewardsPlaceAndKills) {
    const std::uint32_t a = player("a");
    const std::uint32_t b = player("b");
    const std::uint32_t dead = player("dead");
    const std::uint32_t d = player("d");
    world_.putIn(a, 100, 100, 50);
    world_.putIn(b, 500, 500, 200);
    world_.putIn(dead, 505, 500, 100);
    world_.putIn(d, 800, 800, 50);
    world_.step(0.001f);  // b eats the one called dead

    // a and d both have mass 50, so the lower id goes first. The eaten player has no mass and
    // comes last.
    EXPECT_EQ(world_.standings(), (std::vector<std::uint32_t>{b, a, d, dead}));
    // Ten points for each place counted from the bottom and twenty for each kill: b is first of
    // four with one kill, 40 + 20 = 60.
    EXPECT_EQ(world_.experienceOf(b), 4 * 10 + 20);
    EXPECT_EQ(world_.experienceOf(a), 3 * 10);
    EXPECT_EQ(world_.experienceOf(d), 2 * 10);
    EXPECT_EQ(world_.experienceOf(dead), 1 * 10);
}

TEST_F(ArrangedWorld, ABallMovingOffAnEdgeComesBackOnTheOtherSide) {
    const std::uint32_t p = player("p");
    world_.putIn(p, 990, 20, PracticeWorld::kStartMass);
    world_.move(p, 0, 1);
    run(world_, 0.2f);
    const PracticeWorld::Object& ball = *world_.ballsOf(p).front();
    // With the stick fully out a ball covers 500 a second divided by the fourth root of its mass,
    // so heavier balls are slower. At mass 16 the root is 2, which makes 250 a second or 50 in 0.2
    // seconds.
    const float travelled = 0.2f * 500 / std::pow(PracticeWorld::kStartMass, 0.25f);
    EXPECT_NEAR(ball.x, 990 + travelled - 1000, 0.5f);
    EXPECT_NEAR(ball.y, 20, 0.01f);
    // A quarter turn the other way leads towards smaller y, so this run crosses the edge at 0 and
    // the one above the edge at 1000.
    world_.move(p, -3.14159265f / 2, 1);
    run(world_, 0.2f);
    EXPECT_NEAR(world_.ballsOf(p).front()->y, 20 - travelled + 1000, 0.5f);
}

TEST_F(ArrangedWorld, InputsThatAreNotFiniteChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::uint32_t p = player("p");
    world_.putIn(p, 500, 500, 100);
    // The ball is given a course first, so that a step wrongly carried out would move it and show
    // in the text.
    world_.move(p, 0.5f, 0.5f);
    world_.step(kStep);
    const std::string before = describe(world_);
    world_.step(nan);
    // Finite, but a step backwards in time is ignored as well.
    world_.step(-1);
    world_.step(infinity);
    world_.split(p, nan);
    world_.eject(p, infinity);
    EXPECT_EQ(describe(world_), before);
    EXPECT_TRUE(world_.takeActions().empty());

    // One bad value spoils the whole call: the good speed 1 here and the good angle 0 in the next
    // line must not be taken over either.
    world_.move(p, nan, 1);
    world_.move(p, 0, infinity);
    EXPECT_EQ(world_.player(p)->angle, 0.5f);
    EXPECT_EQ(world_.player(p)->speed, 0.5f);
}

// The calls a person might make, from the step number alone.
void play(PracticeWorld& world, std::uint32_t person, int step) {
    if (step % 10 == 0) {
        // Hundredths of a radian, from 0 up to less than a full turn, so the course keeps changing
        // over the run.
        world.move(person, static_cast<float>(step % 628) / 100, 1);
    }
    if (step % 97 == 0) {
        world.split(person, static_cast<float>(step % 7));
    }
    if (step % 61 == 0) {
        world.eject(person, static_cast<float>(step % 5));
    }
    // Only the dead are put in again; for the living it would replace all their balls with one of
    // the start mass.
    if (step % 150 == 0 && !world.alive(person)) {
        world.putIn(person);
    }
    world.step(kStep);
}

TEST(PracticeWorld, ARunIsDecidedByItsStartValue) {
    const auto runWith = [](std::uint32_t startValue) {
        // The default settings and not bare(), so that what the world places and moves by itself
        // is part of the comparison.
        PracticeWorld::Settings settings;
        settings.startValue = startValue;
        PracticeWorld world(settings);
        const std::uint32_t person = world.addPlayer("person", game::player_skin{});
        world.putIn(person);
        std::string trace;
        // 600 steps of 0.05 are 30 seconds of play.
        for (int step = 0; step < 600; ++step) {
            play(world, person, step);
            // Taken after every step, so the trace also tells apart runs that reach the same end
            // in different ways.
            for (const Action& action : world.takeActions()) {
                trace += std::to_string(action.player) + "/" + std::to_string(action.type) + " ";
            }
        }
        return trace + "\n" + describe(world);
    };
    const std::string first = runWith(7);
    EXPECT_EQ(runWith(7), first);
    // Without this the equality above would prove little, as it would also hold if the start value
    // had no effect.
    EXPECT_NE(runWith(8), first);
}

}  // namespace

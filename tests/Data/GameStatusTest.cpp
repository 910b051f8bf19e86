/*
 * Drives GameStatus through its count-downs, game phases, rebirth cooldown and flags. The
 * count-downs share one shape: a call starts them, a step in float seconds returns the
 * milliseconds left, and a query tells whether they are running. That lets tables of member
 * pointers put each of them through the same loop. The last test starts a count-down on one thread
 * while another polls its query, with an atomic round number making the two take turns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "Data/GameStatus.h"

namespace {

// One of the three count-downs: how it starts, how it steps and what shows it running.
struct CountDown {
    const char* name;
    void (GameStatus::*start)();
    int (GameStatus::*count)(float);
    bool (GameStatus::*running)() const;
};

const CountDown kReconnect{"reconnect", &GameStatus::wait4reconnect, &GameStatus::count4reconnect,
                           &GameStatus::waiting4reconnect};
const CountDown kRebirth{"rebirth", &GameStatus::wait4rebirth, &GameStatus::count4rebirth,
                         &GameStatus::waiting4rebirth};
// This count-down has no wait call of its own: the server's new-game event starts it, and its last
// step moves the status into battle.
const CountDown kPreparation{"preparation", &GameStatus::onServerNewGame,
                             &GameStatus::prepareBattle, &GameStatus::inBattlePreparing};

// Steps are numbered from 1, so 0 cannot be mistaken for a real ending step.
constexpr int kNever = 0;
// Well above 313, the longest finite case. It is also enough to show that fractions are dropped:
// 2000 steps of 0.4 ms add up to 800 ms, which would end the 200 ms preparation if they were
// accumulated.
constexpr int kStepLimit = 2000;

// The step (from 1) at which the count-down ended, or kNever; checks that it ran until then,
// returned positive values that never grew, and returned 0 at its end.
int stepsUntilEnd(GameStatus& status, const CountDown& countDown, float dt) {
    // Starting from the largest int lets the first returned value pass the check that the count
    // never grows.
    int before = std::numeric_limits<int>::max();
    for (int step = 1; step <= kStepLimit; ++step) {
        EXPECT_TRUE((status.*countDown.running)()) << countDown.name << " step " << step;
        const int left = (status.*countDown.count)(dt);
        // Negative results leave the loop too, so an overshoot is reported by the next check
        // instead of being stepped further.
        if (left <= 0) {
            EXPECT_EQ(left, 0) << countDown.name;
            EXPECT_FALSE((status.*countDown.running)()) << countDown.name;
            return step;
        }
        EXPECT_LE(left, before) << countDown.name;
        before = left;
    }
    return kNever;
}

TEST(GameStatus, CountDownsEndAtTheFirstStepThatIsNoLongerPositive) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float dt;
        int reconnect;    // 2000 ms
        int rebirth;      // 5000 ms
        int preparation;  // 200 ms
    };
    // The steps round up: 5000 / 16 is 312.5, so the rebirth ends at step 313, where the plain
    // difference would be -8 but 0 must be returned. A negative step must not add time. NaN, 1e30
    // and infinity have no int value, and converting them directly would be undefined, yet NaN
    // must leave the count running and the other two must end it in one step.
    const Case cases[] = {
        {0.016f, 125, 313, 13},  // 16 ms steps; 125 and the 200 ms of the last reach 0 exactly
        {0.2f, 10, 25, 1},       // exact zeros end at once
        {5.0f, 1, 1, 1},
        {0.0004f, kNever, kNever, kNever},  // below one millisecond
        {-0.5f, kNever, kNever, kNever},
        {nan, kNever, kNever, kNever},
        {1e30f, 1, 1, 1},
        {infinity, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt);
        // One status serves all three count-downs of a row. In the rows that never end, the next
        // one starts while the previous is still unfinished, so they must not disturb each other.
        GameStatus status;
        status.onClientStartGame();
        for (const auto& [countDown, steps] :
             {std::pair{kReconnect, c.reconnect}, std::pair{kRebirth, c.rebirth},
              std::pair{kPreparation, c.preparation}}) {
            (status.*countDown.start)();
            EXPECT_EQ(stepsUntilEnd(status, countDown, c.dt), steps) << countDown.name;
        }
    }
}

TEST(GameStatus, EachCountDownEndsInItsOwnState) {
    GameStatus status;
    status.onServerConnected();
    status.onServerLogined();
    status.onServerDisconnected();
    EXPECT_FALSE(status.logined());
    // A step of zero reads the time left without spending any of it.
    EXPECT_EQ(status.count4reconnect(0.0f), 2000);
    EXPECT_EQ(status.count4reconnect(2.0f), 0);
    EXPECT_FALSE(status.waiting4reconnect());

    status.onServerPlayerAlive();
    status.wait4rebirth();
    EXPECT_FALSE(status.alive());
    EXPECT_EQ(status.count4rebirth(5.0f), 0);
    // The end of the wait does not revive the player; alive() turns true again only on the
    // server's onServerPlayerAlive.
    EXPECT_FALSE(status.alive());
    EXPECT_FALSE(status.waiting4rebirth());

    status.onServerNewGame();
    EXPECT_FALSE(status.inBattle());
    EXPECT_EQ(status.prepareBattle(0.2f), 0);
    EXPECT_TRUE(status.inBattle());
}

TEST(GameStatus, PhasesAnswerTheQueries) {
    struct Case {
        const char* phase;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*enter)(GameStatus&);
        bool running;
        bool stopped;
        bool preparing;
        bool battle;
        bool ended;
    };
    // running() covers both the asked start and the battle but not the preparation between them,
    // which is neither running nor stopped. stopped() covers idle and ended, and waiting4endGame()
    // tells those two apart.
    const Case cases[] = {
        {"0 idle", [](GameStatus&) {}, false, true, false, false, false},
        {"1 start asked", [](GameStatus& s) { s.onClientStartGame(); }, true, false, false, false,
         false},
        {"2 preparing", [](GameStatus& s) { s.onServerNewGame(); }, false, false, true, false,
         false},
        {"3 battle",
         [](GameStatus& s) {
             s.onServerNewGame();
             // One second exceeds the 200 ms preparation, so this single step enters the battle.
             s.prepareBattle(1.0f);
         },
         true, false, false, true, false},
        {"4 ended", [](GameStatus& s) { s.onServerEndGame(); }, false, true, false, false, true},
        {"0 after a game",
         [](GameStatus& s) {
             s.onServerEndGame();
             s.onClientEndGame();
         },
         false, true, false, false, false},
    };
    for (const Case& c : cases) {
        GameStatus status;
        c.enter(status);
        EXPECT_EQ(status.running(), c.running) << c.phase;
        EXPECT_EQ(status.stopped(), c.stopped) << c.phase;
        EXPECT_EQ(status.inBattlePreparing(), c.preparing) << c.phase;
        EXPECT_EQ(status.inBattle(), c.battle) << c.phase;
        EXPECT_EQ(status.waiting4endGame(), c.ended) << c.phase;
    }
}

TEST(GameStatus, RebirthCooldownShowsWholeSecondsTruncated) {
    GameStatus status;
    status.wait4rebirth();
    EXPECT_EQ(status.getRebirthCooldown(), 5);
    struct Step {
        float dt;
        int left;
        int seconds;
    };
    // Each row continues from the one before: 5000 - 1 = 4999 ms shows 4, not 5. At 999 ms the
    // display is already 0 although the count is still running.
    const Step steps[] = {{0.001f, 4999, 4}, {1.0f, 3999, 3}, {2.0f, 1999, 1}, {1.0f, 999, 0}};
    for (const Step& s : steps) {
        EXPECT_EQ(status.count4rebirth(s.dt), s.left);
        EXPECT_EQ(status.getRebirthCooldown(), s.seconds) << s.left << " ms";
    }
    GameStatus atOneSecond;
    atOneSecond.wait4rebirth();
    EXPECT_EQ(atOneSecond.count4rebirth(4.0f), 1000);
    EXPECT_EQ(atOneSecond.getRebirthCooldown(), 1);
}

TEST(GameStatus, ManualRebirthStopsTheCountDownAtOnce) {
    GameStatus status;
    status.onServerPlayerAlive();
    status.wait4rebirth();
    // This leaves 3500 ms, which would show as 3 seconds, so the 0 expected below proves that the
    // remaining time was cleared along with the state.
    status.count4rebirth(1.5f);
    status.onClientManualRebirth();
    EXPECT_FALSE(status.waiting4rebirth());
    EXPECT_FALSE(status.alive());
    EXPECT_EQ(status.getRebirthCooldown(), 0);

    status.onServerPlayerAlive();
    EXPECT_TRUE(status.alive());
    status.reset();
    EXPECT_FALSE(status.alive());
}

TEST(GameStatus, FlagsFollowTheirTransitions) {
    GameStatus status;
    EXPECT_FALSE(status.waiting4teamStart());
    status.onServerTeamStart();
    EXPECT_TRUE(status.waiting4teamStart());
    status.onClientTeamStart();
    EXPECT_FALSE(status.waiting4teamStart());

    EXPECT_FALSE(status.inBackground());
    status.onClientEnterBackground();
    EXPECT_TRUE(status.inBackground());
    status.onClientEnterForeground();
    EXPECT_FALSE(status.inBackground());
}

// The network thread starts a count-down while the main tick watches for its state: the tick
// must never see the state before the count-down, or it would end the preparation or start the
// reconnection at once.
TEST(GameStatus, NetworkThreadStartsTheCountDownBeforeItsState) {
    constexpr int kRounds = 2000;
    for (const CountDown& countDown : {kPreparation, kReconnect}) {
        GameStatus status;
        // The network thread starts round r only once this equals r, and the main thread advances
        // it only after ending the count. The two can thus overlap only while a start is in
        // progress, which is the moment under test.
        std::atomic<int> round{0};
        std::thread network([&] {
            for (int r = 0; r < kRounds; ++r) {
                while (round.load() != r) {
                    std::this_thread::yield();
                }
                (status.*countDown.start)();
            }
        });
        // Counted here and checked once after the join, so a broken order gives one failure per
        // count-down instead of up to 2000.
        int endedAtOnce = 0;
        for (int r = 0; r < kRounds; ++r) {
            // Spins without yielding so that the count is read as soon as the state shows.
            while (!(status.*countDown.running)()) {
            }
            // A zero step spends nothing, so a result of 0 means the state was visible while the
            // count still held the finished value of the previous round.
            if ((status.*countDown.count)(0.0f) <= 0) {
                ++endedAtOnce;
            }
            (status.*countDown.count)(10.0f);
            // The ten-second step above outlasts both 2000 ms and 200 ms, so the state has ended
            // before the next round opens. Otherwise the poll could pass on the old state.
            round.store(r + 1);
        }
        // The thread uses status and round by reference, so it must finish before they go out of
        // scope.
        network.join();
        EXPECT_EQ(endedAtOnce, 0) << countDown.name;
    }
}

}  // namespace

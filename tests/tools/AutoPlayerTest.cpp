// The host's autoplayer in a battle on the real screens and data hub behind a fake connection,
// frame by frame: where its finger takes the stick, its turns of split and eject, and the
// rebirth it takes from the dialog. The tutorial, the lobby, the result and the ranking list are
// played by the host program's own tests against the practice server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "Server/MessageTypes.h"
#include "UI/InteractLayer.h"
#include "UI/KnockDownCounter.h"
#include "UI/WorldScene.h"
#include "engine/Director.h"
#include "support/FakeNetworkThread.h"
#include "support/LobbyFixture.h"
#include "support/LogCapture.h"
#include "support/MapSyncBuilder.h"
#include "tools/host/AutoPlayer.h"

namespace {

namespace type = game::message_type;

constexpr float kFrame = 1.0f / 60.0f;
// The own player and the world of newGameMessage.
constexpr std::uint32_t kSelf = 7;
constexpr float kWorld = 6000;
constexpr float kPi = 3.14159265f;

// The difference of two angles, folded into [0, pi].
float angleBetween(float a, float b) { return std::fabs(std::remainder(a - b, 2 * kPi)); }

class AutoPlayerBattle : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        clearGame();
        InteractLayer::hudTickAccumulator = 0;
    }

    void TearDown() override {
        hub().stop();
        clearGame();
        LobbyFixture::TearDown();
    }

    // The battle screen open, the server's game begun and the first world of `sync` shown.
    InteractLayer* openBattle(MapSyncBuilder sync) {
        connect();
        screens().onGameStart();
        auto* battle = dynamic_cast<WorldScene*>(currentScreen());
        if (!battle) {
            return nullptr;
        }
        const game::s2c_new_game message = newGameMessage(syncTime_);
        network_.run([&] { hub().onNewGame(message); });
        deliver(sync.weight(weight_));
        return playUntil([] { return hub()._gameStatus.inBattle(); }) ? battle->interactLayer()
                                                                      : nullptr;
    }

    void deliver(const game::s2c_map_sync& sync) {
        network_.run([&] { hub().onWorldData(sync); });
    }
    MapSyncBuilder nextSync() { return MapSyncBuilder(syncTime_ += 50); }

    // Frames of the director, each followed by the autoplayer's step.
    void play(float seconds) {
        for (float played = 0; played < seconds; played += kFrame) {
            frame();
        }
    }
    bool playUntil(const std::function<bool()>& done, float most = 10) {
        for (float played = 0; played < most && !done(); played += kFrame) {
            frame();
        }
        return done();
    }
    // The server syncs the world every 50 ms, three frames, with the own weight of the moment.
    void frame() {
        if (++frames_ % 3 == 0) {
            deliver(nextSync().weight(weight_));
        }
        engine::Director::getInstance()->step(kFrame);
        player_.afterFrame(kFrame);
    }

    LogCapture log_;
    FakeNetworkThread network_;
    AutoPlayer player_;
    std::uint64_t syncTime_ = 1000;
    unsigned frames_ = 0;
    float weight_ = 10;
};

TEST_F(AutoPlayerBattle, DragsTheStickTowardTheNearestPelletTheShortWayRoundTheWorld) {
    struct Case {
        const char* name;
        engine::Vec2 ball;
        // The nearest first, then a farther one in another direction.
        engine::Vec2 nearest;
        engine::Vec2 farther;
        float angle;
    };
    const Case cases[] = {
        {"across the left edge", {100, 3000}, {kWorld - 100, 3000}, {400, 3000}, kPi},
        {"across the top edge", {3000, kWorld - 50}, {3000, 100}, {3000, kWorld - 300}, kPi / 2},
        {"inside, down and right", {3000, 3000}, {3100, 2900}, {2800, 3000}, -kPi / 4},
    };
    InteractLayer* controls = openBattle(nextSync());
    ASSERT_NE(controls, nullptr);
    std::uint32_t id = 100;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MapSyncBuilder world = nextSync();
        for (std::uint32_t old = 100; old < id; ++old) {
            world.remove(old);
        }
        world.add(id, MapSyncBuilder::kBall, test.ball.x, test.ball.y, 20, kSelf)
            .add(id + 1, MapSyncBuilder::kSnack, test.nearest.x, test.nearest.y, 5)
            .add(id + 2, MapSyncBuilder::kSnack, test.farther.x, test.farther.y, 5);
        id += 3;
        deliver(world);
        play(0.5f);
        ASSERT_NE(controls->getStickTouch(), nullptr) << "the finger stays on the stick";
        const std::vector<game::c2s_player_move> moves =
            connections_.latest()->recordsOf<game::c2s_player_move>();
        ASSERT_FALSE(moves.empty());
        EXPECT_LT(angleBetween(moves.back().angle, test.angle), 1e-3f) << moves.back().angle;
        EXPECT_NEAR(moves.back().speed, 1, 1e-3) << "pushed to the ring";
    }
    EXPECT_EQ(log_.count("host: autoplay steers toward the nearest pellet"), 1u);
}

TEST_F(AutoPlayerBattle, SplitsAndEjectsInTurnsThroughTheirButtonsWhileSteering) {
    ASSERT_NE(openBattle(nextSync()
                             .add(1, MapSyncBuilder::kBall, 3000, 3000, 20, kSelf)
                             .add(2, MapSyncBuilder::kSnack, 3300, 3000, 5)),
              nullptr);
    const float pause = AutoPlayer::kManoeuvreSeconds;
    play(pause - 0.5f);
    EXPECT_EQ(connections_.latest()->countOf(type::c2s_player_split) +
                  connections_.latest()->countOf(type::c2s_player_emit),
              0u)
        << "a person's pause first";
    play(1.0f);
    ASSERT_EQ(connections_.latest()->countOf(type::c2s_player_split), 1u);
    EXPECT_EQ(connections_.latest()->countOf(type::c2s_player_emit), 0u);
    EXPECT_LT(angleBetween(connections_.latest()->recordsOf<game::c2s_player_split>()[0].angle, 0),
              1e-3f)
        << "along the stick";
    play(pause);
    EXPECT_EQ(connections_.latest()->countOf(type::c2s_player_split), 1u);
    EXPECT_EQ(connections_.latest()->countOf(type::c2s_player_emit), 1u);
    play(pause);
    EXPECT_EQ(connections_.latest()->countOf(type::c2s_player_split), 2u);
}

TEST_F(AutoPlayerBattle, TakesTheRebirthFromTheDialogBeforeItsCountDownEnds) {
    InteractLayer* controls = openBattle(nextSync()
                                             .add(1, MapSyncBuilder::kBall, 3000, 3000, 20, kSelf)
                                             .add(2, MapSyncBuilder::kSnack, 3300, 3000, 5));
    ASSERT_NE(controls, nullptr);
    play(0.5f);
    weight_ = 0;
    deliver(nextSync().remove(1).weight(weight_));
    ASSERT_TRUE(playUntil([] { return hub()._gameStatus.waiting4rebirth(); }));
    const KnockDownCounter* dialog = controls->getKnockDownCounter();
    play(AutoPlayer::kRebirthSeconds - 0.5f);
    EXPECT_TRUE(dialog->isVisible()) << "a person's pause first";
    EXPECT_EQ(controls->getStickTouch(), nullptr) << "the finger left the stick";
    EXPECT_EQ(connections_.latest()->countOf(type::c2s_new_game), 1u);

    play(1.0f);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(hub()._gameStatus.waiting4rebirth());
    EXPECT_EQ(connections_.latest()->countOf(type::c2s_new_game), 2u);
    EXPECT_TRUE(log_.contains("host: autoplay takes the rebirth"));
}

}  // namespace

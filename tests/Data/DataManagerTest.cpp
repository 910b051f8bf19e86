/*
 * Drives a DataManager from both sides: the test body plays the main thread with start(), player
 * commands and onInterval() ticks, while receive() delivers server messages on a fake network
 * thread. Messages change the game state or queue snapshots, and the following ticks play them and
 * run the preparation, rebirth and reconnect waits. Results are read from the requests recorded by
 * the fake connection, from the hub's event log, and from its status and frame cache. A connection
 * exists only after start(), so a test calls that before stub(). Ticks last 16 ms, which lets the
 * waits be checked as exact tick counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Data/DataManager.h"
#include "Platform/HyphenateManager.h"
#include "Server/MessageTypes.h"
#include "Server/ServerSelector.h"
#include "engine/GLView.h"
#include "support/EngineFixture.h"
#include "support/FakeConnections.h"
#include "support/FakeNetworkThread.h"
#include "support/FrameCacheInspector.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/MapSyncBuilder.h"
#include "support/ScreenStandIn.h"

namespace {

namespace type = game::message_type;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kSelf = 7;
constexpr float kTick = 0.016f;

// The team passed here decides whether the hub treats the game as a team game, and the time stamps
// the first snapshot, so later syncs must carry larger times. The player is named "me" to differ
// from the account name in loginAnswer().
game::s2c_new_game newGameMessage(std::uint32_t team, float secondsLeft, std::uint64_t time) {
    game::s2c_new_game message;
    message.time_left = secondsLeft;
    message.map_w = 6000;
    message.map_h = 4000;
    message.room = "room-9";
    message.self = game::player_info{kSelf, "me", team, {}};
    message.info = MapSyncBuilder(time);
    return message;
}

game::s2c_login_account loginAnswer(std::uint64_t uid) {
    game::s2c_login_account message;
    message.token = "token";
    message.server_tag = "s1";
    message.info.main.uid = uid;
    message.info.main.name = "player";
    return message;
}

// Each test gets a hub of its own, so the event log and game state start fresh. Singletons such as
// the voice manager are shared between tests, which is why tests set the values they depend on
// first.
class DataManagerTest : public EngineFixture {
protected:
    // The hub is created once the engine fixture is up, and gets the fake factory before any
    // start() can ask for a connection.
    void SetUp() override {
        EngineFixture::SetUp();
        hub_ = std::make_unique<DataManager>();
        hub().setConnectionFactory(connections_.factory());
        hub().onAppEnterForeground();
    }

    // The hub goes first, so that its destructor, which stops a running connection, still runs
    // with the engine in place.
    void TearDown() override {
        hub_.reset();
        EngineFixture::TearDown();
    }

    DataManager& hub() { return *hub_; }
    GameStatus& status() { return hub()._gameStatus; }
    // The list of connections does not keep them alive, so this reference is valid only while the
    // hub or the test holds the stub. A test that looks at a connection after a restart or stop
    // must keep its own shared pointer.
    FakeServerStub& stub() { return *connections_.latest(); }

    // Runs `message` on the network thread, as a connection delivers, and waits for it.
    void receive(const std::function<void(DataManager&)>& message) {
        // Since run() returns only after the message was handled, the references captured here and
        // in the callers' lambdas stay valid.
        network_.run([&] { message(hub()); });
    }

    // Syncs of the own weight, 50 ms of server time apart, after those sent before.
    void feed(int count, float weight) {
        for (int sync = 0; sync < count; ++sync) {
            nextSyncTime_ += 50;
            const game::s2c_map_sync message = MapSyncBuilder(nextSyncTime_).weight(weight);
            receive([&](DataManager& hub) { hub.onWorldData(message); });
        }
    }

    // Ticks until `done` holds; the number of ticks, or -1 when it never did.
    int tickUntil(const std::function<bool()>& done, int most = 400) {
        // The condition is checked after each tick, so the result counts the tick that fulfilled
        // it and is at least 1. The default of 400 ticks covers 6.4 seconds, longer than the 5
        // second rebirth wait.
        for (int ticks = 1; ticks <= most; ++ticks) {
            hub().onInterval(kTick);
            if (done()) {
                return ticks;
            }
        }
        return -1;
    }

    std::uint64_t currentFrameTime() {
        const FrameCacheManager::Reader reader(hub()._frameCacheManager);
        return reader.frame().time;
    }

    // The log is cumulative over the life of the hub, so a test that loops over cases compares the
    // count with one taken beforehand.
    std::size_t eventsOf(DcdType type) {
        const std::vector<dcd> events = hub()._dcdManager.getDcdData();
        return static_cast<std::size_t>(std::count_if(
            events.begin(), events.end(), [&](const dcd& event) { return event.type == type; }));
    }

    // A started game: asked for, the server's new game, and its preparation over.
    void enterBattle(std::uint32_t team = 0) {
        ASSERT_TRUE(hub().start());
        hub().onGameStart();
        const game::s2c_new_game message = newGameMessage(team, 300, nextSyncTime_);
        receive([&](DataManager& hub) { hub.onNewGame(message); });
        ASSERT_NE(tickUntil([&] { return status().inBattle(); }), -1);
    }

    FakeConnections connections_;
    FakeNetworkThread network_;
    std::unique_ptr<DataManager> hub_;
    // Server time of the last sync, shared by feed() and the new-game messages. A game starting at
    // 1000 is followed by syncs at 1050, 1100 and so on, and the time keeps rising across calls.
    std::uint64_t nextSyncTime_ = 1000;
};

TEST_F(DataManagerTest, ValidateMovingVectorZeroesTheDeadZoneAndRefusesWhatIsNotFinite) {
    struct Case {
        float angle, speed;
        bool valid;
        float sentSpeed;
    };
    // The dead zone goes by magnitude: 0.15 and -0.1 become 0, while 0.2 and -0.5 pass unchanged.
    // An infinite angle is refused even at speed 0, and FLT_MAX passes because it is large but
    // finite.
    const Case cases[] = {
        {1, 0.15f, true, 0},         {1, 0.2f, true, 0.2f},
        {1, -0.1f, true, 0},         {1, -0.5f, true, -0.5f},
        {kNan, 0.5f, false, 0},      {1, kNan, false, 0},
        {kInfinity, 0.5f, false, 0}, {1, -kInfinity, false, 0},
        {-kInfinity, 0, false, 0},   {FLT_MAX, FLT_MAX, true, FLT_MAX},
    };
    for (const Case& test : cases) {
        // The check edits the vector in place, so each case works on a copy. What a refused vector
        // holds afterwards is left open and is not compared.
        game::stick_vector vector{test.angle, test.speed};
        EXPECT_EQ(DataManager::validateMovingVector(vector), test.valid)
            << test.angle << ", " << test.speed;
        if (test.valid) {
            EXPECT_EQ(vector.speed, test.sentSpeed) << test.speed;
            EXPECT_EQ(vector.angle, test.angle);
        }
    }
}

TEST_F(DataManagerTest, StickCommandsNeedAConnectionAndAFiniteVector) {
    hub().onPlayerMove({1, 0.5f});
    hub().onPlayerSplit({1, 0.5f});
    EXPECT_EQ(eventsOf(DcdMoveSent) + eventsOf(DcdSplitSent), 0u) << "nothing without a stub";

    ASSERT_TRUE(hub().start());
    // Five commands give three requests: the move inside the dead zone is still sent, with speed
    // 0, whereas the NaN angle and the infinite speed send nothing and log no event.
    hub().onPlayerMove({1.5f, 0.15f});
    hub().onPlayerMove({kNan, 0.5f});
    hub().onPlayerSplit({2, 0.9f});
    hub().onPlayerEmit({3, -kInfinity});
    hub().onPlayerEmit({3, 0.3f});

    EXPECT_EQ(stub().requestTypes(), (std::vector<std::uint32_t>{
                                         type::c2s_player_move,
                                         type::c2s_player_split,
                                         type::c2s_player_emit,
                                     }));
    const game::c2s_player_move move = stub().recordsOf<game::c2s_player_move>().at(0);
    EXPECT_EQ(move.angle, 1.5f);
    EXPECT_EQ(move.speed, 0.0f);
    EXPECT_EQ(stub().recordsOf<game::c2s_player_split>().at(0).speed, 0.9f);
    EXPECT_EQ(eventsOf(DcdMoveSent), 1u);
    EXPECT_EQ(eventsOf(DcdSplitSent), 1u);
    EXPECT_EQ(eventsOf(DcdEmitSent), 1u);
}

TEST_F(DataManagerTest, AStartedConnectionLogsInThroughTheManagersItWasHandedTo) {
    ASSERT_TRUE(hub().start());
    // Opening the connection is what triggers the login; start() alone sends no request. The exact
    // list below also shows that nothing else goes out at this point.
    receive([](DataManager& hub) { hub.onDataSourceStart(nullptr, 0); });
    EXPECT_EQ(stub().requestTypes(), std::vector<std::uint32_t>{type::c2s_login_account});
    EXPECT_EQ(eventsOf(DcdConnected), 1u);

    // The player information asks for an unknown player through the same connection and
    // writes into the hub's log.
    const game::s2c_map_sync sync = MapSyncBuilder(1000).add(5, MapSyncBuilder::kBall, 0, 0, 9, 44);
    receive([&](DataManager& hub) { hub.onWorldData(sync); });
    ASSERT_EQ(stub().recordsOf<game::c2s_player_info>().size(), 1u);
    EXPECT_EQ(stub().recordsOf<game::c2s_player_info>()[0].id_list, std::vector<std::uint32_t>{44});
    EXPECT_EQ(eventsOf(DcdPlayerInfoRequestSent), 1u);
    EXPECT_EQ(eventsOf(DcdWorldSyncReceived), 1u);
}

TEST_F(DataManagerTest, LifeIsDecidedByTheOwnWeightOnlyInBattle) {
    ASSERT_TRUE(hub().start());
    hub().onGameStart();
    const game::s2c_new_game message = newGameMessage(0, 300, nextSyncTime_);
    receive([&](DataManager& hub) { hub.onNewGame(message); });
    // These 19 syncs cover 950 ms of server time, more than the ticks below play, so the weight
    // stays zero throughout the preparation.
    feed(19, 0);

    // 192 ms of the 200 ms preparation: frames play, but a zero weight kills nobody.
    for (int tick = 0; tick < 12; ++tick) {
        hub().onInterval(kTick);
    }
    EXPECT_TRUE(status().inBattlePreparing());
    EXPECT_NE(currentFrameTime(), 0u);
    EXPECT_FALSE(status().alive());
    EXPECT_FALSE(status().waiting4rebirth());

    feed(10, 0.5f);
    ASSERT_NE(tickUntil([&] { return status().alive(); }), -1);
    EXPECT_TRUE(status().inBattle());

    // A tiny positive weight counts as none: 1e-8 kills just as 0 does, so life is not decided by
    // a plain comparison with zero.
    feed(10, 1e-8f);
    ASSERT_NE(tickUntil([&] { return status().waiting4rebirth(); }), -1);
    EXPECT_EQ(status().getRebirthCooldown(), 5);

    feed(10, 0.5f);
    ASSERT_NE(tickUntil([&] { return status().alive(); }), -1);
    EXPECT_FALSE(status().waiting4rebirth()) << "a weight again ends the count-down";

    feed(10, 0);
    ASSERT_NE(tickUntil([&] { return status().waiting4rebirth(); }), -1);
    // Forgets the requests made when the game began, so that the counts below see only what the
    // end of the count-down sends.
    stub().clearRequests();
    // 312 ticks make 4992 ms, just short of the wait, and the 313th brings it to 5008 ms. The
    // count starts after the tick in which the death was noticed.
    const int ticks = tickUntil([&] { return stub().countOf(type::c2s_new_game) != 0; });
    EXPECT_EQ(ticks, 313) << "5000 ms in ticks of 16 ms";
    // The condition never holds, so this simply runs 100 more ticks, 1.6 seconds, to show that the
    // request is not repeated while the server has yet to answer.
    tickUntil([] { return false; }, 100);
    EXPECT_EQ(stub().countOf(type::c2s_new_game), 1u);
    EXPECT_FALSE(status().alive());
}

TEST_F(DataManagerTest, NewGameRequestNamesTheScreenSizeTakenOnTheMainThread) {
    ASSERT_TRUE(hub().start());
    // Held here because the second start() makes the hub let go of this connection, and its
    // requests are read afterwards.
    const std::shared_ptr<FakeServerStub> first = connections_.latest();
    // The view changes after the first start, so both requests on that connection, one from each
    // thread, still carry the old size. Only the next start() reads the new one.
    engine::Director::getInstance()->getOpenGLView()->setFrameSize(1920, 1080);
    hub().newGame();
    receive([](DataManager& hub) { hub.newGame(); });
    ASSERT_TRUE(hub().start());
    hub().newGame();

    for (const game::c2s_new_game& request : first->recordsOf<game::c2s_new_game>()) {
        EXPECT_EQ(request.size.w, 852u) << "the size at the start before";
        EXPECT_EQ(request.size.h, 640u);
    }
    const std::vector<game::c2s_new_game> requests = stub().recordsOf<game::c2s_new_game>();
    ASSERT_EQ(requests.size(), 1u);
    // The height stays at 640 and the width follows the aspect ratio: 640 x 1920 / 1080 is 1137.8,
    // cut down to 1137.
    EXPECT_EQ(requests[0].size.w, 1137u) << "the size at the last start";
    EXPECT_EQ(requests[0].size.h, 640u);
    // The loop above would also pass with no requests at all, so this count proves that both were
    // made.
    EXPECT_EQ(first->recordsOf<game::c2s_new_game>().size(), 2u);
    EXPECT_EQ(eventsOf(DcdNewGameSent), 3u);
}

// The five game phases and how a test brings the game state into each; the last fields say
// whether the game counts as running there (asked for or in battle) and as stopped (none, or
// its end processed).
struct Phase {
    const char* name;
    void (*enter)(GameStatus&);
    bool running;
    bool stopped;
};

// Each entry starts from a state without a game, so a loop must end the game before it moves on.
// The server's new game ends the asking, and running() then stays false until the preparation is
// over.
const Phase kPhases[] = {
    {"no game", [](GameStatus&) {}, false, true},
    {"asked for", [](GameStatus& s) { s.onClientStartGame(); }, true, false},
    {"preparing", [](GameStatus& s) { s.onServerNewGame(); }, false, false},
    {"battle",
     [](GameStatus& s) {
         s.onServerNewGame();
         // One step of 1 is enough to finish the preparation, so the battle begins without any
         // ticks.
         s.prepareBattle(1);
     },
     true, false},
    {"ended", [](GameStatus& s) { s.onServerEndGame(); }, false, true},
};

TEST_F(DataManagerTest, ALoginAnswerAsksForTheGameThatWasAskedForOrRunning) {
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        // A new connection for each phase starts with an empty request list, so the count below
        // belongs to this phase alone.
        ASSERT_TRUE(hub().start());
        phase.enter(status());
        const game::s2c_login_account answer = loginAnswer(77);
        receive([&](DataManager& hub) { hub.onLoginAccount(answer); });
        EXPECT_TRUE(status().logined());
        EXPECT_EQ(stub().countOf(type::c2s_new_game), phase.running ? 1u : 0u);
        EXPECT_EQ(status().running(), phase.running);
        // The voice user name joins the server tag and the account's uid from the login answer
        // with an underscore.
        EXPECT_EQ(ISingleton<HyphenateManager>::instance().getVoiceUserName(), "s1_77");
        status().onClientEndGame();
    }
}

TEST_F(DataManagerTest, AnEndOfGameCountsOnlyInARunningGame) {
    // The clock stands still, so the 7 seconds left in the message are still 7 when they are read
    // back.
    const ManualClock clock(5'000'000);
    HyphenateManager& voice = ISingleton<HyphenateManager>::instance();
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        // The result and the voice manager's values outlast a turn of the loop, so they are set
        // again for each phase. Otherwise values cleared or filled by the phase before could make
        // a check pass.
        hub()._battleResultManager.reset();
        voice.setSpeakerName("me");
        voice.setVoiceRoomName("s1_room");
        voice.setState(HyphenateStateInRoom);
        const std::size_t endEvents = eventsOf(DcdEndGameReceived);
        phase.enter(status());
        game::s2c_end_game message;
        message.time_left = 7;
        message.rank.resize(3);
        message.exp = 120;
        receive([&](DataManager& hub) { hub.onEndGame(message); });

        // The time left and the voice state are updated in every phase, even without a running
        // game. Only the result and the log entry depend on the game being asked for or in battle.
        EXPECT_EQ(hub().getGameLeftTime(), 7u);
        EXPECT_EQ(voice.getSpeakerName(), "");
        EXPECT_EQ(voice.getVoiceRoomName(), "");
        EXPECT_EQ(voice.getState(), HyphenateStateLoggedIn);
        EXPECT_EQ(hub()._battleResultManager.getResult().rank.size(), phase.running ? 3u : 0u);
        EXPECT_EQ(eventsOf(DcdEndGameReceived) - endEvents, phase.running ? 1u : 0u);
        status().onClientEndGame();
    }
}

TEST_F(DataManagerTest, ANewGameNamesTheVoiceRoomAndTheSpeakerAfterTheAccount) {
    HyphenateManager& voice = ISingleton<HyphenateManager>::instance();
    voice.setVoiceRoomName("stale room");
    voice.setSpeakerName("stale speaker");
    // The login must come first: it supplies the tag "s1" for the room name and the account name
    // "player" for the speaker. The new game adds only the room itself.
    const game::s2c_login_account answer = loginAnswer(77);
    receive([&](DataManager& hub) { hub.onLoginAccount(answer); });
    const game::s2c_new_game message = newGameMessage(0, 300, 1000);
    receive([&](DataManager& hub) { hub.onNewGame(message); });
    EXPECT_EQ(voice.getVoiceRoomName(), "s1_room-9");
    EXPECT_EQ(voice.getSpeakerName(), "player") << "the account's name, not the game's";
}

// A stopped game's syncs still arrive; only the newest few are worth keeping.
TEST_F(DataManagerTest, SyncsAreTrimmedToTheNewestFewOnlyWhileTheGameIsStopped) {
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        // Empties the queue left by the phase before. No ticks run in this test, so the queue
        // afterwards holds just what feed() added and trimming left.
        hub().reset();
        phase.enter(status());
        feed(12, 1);
        const std::size_t queued =
            FrameCacheInspector::queuedTimes(hub()._frameCacheManager).size();
        EXPECT_EQ(queued, phase.stopped ? 5u : 11u) << "all but the first, shown, when not trimmed";
        status().onClientEndGame();
    }
}

// The tick that hands an ended game on to the result screen does nothing else: neither
// count-down moves, however long the tick.
TEST_F(DataManagerTest, TheTickThatEndsTheGameCountsNoCountDown) {
    struct Case {
        const char* what;
        void (*wait)(GameStatus&);
        bool (*waiting)(const GameStatus&);
    };
    const Case cases[] = {
        {"reconnect", [](GameStatus& s) { s.wait4reconnect(); },
         [](const GameStatus& s) { return s.waiting4reconnect(); }},
        {"rebirth", [](GameStatus& s) { s.wait4rebirth(); },
         [](const GameStatus& s) { return s.waiting4rebirth(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const ScreenStandIn result(GameManager::Screen::Result);
        test.wait(status());
        status().onServerEndGame();
        // Ten seconds outlast both the 2 second reconnect wait and the 5 second rebirth wait, so
        // either would have run out had this tick been counted.
        hub().onInterval(10);
        EXPECT_EQ(result.changes(), 1);
        EXPECT_TRUE(test.waiting(status()));
        EXPECT_TRUE(connections_.stubs.empty()) << "no reconnection";
    }
}

TEST_F(DataManagerTest, GameLeftTimeCountsWholeSecondsAndHoldsOddTimesWithinADay) {
    struct Case {
        float secondsLeft;
        std::uint64_t later;
        unsigned shown;
    };
    // Part seconds are dropped: 60 s less 1 ms shows 59. A time already past shows 0 instead of
    // wrapping round as an unsigned number, NaN and negative times also give 0, and huge or
    // infinite ones stop at 86,400 seconds, one day.
    const Case cases[] = {
        {60, 1, 59}, {60, 59'999, 0},    {60, 60'001, 0},        {kNan, 0, 0},  {-5, 0, 0},
        {0, 0, 0},   {1e30f, 0, 86'400}, {kInfinity, 0, 86'400}, {300, 0, 300},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.secondsLeft);
        // A clock per case gives each the same starting moment, and the new game must arrive
        // before the clock advances, since the time left counts from its arrival.
        ManualClock clock(1'000'000);
        const game::s2c_new_game message = newGameMessage(0, test.secondsLeft, 1000);
        receive([&](DataManager& hub) { hub.onNewGame(message); });
        clock.advance(test.later);
        EXPECT_EQ(hub().getGameLeftTime(), test.shown);
    }
}

TEST_F(DataManagerTest, PlayerNamesCarryTheirTeamInATeamGame) {
    game::s2c_player_info players;
    players.info = {game::player_info{30, "ann", 3, {}}, game::player_info{31, "bob", 0, {}}};
    receive([&](DataManager& hub) { hub.onPlayerData(players); });
    EXPECT_EQ(hub().getPlayerName(30), "ann");
    EXPECT_FALSE(hub().isTeamNode());

    // The player's own team, 5, switches the team display on. From then on even names received
    // earlier gain a prefix, including that of a player in team 0.
    const game::s2c_new_game message = newGameMessage(5, 300, 1000);
    receive([&](DataManager& hub) { hub.onNewGame(message); });
    EXPECT_TRUE(hub().isTeamNode());
    EXPECT_EQ(hub().getPlayerName(30), "[Team3]ann");
    EXPECT_EQ(hub().getPlayerName(31), "[Team0]bob");
    EXPECT_EQ(hub().getPlayerName(99), "player (99)") << "unknown players show by name alone";
    EXPECT_EQ(hub().getSelfInfo().name, "me");
    EXPECT_EQ(hub().getSelfId(), kSelf);
    EXPECT_EQ(eventsOf(DcdPlayerInfoReceived), 1u);
}

TEST_F(DataManagerTest, ReconnectsEvery2000MsOfTicksWithoutLimit) {
    connections_.startResult = false;
    EXPECT_FALSE(hub().start());
    EXPECT_TRUE(status().waiting4reconnect());
    // 125 ticks of 16 ms make exactly 2000 ms. Failed attempts are listed among the connections
    // too, so the size of the list counts the tries.
    EXPECT_EQ(tickUntil([&] { return connections_.stubs.size() == 2; }), 125);
    EXPECT_TRUE(status().waiting4reconnect()) << "a failed start counts down again";
    EXPECT_EQ(tickUntil([&] { return connections_.stubs.size() == 3; }), 125);

    connections_.startResult = true;
    EXPECT_EQ(tickUntil([&] { return connections_.stubs.size() == 4; }), 125);
    EXPECT_FALSE(status().waiting4reconnect());
    EXPECT_EQ(connections_.hosts, std::vector<std::string>(4, "")) << "no selector";

    // The notice names the hub's current connection, and that is what makes it count; the notice
    // of a connection already replaced is ignored.
    receive([&](DataManager& hub) { hub.onDataSourceStop(hub.getServerStub().get(), 0); });
    EXPECT_TRUE(status().waiting4reconnect());
    EXPECT_FALSE(status().logined());
    EXPECT_EQ(eventsOf(DcdDisconnected), 1u);
    ServerSelector selector([](std::string) {});
    // The hub holds a plain pointer to this local object and outlives it, so the pointer is
    // cleared before the test ends. The host is asked for at the reconnect itself, so a selector
    // set during the wait is still used.
    hub()._serverSelector = &selector;
    EXPECT_EQ(tickUntil([&] { return connections_.stubs.size() == 5; }), 125);
    EXPECT_EQ(connections_.hosts.back(), RONDIVEL_GAME_SERVER_HOST);
    hub()._serverSelector = nullptr;
}

TEST_F(DataManagerTest, AReplacedConnectionIsStoppedAndLetGoOfBeforeTheNextStarts) {
    std::shared_ptr<FakeServerStub> first;
    bool firstStoppedBeforeSecond = false;
    hub().setConnectionFactory([&](const std::string&) -> std::shared_ptr<IServerStub> {
        if (!first) {
            first = std::make_shared<FakeServerStub>();
            return first;
        }
        // Checked inside the factory, at the moment the second connection is being made, so it
        // proves the order and not merely that the first was stopped at some time.
        firstStoppedBeforeSecond = first->stopCount() == 1;
        return std::make_shared<FakeServerStub>();
    });
    ASSERT_TRUE(hub().start());
    ASSERT_TRUE(hub().start());
    EXPECT_TRUE(firstStoppedBeforeSecond);
    // Only the local pointer is left. A manager still holding the old connection would raise this
    // count and could go on sending through it.
    EXPECT_EQ(first.use_count(), 1) << "neither the hub nor a manager holds it";

    const LogCapture log;
    // A late notice from the old connection must not start a reconnect, which would cut off the
    // working one. The hub tells them apart by the pointer and only logs it.
    receive([&](DataManager& hub) { hub.onDataSourceStop(first.get(), 0); });
    EXPECT_FALSE(status().waiting4reconnect()) << "the notice of a replaced connection";
    EXPECT_TRUE(log.contains("replaced"));
}

TEST_F(DataManagerTest, StopAndDestructionStopTheConnectionAndLetGoOfIt) {
    ASSERT_TRUE(hub().start());
    // Locked into a shared pointer so that the stub survives the hub letting go of it. A use count
    // of 1 then means that no one else holds it.
    std::weak_ptr<FakeServerStub> running = connections_.stubs.back();
    std::shared_ptr<FakeServerStub> held = running.lock();
    hub().stop();
    EXPECT_EQ(held->stopCount(), 1);
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(hub().getServerStub(), nullptr);
    // Commands after a stop find no connection and do nothing; the old stub's empty list shows
    // that they do not reach it either.
    hub().onPlayerMove({1, 1});
    hub().newGame();
    EXPECT_TRUE(held->requests().empty());

    ASSERT_TRUE(hub().start());
    held = connections_.latest();
    hub_.reset();
    EXPECT_EQ(held->stopCount(), 1);
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(DataManagerTest, SelfRecordAndConnectionCrossThreadsSafely) {
    ASSERT_TRUE(hub().start());
    const game::s2c_login_account answer = loginAnswer(5);
    const game::s2c_new_game teamGame = newGameMessage(2, 60, 1000);
    for (int round = 0; round < 50; ++round) {
        // post() does not wait, unlike run(), so these handlers overlap with the calls below. The
        // order differs from run to run, which is why the results of those calls are not checked.
        network_.post([&] {
            // The login answer of a game asked for sends a new-game request.
            hub()._gameStatus.onClientStartGame();
            hub().onLoginAccount(answer);
            hub().onNewGame(teamGame);
        });
        hub().start();
        hub().isTeamNode();
        hub().getGameLeftTime();
        hub().getPlayerName(kSelf);
        hub().onPlayerMove({1, 1});
    }
    // The posted work refers to the hub and to this test's local messages, so it has to finish
    // before they go away. The count is the first start plus one for each of the 50 rounds.
    network_.drain();
    EXPECT_EQ(connections_.stubs.size(), 51u);
}

}  // namespace

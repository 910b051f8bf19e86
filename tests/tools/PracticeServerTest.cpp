// The practice server end to end, with the client's real connection (RemoteDataSource): the
// login and its token, a game with its syncs 20 times a second, moves, a rebirth, the end of a
// game by request and by time, player and account answers, an account update kept for the next
// login, two clients sharing a world and a team, a client that leaves, and broken clients.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Server/ClientMessages.h"
#include "Server/MessageTypes.h"
#include "Server/RemoteDataSource.h"
#include "Server/ServerMessages.h"
#include "support/LogCapture.h"
#include "support/PracticeServerThread.h"
#include "support/RecordTestTools.h"
#include "support/RecordingReceiver.h"
#include "tools/WrappedDelta.h"
#include "tools/practice/PracticeWorld.h"

namespace {

namespace id = game::message_type;
using Clock = std::chrono::steady_clock;
using record_test::hex;

constexpr std::uint32_t kColor = 0xFF0000FF;
// The step by which the time in one sync must exceed the time in the sync before it.
constexpr std::uint64_t kMilliseconds = PracticeServer::kTick.count();

using Events = std::vector<RecordingReceiver::Event>;

// Events of other kinds, which are not messages, are left out whatever their type field holds.
std::size_t countOf(const Events& events, std::uint32_t type) {
    return static_cast<std::size_t>(
        std::count_if(events.begin(), events.end(), [type](const RecordingReceiver::Event& e) {
            return e.kind == RecordingReceiver::Kind::Message && e.type == type;
        }));
}

// True once `count` messages of the type have arrived in all.
bool waitForType(const RecordingReceiver& receiver, std::uint32_t type, std::size_t count) {
    // The count is taken over everything received since the connection began, not since this call.
    // To wait for a second answer of a type, a test has to pass 2; with 1 it would return at once
    // on the old one.
    return receiver.waitUntil(
        [type, count](const Events& events) { return countOf(events, type) >= count; });
}

// The newest record of a type, or a default one when none has arrived, so that a missing answer
// shows up as failed expectations and not as a call of `back` on an empty vector.
template <class R>
R last(const RecordingReceiver& receiver, std::uint32_t type) {
    const std::vector<R> records = receiver.records<R>(type);
    return records.empty() ? R{} : records.back();
}

// One client: the real data source, logging in with its token at the connect.
class Client {
public:
    // Without a token the login presents an empty one, which opens a new account.
    explicit Client(const std::string& service, const std::string& token = "")
        : _source(std::make_unique<RemoteDataSource>("127.0.0.1", service)) {
        RemoteDataSource* source = _source.get();
        // The token is copied into the callback, since the parameter is only a reference and may
        // be gone when the connection starts. The plain pointer stays valid as long as `_source`
        // owns the object.
        receiver.setWhenStarted([source, token](IServerStub*) {
            game::c2s_login_account login;
            login.token = token;
            login.version = 3;
            source->onLogin(login);
        });
        _source->setDataReceiver(&receiver);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // start is recorded here and the waits that follow fail as well.
        EXPECT_TRUE(_source->start());
    }

    IServerStub& server() { return *_source; }
    void leave() { _source->stop(); }

    // Sends nothing: the login went out at the connect, and this waits for its answer. Later calls
    // find the same answer and return at once, so tests call it freely.
    game::s2c_login_account login() {
        EXPECT_TRUE(waitForType(receiver, id::s2c_login_account, 1));
        return last<game::s2c_login_account>(receiver, id::s2c_login_account);
    }

    // Asks for a game and waits for the answer, the n-th of the connection.
    game::s2c_new_game enterGame(std::size_t n = 1) {
        // The login's answer is awaited first, so the game is never asked for on a connection that
        // is not logged in.
        login();
        game::c2s_new_game request;
        request.name = "me";
        request.size = {852, 640};
        request.skin.color = kColor;
        _source->onNewGame(request);
        // `n` counts the answers of the whole connection, so a second game needs `enterGame(2)`;
        // with 1 the first game's answer would end the wait before the new one is in.
        EXPECT_TRUE(waitForType(receiver, id::s2c_new_game, n));
        return last<game::s2c_new_game>(receiver, id::s2c_new_game);
    }

    // Waits for `count` more syncs than have arrived so far.
    void waitForSyncs(std::size_t count) {
        // The syncs already received are counted once, before the wait begins. With 5 received and
        // `count` 2, the wait lasts until 7 are there.
        EXPECT_TRUE(waitForType(receiver, id::s2c_map_sync,
                                countOf(receiver.events(), id::s2c_map_sync) + count));
    }

    // Declared before `_source` and therefore destroyed after it, so the connection never outlives
    // the receiver it reports to.
    RecordingReceiver receiver;

private:
    std::unique_ptr<RemoteDataSource> _source;
};

// Settings for a world with the given bots and length; a test passes 0 bots when it needs a chart
// or a field with its own players alone.
PracticeServer::Settings world(std::uint32_t bots, float gameSeconds = 120) {
    PracticeServer::Settings settings;
    settings.world.bots = bots;
    settings.world.gameSeconds = gameSeconds;
    return settings;
}

// The own ball's id in a new game's first state.
std::uint32_t ownBall(const game::s2c_new_game& game) {
    // An object counts as the ball when it belongs to the game's own player and has type 1.
    for (const game::map_object& object : game.info.add) {
        if (object.player_id == game.self.id && object.type == 1) {
            return object.id;
        }
    }
    // 0 stands for no ball found, which is what the tests check against.
    return 0;
}

// Where the ball was last said to be, from the new game's state and the syncs after it.
PracticeWorld::Point lastPosition(const RecordingReceiver& receiver, std::uint32_t ball) {
    // Replays the messages in order and lets the latest mention win. A ball that no message names
    // stays at the point's default.
    PracticeWorld::Point at;
    // The loop binds to a member of the temporary record, which keeps the whole record alive until
    // the loop ends.
    for (const game::map_object& object :
         last<game::s2c_new_game>(receiver, id::s2c_new_game).info.add) {
        at = object.id == ball ? PracticeWorld::Point{object.x, object.y} : at;
    }
    // A sync can name the ball as newly added or as updated. Where it does neither, the position
    // from before is kept.
    for (const auto& sync : receiver.records<game::s2c_map_sync>(id::s2c_map_sync)) {
        for (const game::map_object& object : sync.add) {
            at = object.id == ball ? PracticeWorld::Point{object.x, object.y} : at;
        }
        for (const game::map_object_update& update : sync.update) {
            at = update.id == ball ? PracticeWorld::Point{update.x, update.y} : at;
        }
    }
    return at;
}

// The log is captured from before the test body starts its server until after that server is
// destroyed, since the fixture outlives the body's variables.
class PracticeSession : public ::testing::Test {
protected:
    LogCapture log_;
};

TEST_F(PracticeSession, ALoginGetsATokenThatTheNextLoginPresentsAgain) {
    PracticeServerThread server;
    Client first(server.service());
    const game::s2c_login_account answer = first.login();
    EXPECT_FALSE(answer.token.empty());
    EXPECT_NE(answer.info.main.uid, 0u);
    EXPECT_EQ(answer.info.userdata, "");
    EXPECT_EQ(answer.server_tag, "practice");

    // The first client is still connected here, so the same account is logged in twice at once and
    // both get the same token.
    Client again(server.service(), answer.token);
    EXPECT_EQ(again.login().info.main.uid, answer.info.main.uid);
    EXPECT_EQ(again.login().token, answer.token);

    Client stranger(server.service(), "a token never handed out");
    const game::s2c_login_account other = stranger.login();
    EXPECT_NE(other.info.main.uid, answer.info.main.uid);
    EXPECT_NE(other.token, "a token never handed out");
    EXPECT_NE(other.token, answer.token);
}

TEST_F(PracticeSession, ANewGameBringsTheWorldThenSyncsTwentyTimesASecond) {
    PracticeServerThread server(world(3));
    Client client(server.service());
    const game::s2c_new_game game = client.enterGame();
    // The range below the full 120 seconds leaves room for the time that passes between the game's
    // start and the answer.
    EXPECT_GT(game.time_left, 110);
    EXPECT_LE(game.time_left, 120);
    EXPECT_EQ(game.map_w, 4000);
    EXPECT_EQ(game.map_h, 4000);
    EXPECT_FALSE(game.room.empty());
    EXPECT_EQ(game.self.name, "me");
    EXPECT_EQ(game.self.skin.color, kColor);
    EXPECT_NE(ownBall(game), 0u);
    EXPECT_EQ(game.info.weight, PracticeWorld::kStartMass);
    // The state holds more than the player's own ball.
    EXPECT_GT(game.info.add.size(), 1u);

    // Eleven syncs enclose ten intervals, which the timing check below measures.
    client.waitForSyncs(11);
    const auto syncs = client.receiver.records<game::s2c_map_sync>(id::s2c_map_sync);
    ASSERT_GE(syncs.size(), 11u);
    EXPECT_GE(syncs[0].time, game.info.time);
    for (std::size_t i = 1; i < syncs.size(); ++i) {
        // These are the server's own times, so they must advance by exactly one tick, however late
        // the messages arrive.
        EXPECT_EQ(syncs[i].time, syncs[i - 1].time + kMilliseconds) << i;
        EXPECT_EQ(syncs[i].self_rank.id, game.self.id);
        EXPECT_FALSE(syncs[i].rank.empty());
        // The player is in no team, so there are no teammates to report.
        EXPECT_TRUE(syncs[i].teammate.empty());
    }
    std::vector<Clock::time_point> arrivals;
    for (const RecordingReceiver::Event& event : client.receiver.events()) {
        if (event.kind == RecordingReceiver::Kind::Message && event.type == id::s2c_map_sync) {
            arrivals.push_back(event.at);
        }
    }
    // Ten intervals at 20 a second take 500 ms. Arrival depends on the machine's load, so the
    // limits are wide: they rule out syncs sent in one burst and a rate far too low.
    const auto ten = arrivals[10] - arrivals[0];
    EXPECT_GT(ten, std::chrono::milliseconds(300));
    EXPECT_LT(ten, std::chrono::milliseconds(2000));
}

TEST_F(PracticeSession, MovesSteerTheOwnBall) {
    PracticeServerThread server(world(0));
    Client client(server.service());
    const game::s2c_new_game game = client.enterGame();
    const std::uint32_t ball = ownBall(game);
    // The position before the move is taken from a running game, after the ball has been through a
    // couple of ticks.
    client.waitForSyncs(2);
    const PracticeWorld::Point before = lastPosition(client.receiver, ball);
    game::c2s_player_move right;
    // Angle 0 points along growing x, so only x may change below.
    right.angle = 0;
    right.speed = 1;
    ::testing::internal::CaptureStdout();
    client.server().onPlayerMove(right);
    // The client's call prints this text itself. Reading it back also ends the capture, which has
    // to happen before another can begin.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "speed wb:1");
    client.waitForSyncs(10);
    const PracticeWorld::Point after = lastPosition(client.receiver, ball);
    // The world wraps at 4000, so plain subtraction would fail for a ball that crosses the edge:
    // from 3990 to 50 it has moved 60 to the right, not 3940 to the left.
    EXPECT_GT(wrappedDelta(before.x, after.x, 4000), 40);
    EXPECT_NEAR(wrappedDelta(before.y, after.y, 4000), 0, 1);
}

// Asking again in mid-game is a rebirth: the player keeps the id and the room, while the ball is
// replaced by one with a new id and the starting mass.
TEST_F(PracticeSession, AnotherNewGameDuringTheGamePutsANewBallIn) {
    PracticeServerThread server(world(0));
    Client client(server.service());
    const game::s2c_new_game first = client.enterGame();
    client.waitForSyncs(1);
    const game::s2c_new_game second = client.enterGame(2);
    EXPECT_EQ(second.self.id, first.self.id);
    EXPECT_EQ(second.room, first.room);
    EXPECT_NE(ownBall(second), 0u);
    EXPECT_NE(ownBall(second), ownBall(first));
    // The answer itself names the old ball as removed, so a client can drop it without waiting for
    // a sync.
    const std::vector<std::uint32_t>& removed = second.info.remove;
    EXPECT_NE(std::find(removed.begin(), removed.end(), ownBall(first)), removed.end());
    EXPECT_EQ(second.info.weight, PracticeWorld::kStartMass);
}

TEST_F(PracticeSession, AnEndGameRequestEndsThePlayersGameAtOnceWithItsRanking) {
    PracticeServerThread server(world(3));
    Client client(server.service());
    const std::uint64_t uid = client.login().info.main.uid;
    const game::s2c_new_game game = client.enterGame();
    client.waitForSyncs(2);
    client.server().onEndGame(game::c2s_end_game{});
    // The wait must succeed before the result is read, as `last` would otherwise hand back an
    // empty record.
    ASSERT_TRUE(waitForType(client.receiver, id::s2c_end_game, 1));
    const auto end = last<game::s2c_end_game>(client.receiver, id::s2c_end_game);

    // Three bots and the player make four entries. The own entry comes last whatever its place;
    // the others stand before it in order of place.
    ASSERT_EQ(end.rank.size(), 4u);
    const game::rank_item_ex& own = end.rank.back();
    EXPECT_EQ(own.id, game.self.id);
    EXPECT_EQ(own.uid, uid);
    EXPECT_EQ(own.name, "me");
    std::vector<std::uint32_t> places{own.rank};
    // Stops before the last entry, which is the player's own and was put into `places` above.
    for (std::size_t i = 0; i + 1 < end.rank.size(); ++i) {
        EXPECT_EQ(end.rank[i].uid, 0u);  // the bots
        // Places rise strictly from bot to bot, with a gap where the player's own falls. If the
        // player is second, the bots read 1, 3, 4.
        EXPECT_TRUE(i == 0 || end.rank[i].rank > end.rank[i - 1].rank);
        places.push_back(end.rank[i].rank);
    }
    std::sort(places.begin(), places.end());
    // Sorted together, the places must be 1 to 4, with none shared and none left out.
    EXPECT_EQ(places, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    // Experience is 10 for each place from the bottom up and 20 for each kill. Second of four with
    // one kill gives 10 * (4 - 2 + 1) + 20 = 50; first without a kill gives 40.
    EXPECT_EQ(end.exp, 10.0 * (4 - own.rank + 1) + 20.0 * own.kill);
    // Most of the 120 seconds are left: the player's part has ended, not the world's time.
    EXPECT_GT(end.time_left, 100);

    // The count is taken after the end of the game has arrived. The 300 ms pause spans six ticks,
    // so a player still being sent syncs would show.
    const std::size_t syncs = countOf(client.receiver.events(), id::s2c_map_sync);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(countOf(client.receiver.events(), id::s2c_map_sync), syncs);

    game::c2s_account_info request;
    // `uid_list` asks for full records, answered in `info`; the short ones are asked for through
    // `uid_main_list` and come in `main_info`.
    request.uid_list = {uid};
    client.server().onAccountInfoRequest(request);
    ASSERT_TRUE(waitForType(client.receiver, id::s2c_account_info, 1));
    const auto accounts = last<game::s2c_account_info>(client.receiver, id::s2c_account_info);
    ASSERT_EQ(accounts.info.size(), 1u);
    // The account was new at the login and started with no experience, so its total equals what
    // this one game gave.
    EXPECT_EQ(accounts.info[0].main.exp, end.exp);
    EXPECT_EQ(accounts.info[0].achievement.game_count, 1u);
}

TEST_F(PracticeSession, AGameEndsAfterItsLengthAndTheNextRequestStartsANewOne) {
    // Two bots and a game of one second, so the end comes by time and without any request.
    PracticeServerThread server(world(2, 1));
    Client client(server.service());
    const game::s2c_new_game first = client.enterGame();
    EXPECT_LE(first.time_left, 1);
    ASSERT_TRUE(waitForType(client.receiver, id::s2c_end_game, 1));
    const auto end = last<game::s2c_end_game>(client.receiver, id::s2c_end_game);
    EXPECT_EQ(end.time_left, 0);
    // The two bots and the player, whose entry again comes last.
    ASSERT_EQ(end.rank.size(), 3u);
    EXPECT_EQ(end.rank.back().id, first.self.id);
    EXPECT_TRUE(log_.contains("practice server: game 1 is over"));

    // The second answer on this connection, hence 2. It brings another room, unlike a rebirth
    // within a game.
    const game::s2c_new_game second = client.enterGame(2);
    EXPECT_NE(second.room, first.room);
    // More than half of the one second is left, so the clock has started afresh.
    EXPECT_GT(second.time_left, 0.5f);
    EXPECT_GT(ownBall(second), ownBall(first));  // ids go on from the last game
}

TEST_F(PracticeSession, AnAccountUpdateIsWhatTheNextLoginReturns) {
    PracticeServerThread server;
    Client first(server.service());
    const std::string token = first.login().token;
    game::c2s_update_account update;
    update.name = "Ann";
    update.nickname = "A";
    update.face = "4000001";
    update.userdata = "0,0,4278190335,,,,,,,0,0,0,0,0";
    first.server().onUpdateAccount(update);
    first.server().onFindOnlineUsers(game::c2s_random_online_list{});         // a round trip: the
    ASSERT_TRUE(waitForType(first.receiver, id::s2c_random_online_list, 1));  // update is in

    // A second connection with the same token reads the account from the server, so the values
    // cannot come from anything the first client kept.
    Client next(server.service(), token);
    const game::account_info account = next.login().info;
    EXPECT_EQ(account.main.name, "Ann");
    EXPECT_EQ(account.nickname, "A");
    EXPECT_EQ(account.main.face, "4000001");
    EXPECT_EQ(account.userdata, update.userdata);
}

TEST_F(PracticeSession, PlayersAndAccountsAreAnsweredOnceForEachIdKnown) {
    PracticeServerThread server(world(2));
    Client client(server.service());
    const std::uint64_t uid = client.login().info.main.uid;
    const game::s2c_new_game game = client.enterGame();
    client.waitForSyncs(1);
    std::uint32_t bot = 0;
    // The chart in a sync lists the players by id and is where the test learns a bot's.
    for (const game::rank_item& entry :
         last<game::s2c_map_sync>(client.receiver, id::s2c_map_sync).rank) {
        // Ends with the id of the last entry that is not the player; 0 remains if there is none,
        // and the test stops there.
        bot = entry.id != game.self.id ? entry.id : bot;
    }
    ASSERT_NE(bot, 0u);

    game::c2s_player_info players;
    // Both known ids are asked for twice, with an unknown one in between. The answer has two
    // entries, in the order of first mention: the player, then the bot.
    players.id_list = {game.self.id, bot, 999999, bot, game.self.id};
    client.server().onPlayerInfoRequest(players);
    ASSERT_TRUE(waitForType(client.receiver, id::s2c_player_info, 1));
    const auto answer = last<game::s2c_player_info>(client.receiver, id::s2c_player_info);
    ASSERT_EQ(answer.info.size(), 2u);
    EXPECT_EQ(answer.info[0].name, "me");
    EXPECT_EQ(answer.info[0].skin.color, kColor);
    EXPECT_EQ(answer.info[1].id, bot);
    EXPECT_EQ(answer.info[1].name.rfind("Bot ", 0), 0u);

    game::c2s_account_info accounts;
    // The same rule for accounts: one known uid given twice and one unknown make a single record.
    accounts.uid_main_list = {uid, 424242, uid};
    client.server().onAccountInfoRequest(accounts);
    ASSERT_TRUE(waitForType(client.receiver, id::s2c_account_info, 1));
    const auto records = last<game::s2c_account_info>(client.receiver, id::s2c_account_info);
    ASSERT_EQ(records.main_info.size(), 1u);
    EXPECT_EQ(records.main_info[0].uid, uid);
    // The account's client is connected, so its status is 1.
    EXPECT_EQ(records.main_info[0].status, 1u);
    EXPECT_TRUE(records.info.empty());
}

TEST_F(PracticeSession, TwoClientsShareTheWorldAndATeam) {
    PracticeServerThread server(world(0));
    Client a(server.service());
    Client b(server.service());
    const std::uint64_t uidA = a.login().info.main.uid;
    const std::uint64_t uidB = b.login().info.main.uid;
    const game::s2c_new_game gameA = a.enterGame();
    const game::s2c_new_game gameB = b.enterGame();
    EXPECT_EQ(gameA.room, gameB.room);
    EXPECT_NE(gameA.self.id, gameB.self.id);
    // The first of these syncs may have been on its way before B came in; the next has both
    // players in its chart.
    a.waitForSyncs(2);
    EXPECT_EQ(last<game::s2c_map_sync>(a.receiver, id::s2c_map_sync).rank.size(), 2u);

    // The steps build on each other: A needs a team before inviting B, and B can accept only after
    // the invitation has arrived, so each answer is awaited before the next request.
    a.server().onTeamCreate(game::c2s_team_create{"duo", 0});
    ASSERT_TRUE(waitForType(a.receiver, id::s2c_team_info, 1));
    a.server().onFindOnlineUsers(game::c2s_random_online_list{});
    ASSERT_TRUE(waitForType(a.receiver, id::s2c_random_online_list, 1));
    // The list leaves out the one who asks, so A sees B alone.
    EXPECT_EQ(last<game::s2c_random_online_list>(a.receiver, id::s2c_random_online_list).list,
              std::vector<std::uint64_t>{uidB});

    a.server().onTeamInvite(game::c2s_team_invite{{uidB, 0}});
    ASSERT_TRUE(waitForType(b.receiver, id::s2c_team_push, 1));
    EXPECT_EQ(last<game::s2c_team_push>(b.receiver, id::s2c_team_push).uid, uidA);
    // The low 32 bits of this value are all zero, so a token cut to 32 bits anywhere on its way
    // would come back as 0 and fail the comparison below.
    const std::uint64_t token = 27ull << 32;
    b.server().onTeamAccept(game::c2s_team_accept{{uidA, token}});
    ASSERT_TRUE(waitForType(b.receiver, id::s2c_team_info, 1));
    // A's first team message answered the creation; the second tells of B's joining.
    ASSERT_TRUE(waitForType(a.receiver, id::s2c_team_info, 2));
    const auto joined = last<game::s2c_team_info>(b.receiver, id::s2c_team_info);
    EXPECT_EQ(joined.leader_uid, uidA);
    EXPECT_EQ(joined.name, "duo");
    // The leader is named apart, in `leader_uid`, and does not appear among the members.
    EXPECT_EQ(joined.member, std::vector<std::uint64_t>{uidB});
    EXPECT_EQ(joined.token, token);
    // The token goes back only to the one who accepted with it; the leader's copy carries 0.
    EXPECT_EQ(last<game::s2c_team_info>(a.receiver, id::s2c_team_info).token, 0u);
}

TEST_F(PracticeSession, AClientThatLeavesIsTakenOutOfTheWorld) {
    PracticeServerThread server(world(0));
    Client stays(server.service());
    const game::s2c_new_game game = stays.enterGame();
    std::uint32_t leaverId = 0;
    {
        Client leaves(server.service());
        leaverId = leaves.enterGame().self.id;
        // Makes sure that the chart held both players first, so the later drop to one entry really
        // comes from the leaving.
        stays.waitForSyncs(2);
        EXPECT_EQ(last<game::s2c_map_sync>(stays.receiver, id::s2c_map_sync).rank.size(), 2u);
        leaves.leave();
    }
    // Only the last sync counts: the one that left may still be in earlier charts.
    EXPECT_TRUE(stays.receiver.waitUntil([](const Events& events) {
        // Walks back from the newest event and decides by the first sync met, whose chart must
        // have a single entry.
        for (auto event = events.rbegin(); event != events.rend(); ++event) {
            if (event->type == id::s2c_map_sync) {
                return std::any_cast<game::s2c_map_sync>(event->record).rank.size() == 1;
            }
        }
        // No sync among the events yet, so the wait goes on.
        return false;
    }));
    game::c2s_player_info players;
    // The player who left is now treated like any unknown id and is skipped in the answer.
    players.id_list = {leaverId, game.self.id};
    stays.server().onPlayerInfoRequest(players);
    ASSERT_TRUE(waitForType(stays.receiver, id::s2c_player_info, 1));
    const auto answer = last<game::s2c_player_info>(stays.receiver, id::s2c_player_info);
    ASSERT_EQ(answer.info.size(), 1u);
    EXPECT_EQ(answer.info[0].id, game.self.id);
}

// A peer that writes what a test gives it and tells whether the server hung up.
class RawPeer {
public:
    explicit RawPeer(const std::string& service) : _socket(_loop) {
        asio::ip::tcp::resolver resolver(_loop);
        asio::connect(_socket, resolver.resolve("127.0.0.1", service));
    }

    void write(const std::vector<std::uint8_t>& bytes) {
        asio::write(_socket, asio::buffer(bytes));
    }

    // Bytes the server sent within the time; `closed` tells whether it hung up.
    std::vector<std::uint8_t> read(std::chrono::milliseconds within, bool& closed) {
        std::vector<std::uint8_t> bytes(4096);
        std::size_t got = 0;
        closed = false;
        // The handler writes to this function's local variables through references, so it must
        // have run before the function returns; the steps below see to that.
        _socket.async_read_some(asio::buffer(bytes),
                                [&](const asio::error_code& error, std::size_t n) {
                                    closed = static_cast<bool>(error);
                                    got = n;
                                });
        // A run that finished its work leaves the loop stopped. Without the restart, a second
        // `read` would return at once with its handler still pending.
        _loop.restart();
        _loop.run_for(within);
        // A loop that is not stopped still has the read pending, so the time ran out. Cancelling
        // makes the handler due, and the further run carries it out while its variables still
        // exist.
        if (!_loop.stopped()) {
            _socket.cancel();
            _loop.run();
            // The cancelled read also reports an error, which must not count as the server hanging
            // up.
            closed = false;
        }
        bytes.resize(got);
        return bytes;
    }

private:
    // Declared before the socket, which is built on the loop and has to be destroyed before it.
    asio::io_context _loop;
    asio::ip::tcp::socket _socket;
};

TEST_F(PracticeSession, ABrokenClientLosesItsConnectionAndTheOthersPlayOn) {
    PracticeServerThread server(world(0));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"a header that is not one", hex("09 04 02 1f 00 02"), "sent a malformed frame header"},
        {"a frame longer than the client's buffer", hex("03 06 81 fb ff 02"),
         "sent a malformed frame header"},
        {"a login whose body is broken", hex("03 04 04 02 03 04 a0 01"),
         "malformed request of type 2 from connection"},
    };
    for (const Case& c : cases) {
        RawPeer peer(server.service());
        peer.write(c.bytes);
        bool closed = false;
        // The wait is only an upper limit: the read ends as soon as the server hangs up, and no
        // byte may have come before that.
        EXPECT_TRUE(peer.read(RecordingReceiver::kWait, closed).empty()) << c.what;
        EXPECT_TRUE(closed) << c.what;
        EXPECT_TRUE(log_.contains(c.logged)) << c.what;
    }

    // A well-formed request that the server does not handle is logged and passed over, and the
    // connection stays open.
    RawPeer unmodelled(server.service());
    unmodelled.write(record_test::frameOf(game::c2s_buy_item{}, id::c2s_buy_item));
    // The login follows on the same connection, so the bytes read below show that requests after
    // the unhandled one are still answered.
    unmodelled.write(record_test::frameOf(game::c2s_login_account{}, id::c2s_login_account));
    bool closed = false;
    EXPECT_FALSE(unmodelled.read(RecordingReceiver::kWait, closed).empty());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(log_.contains("request of type 33 from connection"));

    // After all the broken peers, a regular client can still connect and log in to the same
    // server.
    Client client(server.service());
    EXPECT_FALSE(client.login().token.empty());
}

}  // namespace

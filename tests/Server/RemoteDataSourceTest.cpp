// The connection end to end against a loopback game server: connect and login, dispatch on the
// network thread, closes by either side, reconnects, request order across threads, and what a
// broken or hostile server can do to the client.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Server/ClientMessages.h"
#include "Server/MessageTypes.h"
#include "Server/NetClient.h"
#include "Server/RemoteDataSource.h"
#include "Server/ServerMessages.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/RecordTestTools.h"
#include "support/RecordingReceiver.h"
#include "support/RefusingPort.h"
#include "support/ServerFrames.h"

namespace {

using Kind = RecordingReceiver::Kind;
using frame_test::Bytes;
using record_test::frameOf;
using record_test::hex;
using record_test::text;
using record_test::toHex;
namespace id = game::message_type;

// How long a test waits before it concludes that something did not happen. Checks for an absent or
// second notice only cover what arrives within this time.
constexpr std::chrono::milliseconds kQuiet{200};

// The version is fixed because one test compares the encoding of login("") byte for byte; changing
// it here changes the bytes expected there.
game::c2s_login_account login(const std::string& token) {
    game::c2s_login_account request;
    request.token = token;
    request.version = 3;
    return request;
}

// Tests hold their data source in a local variable, which is destroyed before the fixture's
// members. The network thread can therefore use the receiver and the log for as long as the source
// lives.
class Connection : public ::testing::Test {
protected:
    // A started data source whose receiver logs in at every connect, as the data hub does.
    std::unique_ptr<RemoteDataSource> connect(const std::string& host = "127.0.0.1") {
        auto source = std::make_unique<RemoteDataSource>(host, server_.service());
        // The callback cannot share the unique_ptr, so it keeps the bare address. That stays valid
        // when the pointer is returned to the test, because the object itself does not move.
        RemoteDataSource* raw = source.get();
        // Set before start(), since the notice comes on the network thread and could otherwise run
        // before the callback is in place.
        receiver_.setWhenStarted([raw](IServerStub*) { raw->onLogin(login("")); });
        source->setDataReceiver(&receiver_);
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(source->start());
        EXPECT_TRUE(server_.waitForClients(1));
        return source;
    }

    // Connects and takes the login frame off the server.
    std::unique_ptr<RemoteDataSource> connectAndLogIn() {
        // Taking the login off here means that the next frame a test reads is the first request it
        // made itself.
        auto source = connect();
        EXPECT_TRUE(server_.nextFrame().has_value());
        return source;
    }

    // Members are destroyed in reverse order, so the log capture, declared first, outlasts the
    // server and the receiver.
    LogCapture log_;
    LoopbackServer server_;
    RecordingReceiver receiver_;
};

TEST_F(Connection, TheLoginSentOnConnectArrivesAsItsExactBytes) {
    auto source = connect();
    const auto frame = server_.nextFrame();
    ASSERT_TRUE(frame.has_value());
    // Compared as raw bytes, not decoded, so that an error made alike by the encoder and the
    // decoder cannot cancel out.
    EXPECT_EQ(toHex(frame->bytes), "03 04 03 02 02 03 03");
    EXPECT_EQ(frame->type, id::c2s_login_account);
    EXPECT_EQ(log_.count("connect to 127.0.0.1:" + server_.service()), 1u);
}

TEST_F(Connection, ServerMessagesReachTheReceiverInOrderOnTheNetworkThread) {
    auto source = connectAndLogIn();
    const game::s2c_map_sync large = frame_test::mapSync(1500, 2);
    server_.send(game::s2c_action{1, 2}, id::s2c_action);
    // Pieces of 16 bytes let one frame arrive over several reads, so the client has to put it
    // together before dispatching it.
    server_.sendInPieces(frameOf(frame_test::mapSync(3, 1), id::s2c_map_sync), 16);
    // Here two frames go out in one send, so a single read can bring both; the second has to be
    // dispatched without waiting for more data.
    server_.sendRaw(frame_test::joined({frameOf(game::s2c_team_push{4, 5}, id::s2c_team_push),
                                        frameOf(game::s2c_team_start{}, id::s2c_team_start)}));
    server_.sendInPieces(frameOf(large, id::s2c_map_sync), 2048);
    ASSERT_TRUE(receiver_.waitFor(Kind::Message, 5));

    EXPECT_EQ(receiver_.messageTexts(),
              (std::vector<std::string>{
                  text(game::s2c_action{1, 2}), text(frame_test::mapSync(3, 1)),
                  text(game::s2c_team_push{4, 5}), text(game::s2c_team_start{}), text(large)}));
    const std::vector<RecordingReceiver::Event> events = receiver_.events();
    // The start notice has to come before the messages, and its thread is the one the other events
    // are compared with below.
    ASSERT_EQ(events.front().kind, Kind::Start);
    EXPECT_NE(events.front().stub, source.get());  // the connection itself
    for (const RecordingReceiver::Event& event : events) {
        EXPECT_NE(event.thread, std::this_thread::get_id());
        EXPECT_EQ(event.thread, events.front().thread);
    }
}

// Whatever ends the connection, the receiver hears of it exactly once, from the data source.
TEST_F(Connection, ADroppedConnectionGivesExactlyOneStopNotice) {
    // The lambdas in the table capture nothing, which lets them convert to the plain function
    // pointer held in end.
    struct Case {
        const char* what;
        void (*end)(LoopbackServer&);
        const char* logged;
    };
    const Case cases[] = {
        {"the server closes", [](LoopbackServer& s) { s.closeClient(); }, "doReadHeader() error"},
        {"the server resets", [](LoopbackServer& s) { s.resetClient(); }, "doReadHeader() error"},
        {"a malformed header", [](LoopbackServer& s) { s.sendRaw(hex("09 04 02 a1 00 02")); },
         "malformed header"},
        {"a frame longer than the buffer",
         [](LoopbackServer& s) { s.sendRaw(hex("03 07 81 fb ff 80 a1")); },
         "longer than the buffer"},
    };
    // Each case has its own log, server and receiver, so the counts of exactly one below belong to
    // that ending alone and do not add up over the loop.
    for (const Case& c : cases) {
        LogCapture log;
        LoopbackServer server;
        RecordingReceiver receiver;
        auto source = std::make_unique<RemoteDataSource>("127.0.0.1", server.service());
        source->setDataReceiver(&receiver);
        ASSERT_TRUE(source->start()) << c.what;
        ASSERT_TRUE(server.waitForClients(1)) << c.what;
        // The ending must not begin before the client has seen its connection; otherwise it could
        // fail in the connect and not in the header read the log text stands for.
        ASSERT_TRUE(receiver.waitFor(Kind::Start, 1)) << c.what;
        c.end(server);
        ASSERT_TRUE(receiver.waitFor(Kind::Stop, 1)) << c.what;
        source.reset();  // joins the network thread: every notice has been given by now
        EXPECT_EQ(receiver.count(Kind::Stop), 1u) << c.what;
        EXPECT_EQ(receiver.events().back().kind, Kind::Stop) << c.what;
        EXPECT_EQ(log.count(c.logged), 1u) << c.what;
    }
}

TEST_F(Connection, TheStopNoticeNamesTheDataSource) {
    auto source = connectAndLogIn();
    server_.closeClient();
    ASSERT_TRUE(receiver_.waitFor(Kind::Stop, 1));
    // The start notice hands over the connection, but the stop notice hands over the data source,
    // so a receiver cannot match the two by comparing stubs.
    EXPECT_EQ(receiver_.events().back().stub, source.get());
}

TEST_F(Connection, ANewDataSourceConnectsAgainAfterAStop) {
    auto first = connectAndLogIn();
    server_.closeClient();
    ASSERT_TRUE(receiver_.waitFor(Kind::Stop, 1));
    // Joins the first network thread before the callback is replaced below, so the old callback
    // cannot be running while it is changed.
    first.reset();

    auto second = std::make_unique<RemoteDataSource>("127.0.0.1", server_.service());
    RemoteDataSource* raw = second.get();
    // Replaces the callback that holds the address of the first source. Left in place, it would
    // call through a dangling pointer when the second connection starts.
    receiver_.setWhenStarted([raw](IServerStub*) { raw->onLogin(login("token")); });
    second->setDataReceiver(&receiver_);
    ASSERT_TRUE(second->start());
    // The count includes the first connection although it is closed, hence 2.
    ASSERT_TRUE(server_.waitForClients(2));
    const auto frame = server_.nextFrame();
    ASSERT_TRUE(frame.has_value());
    // The first login had an empty token, so this value proves that the frame comes from the
    // second source.
    EXPECT_EQ(frame->decode<game::c2s_login_account>().token, "token");
    server_.send(game::s2c_action{3, 3}, id::s2c_action);
    EXPECT_TRUE(receiver_.waitFor(Kind::Message, 1));
    EXPECT_EQ(receiver_.count(Kind::Start), 2u);
}

TEST_F(Connection, EveryRequestOperationSendsItsRecordUnderItsType) {
    auto source = connectAndLogIn();
    struct Sent {
        std::uint32_t type;
        Bytes body;
    };
    std::vector<Sent> sent;
    // Calls the operation through a pointer to a member of IServerStub, which still reaches the
    // override in RemoteDataSource, and stores the type and body the server should see. Expected
    // and sent values come from the same record, so they cannot drift apart.
    auto request = [&](auto operation, const auto& record, std::uint32_t type) {
        (source.get()->*operation)(record);
        sent.push_back(Sent{type, record_test::encode(record)});
    };
    game::c2s_new_game game;
    game.name = "me";
    game.size = {852, 640};
    game::c2s_player_move move;
    move.angle = 0.5f;
    move.speed = 1;
    game::c2s_player_info players;
    players.id_list = {1, 2};
    game::c2s_account_info accounts;
    accounts.uid_main_list = {7};
    game::c2s_team_accept accept;
    accept.uid = 5;
    // Gives 115964116993, a value that does not fit 32 bits, so a token cut to its lower half
    // would arrive as 1 and fail the comparison. The ull suffix is needed because shifting a
    // 32-bit int by 32 is undefined.
    accept.token = (27ull << 32) | 1;
    game::c2s_update_account update;
    update.userdata = "u";
    game::c2s_buy_item buy;
    buy.id = "4000001";
    buy.count = 1;
    ::testing::internal::CaptureStdout();
    request(&IServerStub::onLogin, login("t"), id::c2s_login_account);
    request(&IServerStub::onSetScreenSize, game::c2s_screen_size{852, 640}, id::c2s_screen_size);
    request(&IServerStub::onNewGame, game, id::c2s_new_game);
    request(&IServerStub::onPlayerMove, move, id::c2s_player_move);
    request(&IServerStub::onPlayerInfoRequest, players, id::c2s_player_info);
    request(&IServerStub::onPlayerSplit, game::c2s_player_split{}, id::c2s_player_split);
    request(&IServerStub::onPlayerEmit, game::c2s_player_emit{}, id::c2s_player_emit);
    request(&IServerStub::onAccountInfoRequest, accounts, id::c2s_account_info);
    request(&IServerStub::onTeamCreate, game::c2s_team_create{"team", 0}, id::c2s_team_create);
    request(&IServerStub::onTeamLeave, game::c2s_team_leave{}, id::c2s_team_leave);
    request(&IServerStub::onTeamInvite, game::c2s_team_invite{{9, 0}}, id::c2s_team_invite);
    request(&IServerStub::onTeamKick, game::c2s_team_kick{{8, 0}}, id::c2s_team_kick);
    request(&IServerStub::onTeamAccept, accept, id::c2s_team_accept);
    request(&IServerStub::onUpdateAccount, update, id::c2s_update_account);
    request(&IServerStub::onFindOnlineUsers, game::c2s_random_online_list{},
            id::c2s_random_online_list);
    request(&IServerStub::onEndGame, game::c2s_end_game{}, id::c2s_end_game);
    request(&IServerStub::onBuyItem, buy, id::c2s_buy_item);
    request(&IServerStub::onPropertyInfo, game::c2s_property_info{3, 77}, id::c2s_property_info);
    request(&IServerStub::onNewObserve, game::c2s_new_observe{77, 4}, id::c2s_new_observe);
    // The whole standard output of the calls has to equal this text, so an extra print in one of
    // the operations fails here too.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "speed wb:1");

    // All the requests were made before the first is read back, so this checks their order as well
    // as their types and bodies.
    for (const Sent& expected : sent) {
        const auto frame = server_.nextFrame();
        ASSERT_TRUE(frame.has_value()) << expected.type;
        EXPECT_EQ(frame->type, expected.type);
        EXPECT_EQ(toHex(frame->body), toHex(expected.body)) << expected.type;
    }
}

TEST_F(Connection, RequestsFromTwoThreadsReachTheSocketInPostOrder) {
    auto source = connectAndLogIn();
    // Both bursts fit the write queue together, so none is refused as a server not reading.
    constexpr int kEach = static_cast<int>(NetClient::kMaxQueuedWrites / 2) - 1;
    // Guards posted and also ties each post to its entry in the list.
    std::mutex order;
    std::vector<std::uint64_t> posted;
    auto issue = [&](std::uint64_t thread) {
        for (int i = 0; i < kEach; ++i) {
            game::c2s_team_kick kick;
            // The thread number fills the upper 32 bits and the index the lower ones, so no two
            // requests share a uid. Thread 2 with index 3 gives 8589934595.
            kick.uid = thread << 32 | static_cast<std::uint64_t>(i);
            // Covers both the post and the push_back. With the lock on the list alone, the other
            // thread could post in between and posted would no longer be the true order.
            std::lock_guard<std::mutex> lock(order);
            source->onTeamKick(kick);
            posted.push_back(kick.uid);
        }
    };
    std::thread a(issue, 1);
    std::thread b(issue, 2);
    a.join();
    b.join();

    std::vector<std::uint64_t> arrived;
    for (int i = 0; i < 2 * kEach; ++i) {
        const auto frame = server_.nextFrame();
        ASSERT_TRUE(frame.has_value()) << i;
        ASSERT_EQ(frame->type, id::c2s_team_kick);
        arrived.push_back(frame->decode<game::c2s_team_kick>().uid);
    }
    EXPECT_EQ(arrived, posted);
}

TEST_F(Connection, ARefusedConnectReportsFailureOnce) {
    const RefusingPort refusing;
    RemoteDataSource source("127.0.0.1", refusing.port());
    source.setDataReceiver(&receiver_);
    ASSERT_TRUE(source.start());
    ASSERT_TRUE(receiver_.waitFor(Kind::Stop, 1));
    // The first notice has already arrived; the pause gives a wrong second one time to show up
    // before the count is taken.
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(receiver_.count(Kind::Stop), 1u);
    EXPECT_EQ(receiver_.count(Kind::Start), 0u);
    EXPECT_EQ(log_.count("connect failed, ec=("), 1u);
}

TEST_F(Connection, AnEmptyHostReachesTheLoopbackAfterTheEndpointsThatRefuse) {
    auto source = connect("");
    ASSERT_TRUE(server_.nextFrame().has_value());
    // An endpoint that refuses while others remain to be tried is not a failed connect, so nothing
    // may be logged for it.
    EXPECT_EQ(log_.count("connect failed"), 0u);
}

// The lookup runs on the network thread, so a slow one never holds up the caller; a failed one
// ends the attempt like a refused connect.
TEST_F(Connection, AnUnresolvableServerGivesOneStopNoticeFromTheNetworkThread) {
    RemoteDataSource source("127.0.0.1", "no-such-service");
    source.setDataReceiver(&receiver_);
    ::testing::internal::CaptureStderr();
    // start() succeeds even though the service cannot be resolved; the failure is only known later
    // and comes as the stop notice.
    ASSERT_TRUE(source.start());
    // The result is kept and the capture ended before asserting. An ASSERT that returned earlier
    // would leave stderr captured, and GoogleTest allows only one such capture at a time.
    const bool stopped = receiver_.waitFor(Kind::Stop, 1);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(stopped);
    // rfind with position 0 tests for a prefix. The rest of the message comes from the system and
    // may differ between platforms.
    EXPECT_EQ(errors.rfind("Exception: resolve: ", 0), 0u) << errors;
    EXPECT_EQ(log_.count("connect to 127.0.0.1:no-such-service"), 1u);
    // With no connection left, a request and a question for the address must have no effect; the
    // single event checked below shows that they cause no further notice.
    source.onEndGame(game::c2s_end_game{});
    EXPECT_EQ(source.selfIP(), "");
    std::this_thread::sleep_for(kQuiet);
    const std::vector<RecordingReceiver::Event> events = receiver_.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].stub, &source);
    EXPECT_NE(events[0].thread, std::this_thread::get_id());
}

TEST_F(Connection, RequestsBeforeStartAreDropped) {
    RemoteDataSource source("127.0.0.1", server_.service());
    // There is no connection yet to carry this request, so the call simply has to return. The
    // first frame the server sees is the login from the start notice.
    source.onEndGame(game::c2s_end_game{});
    receiver_.setWhenStarted([&source](IServerStub*) { source.onLogin(login("")); });
    source.setDataReceiver(&receiver_);
    ASSERT_TRUE(source.start());
    const auto frame = server_.nextFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->type, id::c2s_login_account);
}

// The empty host resolves to ::1, which refuses, then to 127.0.0.1: a write begun on the first
// socket would fail when the connect moves on to the second.
TEST_F(Connection, ARequestMadeWhileConnectingWaitsForTheConnection) {
    // No start callback is set, so nothing logs in and the request itself is the first frame to
    // expect.
    RemoteDataSource source("", server_.service());
    source.setDataReceiver(&receiver_);
    ASSERT_TRUE(source.start());
    source.onEndGame(game::c2s_end_game{});
    const auto frame = server_.nextFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->type, id::c2s_end_game);
    EXPECT_EQ(receiver_.count(Kind::Stop), 0u);
    EXPECT_EQ(log_.count("error"), 0u);
}

// The start notice runs only once the main thread has asked for the end of a game, so that
// request is always made while connecting.
TEST_F(Connection, NoRequestReachesTheServerAheadOfTheLogin) {
    RemoteDataSource source("", server_.service());
    std::promise<void> asked;
    // A shared_future can be copied into the callback, while a std::future could only be moved.
    std::shared_future<void> askedDone = asked.get_future().share();
    receiver_.setWhenStarted([&source, askedDone](IServerStub*) {
        // The wait is bounded so that a test that stops early cannot block the network thread for
        // good.
        askedDone.wait_for(LoopbackServer::kWait);
        source.onLogin(login("t"));
    });
    source.setDataReceiver(&receiver_);
    ASSERT_TRUE(source.start());
    source.onEndGame(game::c2s_end_game{});
    // Released only after the request has been made. The login is thus asked for second but has to
    // arrive first.
    asked.set_value();
    std::vector<std::uint32_t> types;
    for (int i = 0; i < 2; ++i) {
        const auto frame = server_.nextFrame();
        ASSERT_TRUE(frame.has_value()) << i;
        types.push_back(frame->type);
    }
    EXPECT_EQ(types, (std::vector<std::uint32_t>{id::c2s_login_account, id::c2s_end_game}));
}

// Each read brings about one world update, and each update asks three questions, as the hub's
// player-information requests do in a busy battle: more requests than one write per read
// could carry.
TEST_F(Connection, RequestsMadeFasterThanOnePerReadAllReachTheServer) {
    auto source = connectAndLogIn();
    constexpr std::uint64_t kUpdates = 400;
    constexpr std::uint64_t kAsksPerUpdate = 3;
    RemoteDataSource* raw = source.get();
    // Only the callback on the network thread uses this counter once the test is running, so it
    // needs no lock.
    std::uint64_t asked = 0;
    receiver_.setWhenMessage([raw, &asked](std::uint32_t) {
        for (std::uint64_t i = 0; i < kAsksPerUpdate; ++i) {
            game::c2s_team_kick kick;
            // Numbers the requests without gaps: the first update asks 0, 1 and 2, and the last of
            // the 400 asks 1197, 1198 and 1199.
            kick.uid = asked++;
            raw->onTeamKick(kick);
        }
    });
    std::vector<Bytes> updates;
    for (std::uint64_t i = 0; i < kUpdates; ++i) {
        updates.push_back(frameOf(frame_test::mapSync(40, i), id::s2c_map_sync));
    }
    // Keeps the premise of the test true if the record or the read size changes: one update fits
    // in a read, but two do not.
    ASSERT_GT(updates.front().size(), MessageData::kReadSize / 2);
    ASSERT_LT(updates.front().size(), MessageData::kReadSize);
    server_.sendRaw(frame_test::joined(updates));

    // Expects 1200 frames with consecutive uids, so a lost request and a swapped pair both fail at
    // the exact index.
    for (std::uint64_t i = 0; i < kUpdates * kAsksPerUpdate; ++i) {
        const auto frame = server_.nextFrame();
        ASSERT_TRUE(frame.has_value()) << i;
        ASSERT_EQ(frame->decode<game::c2s_team_kick>().uid, i);
    }
    EXPECT_EQ(receiver_.count(Kind::Stop), 0u);
    EXPECT_EQ(log_.count("write queue full"), 0u);
}

TEST_F(Connection, AfterStopNothingIsDispatchedAndNoNoticeFollows) {
    auto source = connectAndLogIn();
    server_.send(game::s2c_action{1, 1}, id::s2c_action);
    // Makes sure that dispatch was working before the stop, so the silence afterwards means
    // something.
    ASSERT_TRUE(receiver_.waitFor(Kind::Message, 1));
    source->stop();
    // The message and the request after stop() must both go nowhere: the count stays at one
    // message.
    server_.send(game::s2c_action{2, 2}, id::s2c_action);
    source->onEndGame(game::c2s_end_game{});
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(receiver_.messageTypes().size(), 1u);
    // The caller ended the connection itself, so unlike a drop it is not reported.
    EXPECT_EQ(receiver_.count(Kind::Stop), 0u);
    EXPECT_TRUE(server_.waitForClientClose());
}

TEST_F(Connection, AMalformedBodyIsDroppedAndTheConnectionStays) {
    auto source = connectAndLogIn();
    server_.sendRaw(hex("03 05 04 80 a3 03 04 a0 03"));
    // Unlike a malformed header, which ends the connection, a bad body costs only its own message.
    // That this one is decoded correctly shows that reading went on at the right frame boundary.
    server_.send(game::s2c_action{6, 6}, id::s2c_action);
    ASSERT_TRUE(receiver_.waitFor(Kind::Message, 1));
    EXPECT_EQ(receiver_.messageTexts(), std::vector<std::string>{text(game::s2c_action{6, 6})});
    EXPECT_EQ(receiver_.count(Kind::Stop), 0u);
    EXPECT_EQ(log_.count("malformed body"), 1u);
}

TEST_F(Connection, AServerThatStopsReadingGetsItsConnectionClosed) {
    auto source = connectAndLogIn();
    server_.stopReading();
    game::c2s_update_account update;
    // Large bodies fill the socket buffers quickly: 100 requests already come to 6 MB. Once the
    // socket takes no more, requests pile up in the client's write queue until it is full.
    update.userdata.assign(60000, 'u');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // How much the system buffers is not known, so the loop sends until the stop notice comes,
    // with the deadline as its bound.
    while (receiver_.count(Kind::Stop) == 0 && std::chrono::steady_clock::now() < deadline) {
        source->onUpdateAccount(update);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(receiver_.waitFor(Kind::Stop, 1));
    source.reset();
    EXPECT_EQ(receiver_.count(Kind::Stop), 1u);
    // Requests can still be made between the overflow and the end of the loop, yet the overflow is
    // logged only once.
    EXPECT_EQ(log_.count("write queue full"), 1u);
}

TEST_F(Connection, AnExceptionOnTheNetworkThreadIsLoggedAndClosesTheConnection) {
    auto source = connectAndLogIn();
    // An exception that left the thread's function would end the whole process through
    // std::terminate, so it has to be caught on the network thread.
    receiver_.setWhenMessage([](std::uint32_t) { throw std::runtime_error("receiver failed"); });
    server_.send(game::s2c_action{1, 1}, id::s2c_action);
    ASSERT_TRUE(receiver_.waitFor(Kind::Stop, 1));
    EXPECT_EQ(log_.count("exception on the network thread: receiver failed"), 1u);
    EXPECT_TRUE(server_.waitForClientClose());
}

TEST_F(Connection, SelfIPNamesTheServerWhileConnectedAndIsEmptyWithoutOne) {
    RemoteDataSource source("127.0.0.1", server_.service());
    EXPECT_EQ(source.selfIP(), "");
    std::promise<std::string> seen;
    // Asking from inside a message callback guarantees that the connection is up at that moment.
    // Only one message is sent, because a second set_value would throw.
    receiver_.setWhenMessage([&](std::uint32_t) { seen.set_value(source.selfIP()); });
    source.setDataReceiver(&receiver_);
    ASSERT_TRUE(source.start());
    ASSERT_TRUE(server_.waitForClients(1));
    server_.send(game::s2c_action{1, 1}, id::s2c_action);
    std::future<std::string> answer = seen.get_future();
    // get() alone would block forever if the message never came, so the wait is bounded first.
    ASSERT_EQ(answer.wait_for(LoopbackServer::kWait), std::future_status::ready);
    EXPECT_EQ(answer.get(), "127.0.0.1");
    source.stop();
    EXPECT_EQ(source.selfIP(), "");
}

TEST_F(Connection, TheConnectionKeepsTheReceiverItWasCreatedWith) {
    // Declared before the source and so destroyed after it, in case the connection did take it as
    // its receiver.
    RecordingReceiver other;
    auto source = std::make_unique<RemoteDataSource>("127.0.0.1", server_.service());
    receiver_.setWhenStarted(
        [&other](IServerStub* connection) { connection->setDataReceiver(&other); });
    source->setDataReceiver(&receiver_);
    ASSERT_TRUE(source->start());
    ASSERT_TRUE(server_.waitForClients(1));
    ASSERT_TRUE(receiver_.waitFor(Kind::Start, 1));
    server_.send(game::s2c_action{1, 1}, id::s2c_action);
    ASSERT_TRUE(receiver_.waitFor(Kind::Message, 1));
    // The message went to the first receiver, and the attempt to replace it left a log entry
    // without ending the connection.
    EXPECT_TRUE(other.events().empty());
    EXPECT_EQ(log_.count("Assert failed: receiver should be set in constructor"), 1u);
}

TEST_F(Connection, ADataSourceIsStartedOnce) {
    auto source = connectAndLogIn();
    EXPECT_FALSE(source->start());
    EXPECT_EQ(log_.count("Assert failed: RemoteDataSource is started once"), 1u);
    // The refused second start must leave the running connection as it was, so a message still
    // gets through.
    server_.send(game::s2c_action{1, 1}, id::s2c_action);
    EXPECT_TRUE(receiver_.waitFor(Kind::Message, 1));

    source->stop();
    EXPECT_FALSE(source->start());
    // Stopping does not make the source startable again; a new connection needs a new object. The
    // log count covers both refusals.
    EXPECT_EQ(log_.count("Assert failed: RemoteDataSource is started once"), 2u);
}

TEST_F(Connection, ADataSourceReleasedOnItsOwnThreadEndsCleanly) {
    // The only reference to the source, so resetting it destroys the object. The test does not
    // touch holder again once the messages are sent, because the callback changes it on the
    // network thread.
    std::shared_ptr<IServerStub> holder =
        std::make_shared<RemoteDataSource>("127.0.0.1", server_.service());
    std::promise<void> released;
    receiver_.setWhenMessage([&holder, &released](std::uint32_t) {
        // The destructor runs here on the network thread, inside a call made by the source's own
        // connection. A thread cannot join itself, so this release has to end differently from one
        // on the main thread.
        holder.reset();
        released.set_value();
    });
    holder->setDataReceiver(&receiver_);
    ASSERT_TRUE(holder->start());
    ASSERT_TRUE(server_.waitForClients(1));
    // Sent together so that the second message may already have been read when the first releases
    // the source. It must still not be dispatched, which is why one message is expected below.
    server_.sendRaw(frame_test::joined({frameOf(game::s2c_action{1, 1}, id::s2c_action),
                                        frameOf(game::s2c_action{2, 2}, id::s2c_action)}));
    ASSERT_EQ(released.get_future().wait_for(LoopbackServer::kWait), std::future_status::ready);
    EXPECT_TRUE(server_.waitForClientClose());
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(receiver_.messageTypes().size(), 1u);
    EXPECT_EQ(receiver_.count(Kind::Stop), 0u);
}

}  // namespace

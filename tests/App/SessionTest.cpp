// Whole sessions of the real client against the scripted loopback game server, frame by frame:
// the hub's real connection, the account manager's real login, the telemetry post to a
// loopback listener and the screen switcher's screens.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Data/GameConfig.h"
#include "HubFixture.h"
#include "LogPoint.h"
#include "Server/MessageTypes.h"
#include "Server/RemoteDataSource.h"
#include "UI/RankLayer.h"
#include "UI/WorldScene.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/UserDefault.h"
#include "support/LoopbackHttpListener.h"
#include "support/LoopbackServer.h"
#include "support/MapSyncBuilder.h"

namespace {

namespace type = game::message_type;
using namespace std::chrono_literals;

constexpr float kFrame = 0.016f;
constexpr std::uint64_t kUid = 42;
constexpr std::uint32_t kSelf = 7;

game::account_info account(double experience) {
    game::account_info info;
    info.main.uid = kUid;
    info.main.name = "tester";
    info.main.face = "face";
    info.main.exp = experience;
    info.nickname = "nick";
    return info;
}

class SessionTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        engine::UserDefault::getInstance().setStringForKey(tokenKey(), "stored-token");
        previousEndpoint_ = LogPoint::GetSingle().getEndpoint();
        LogPoint::GetSingle().setEndpoint(telemetry_.url(""));
        LogPoint::postAtEveryLogin(hub()._accountDataManager);
        hub().setConnectionFactory([this](const std::string&) -> std::shared_ptr<IServerStub> {
            return std::make_shared<RemoteDataSource>("127.0.0.1", server_.service());
        });
    }

    void TearDown() override {
        hub().stop();
        LogPoint::GetSingle().setEndpoint(previousEndpoint_);
        HubFixture::TearDown();
    }

    static const char* tokenKey() {
        return ISingleton<GameConfig>::instance()._userReferenceKey.userToken.c_str();
    }

    // One frame of the engine with one tick of the hub in it. The battle view ticks the hub
    // itself; for the screens that do not tick it yet, the test does.
    static void frame() {
        if (dynamic_cast<WorldScene*>(currentScreen()) == nullptr) {
            hub().onInterval(kFrame);
        }
        engine::Director::getInstance()->step(kFrame);
    }

    static void nothing() {}

    // Frames until `done`, each followed by a short sleep so that the network thread delivers;
    // false when the server's wait passes first.
    static bool framesUntil(const std::function<bool()>& done) { return waitUntil(done, frame); }

    // Short sleeps until `done`, with `between` run before each; false when the server's wait
    // passes first.
    static bool waitUntil(const std::function<bool()>& done, void (*between)() = nothing) {
        const auto deadline = std::chrono::steady_clock::now() + LoopbackServer::kWait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            between();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // The client's next frame of `wanted`, skipping the others (account saves, player
    // information requests).
    std::optional<LoopbackServer::Frame> nextFrameOf(std::uint32_t wanted) {
        while (std::optional<LoopbackServer::Frame> next = server_.nextFrame()) {
            if (next->type == wanted) {
                return next;
            }
        }
        return std::nullopt;
    }

    // Connects, checks the login request and answers it.
    void logIn(int client) {
        ASSERT_TRUE(server_.waitForClients(client));
        const std::optional<LoopbackServer::Frame> login = nextFrameOf(type::c2s_login_account);
        ASSERT_TRUE(login);
        const auto request = login->decode<game::c2s_login_account>();
        EXPECT_EQ(request.version, 3u);
        EXPECT_EQ(request.token, client == 1 ? "stored-token" : "issued-token");
        game::s2c_login_account answer;
        answer.token = "issued-token";
        answer.server_tag = "s1";
        answer.info = account(1000);
        server_.send(answer, type::s2c_login_account);
        ASSERT_TRUE(framesUntil([] { return status().logined(); }));
    }

    // The server's new game for the request it has just read, played to the battle.
    void startGame() {
        ASSERT_TRUE(nextFrameOf(type::c2s_new_game));
        game::s2c_new_game message;
        message.time_left = 120;
        message.map_w = 6000;
        message.map_h = 6000;
        message.room = "room";
        message.self = game::player_info{kSelf, "tester", 0, {}};
        syncTime_ += 50;
        message.info = MapSyncBuilder(syncTime_).weight(10);
        server_.send(message, type::s2c_new_game);
        ASSERT_TRUE(framesUntil([] { return !status().running(); }));
        ASSERT_TRUE(framesUntil([] { return status().inBattle(); }));
    }

    void sendSyncs(int count, float weight) {
        for (int sync = 0; sync < count; ++sync) {
            syncTime_ += 50;
            const game::s2c_map_sync message = MapSyncBuilder(syncTime_).weight(weight);
            server_.send(message, type::s2c_map_sync);
        }
    }

    LoopbackServer server_;
    LoopbackHttpListener telemetry_;
    std::string previousEndpoint_;
    std::uint64_t syncTime_ = 1000;
};

TEST_F(SessionTest, PlaysFromTheLoginThroughDeathAndRebirthToTheResultScreen) {
    ASSERT_TRUE(hub().start());
    logIn(1);
    const std::optional<LoopbackHttpListener::Request> record = telemetry_.nextRequest();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->path, "/client/loading");
    EXPECT_EQ(record->body.rfind("uid=" + std::string(62, ' ') + "42&prod=4&", 0), 0u)
        << record->body;
    EXPECT_NE(record->body.find("&ip=127.0.0.1&"), std::string::npos);
    EXPECT_NE(record->body.find("&step=LOGIN&connection=0.0.0.0:9876:undef&"), std::string::npos);
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey(tokenKey()), "issued-token");

    screens().onGameStart();
    EXPECT_NE(dynamic_cast<WorldScene*>(currentScreen()), nullptr);
    startGame();

    sendSyncs(20, 10);
    ASSERT_TRUE(framesUntil([] { return status().alive(); }));
    const auto* battle = dynamic_cast<WorldScene*>(currentScreen());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->worldLayer()->entity(WorldLayer::Border).drawNode->getCommands().size(), 1u)
        << "the battle view draws the hub's snapshot";
    sendSyncs(20, 0);
    ASSERT_TRUE(framesUntil([] { return status().waiting4rebirth(); }));
    int rebirthFrames = 0;
    while (status().waiting4rebirth()) {
        frame();
        ++rebirthFrames;
    }
    EXPECT_EQ(rebirthFrames, 313) << "5000 ms of 16 ms frames";
    startGame();

    game::s2c_end_game end;
    end.time_left = 0;
    end.rank = {game::rank_item_ex{kSelf, kUid, "tester", 1, 500, 3, {}, 0, ""}};
    end.exp = 50;
    server_.send(end, type::s2c_end_game);
    const std::optional<LoopbackServer::Frame> refresh = nextFrameOf(type::c2s_account_info);
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->decode<game::c2s_account_info>().uid_list, std::vector<std::uint64_t>{kUid});
    game::s2c_account_info refreshed;
    refreshed.info = {account(1050)};
    server_.send(refreshed, type::s2c_account_info);

    ASSERT_TRUE(framesUntil([&] {
        engine::Node* shown = currentScreen();
        return shown != nullptr && shown->getChildrenCount() == 1 &&
               dynamic_cast<RankLayer*>(shown->getChildren().front()) != nullptr;
    }));
    EXPECT_TRUE(status().stopped());
    EXPECT_DOUBLE_EQ(hub()._battleResultManager.getGainExp(), 50);
    EXPECT_EQ(hub()._battleResultManager.getResult().rank.size(), 1u);
}

TEST_F(SessionTest, ADroppedConnectionLogsInAgainAndAsksForTheGameAgain) {
    ASSERT_TRUE(hub().start());
    logIn(1);
    screens().onGameStart();
    startGame();
    sendSyncs(5, 10);

    server_.closeClient();
    // Waited for without frames: a tick in the frame that saw the drop would count toward the
    // reconnect before the loop below.
    ASSERT_TRUE(waitUntil([] { return status().waiting4reconnect(); }));
    EXPECT_FALSE(status().logined());
    int reconnectFrames = 0;
    while (status().waiting4reconnect()) {
        frame();
        ++reconnectFrames;
    }
    EXPECT_EQ(reconnectFrames, 125) << "2000 ms of 16 ms frames";
    logIn(2);
    EXPECT_TRUE(status().running()) << "the game is asked for again";
    EXPECT_TRUE(nextFrameOf(type::c2s_new_game));
    EXPECT_NE(dynamic_cast<WorldScene*>(currentScreen()), nullptr) << "on the same screen";
}

}  // namespace

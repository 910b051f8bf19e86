/*
 * Feeds the player store from outside and watches what comes back. Syncs naming player ids go in
 * through onWorldData, and the fake connection shows which ids get asked for; answers go in
 * through onPlayerData, and names, records and skin pictures are read back through the getters.
 * The fixture's manual clock steps the thirty-second wait between requests by hand and gives
 * events exact times. Player id 0 stands for nobody, and with team 0 the player's own skin decides
 * the picture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Data/DcdManager.h"
#include "Data/PlayerInfoManager.h"
#include "Server/MessageTypes.h"
#include "support/FakeNetworkThread.h"
#include "support/FakeServerStub.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

namespace {

constexpr std::uint64_t kStart = 1'700'000'000'000ull;

game::map_object ball(std::uint32_t id, std::uint32_t player, std::uint32_t type = 1) {
    game::map_object object;
    object.id = id;
    object.player_id = player;
    object.type = type;
    return object;
}

game::s2c_map_sync syncAdding(std::vector<game::map_object> added,
                              std::vector<std::uint32_t> ranked = {}) {
    game::s2c_map_sync sync;
    sync.add = std::move(added);
    for (std::uint32_t id : ranked) {
        sync.rank.push_back(game::rank_item{id, 1, 0});
    }
    return sync;
}

game::player_info player(std::uint32_t id, std::string name, std::uint32_t team = 0,
                         std::string skin = "") {
    game::player_info info;
    info.id = id;
    info.name = std::move(name);
    info.team_id = team;
    info.skin.name = std::move(skin);
    return info;
}

game::s2c_player_info answer(std::vector<game::player_info> players) {
    game::s2c_player_info message;
    message.info = std::move(players);
    return message;
}

class PlayerInfoManagerTest : public ::testing::Test {
protected:
    // Both helpers must be set before a test feeds data. dcd_ is handed over as a raw pointer and
    // is declared ahead of manager_, so it is destroyed after the manager.
    void SetUp() override {
        manager_.setServerStub(connection_);
        manager_.setDCDManager(&dcd_);
    }

    // The ids of each request sent so far.
    std::vector<std::vector<std::uint32_t>> requestedIds() const {
        std::vector<std::vector<std::uint32_t>> ids;
        for (const auto& request : stub_->recordsOf<game::c2s_player_info>()) {
            ids.push_back(request.id_list);
        }
        return ids;
    }

    // The ball id only has to differ between players: player 5 gets ball 105. The default type 1
    // is what makes the ball name its player.
    void seeInSync(std::uint32_t id) { manager_.onWorldData(syncAdding({ball(100 + id, id)})); }

    ManualClock clock_{kStart};
    std::shared_ptr<FakeServerStub> stub_ = std::make_shared<FakeServerStub>();
    std::shared_ptr<IServerStub> connection_ = stub_;
    DcdManager dcd_;
    PlayerInfoManager manager_;
    LogCapture quiet_;
};

TEST_F(PlayerInfoManagerTest, ASyncWithThreeBallsOfOneUnknownPlayerSendsOneRequestWithItsId) {
    // Only player balls (type 1) name players; ranked ids are asked for too, after the balls.
    manager_.onWorldData(
        syncAdding({ball(1, 42), ball(2, 42), ball(3, 99, 3), ball(4, 42), ball(5, 0)}, {42, 8}));

    // Balls 1, 2 and 4 give 42 once, ball 3 is skipped for its type 3 and ball 5 for its player 0.
    // The ranking then repeats 42, which is dropped, and adds 8.
    EXPECT_EQ(requestedIds(), (std::vector<std::vector<std::uint32_t>>{{42, 8}}));
    const auto request = stub_->recordsOf<game::c2s_player_info>().at(0);
    EXPECT_TRUE(request.team_id_list.empty());
    const std::vector<dcd> events = dcd_.getDcdData();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 245u);
    EXPECT_EQ(events[0].time, kStart);
    EXPECT_EQ(events[0].value, 0u);

    manager_.onWorldData(syncAdding({ball(6, 42)}));
    EXPECT_EQ(stub_->requests().size(), 1u);
    EXPECT_EQ(dcd_.getDcdData().size(), 1u);
}

TEST_F(PlayerInfoManagerTest, ARequestLostOnADownConnectionIsAskedAgainOnlyAfterThirtySeconds) {
    stub_->setDown(true);
    // The stub records nothing while down, yet the manager has already noted the time of asking,
    // and that alone holds back the next request.
    seeInSync(5);
    stub_->setDown(false);
    struct Step {
        std::uint64_t sinceRequestMs;
        std::size_t requestsAfter;
    };
    // The wait must be exceeded, not just reached: at 30'000 ms nothing goes out, at 31'000 ms one
    // request does. At 40'000 ms that second try is only 9'000 ms old, so the count stays at 1.
    const Step steps[] = {{20'000, 0}, {30'000, 0}, {31'000, 1}, {40'000, 1}};
    for (const Step& step : steps) {
        clock_.set(kStart + step.sinceRequestMs);
        seeInSync(5);
        EXPECT_EQ(stub_->requests().size(), step.requestsAfter) << step.sinceRequestMs << " ms";
    }
    EXPECT_EQ(requestedIds(), (std::vector<std::vector<std::uint32_t>>{{5}}));
}

TEST_F(PlayerInfoManagerTest, AnAnswerStoresThePlayerAndClearsItsRequestForGood) {
    LogCapture log;
    seeInSync(5);
    manager_.onPlayerData(answer({player(5, "Ann", 0, "skin_default_0012.png")}));

    EXPECT_EQ(log.texts(), std::vector<std::string>{"Player id:        5, name: Ann"});
    EXPECT_EQ(manager_.getPlayerName(5), "Ann");
    ASSERT_TRUE(manager_.getPlayerInfo(5).has_value());
    EXPECT_EQ(manager_.getPlayerInfo(5)->name, "Ann");
    ASSERT_TRUE(manager_.getPlayerSkins(5).has_value());
    EXPECT_EQ(manager_.getPlayerSkins(5)->name, "skin_default_0012.png");

    clock_.advance(120'000);
    seeInSync(5);
    EXPECT_EQ(stub_->requests().size(), 1u);
}

TEST_F(PlayerInfoManagerTest, NamesOfKnownUnknownAndNoPlayer) {
    manager_.setSelfInfo(player(3, "Self"));
    manager_.onPlayerData(answer({player(7, "Bo"), player(7, "Bob")}));
    struct Case {
        std::uint32_t id;
        const char* name;
        bool known;
    };
    // An id without a record gets a made-up name but no record, so callers can tell the two apart;
    // id 0 gets an empty name instead. The largest id must print as unsigned, not as -1.
    const Case cases[] = {
        {0, "", false},
        {3, "Self", true},
        {7, "Bob", true},
        {77, "player (77)", false},
        {4294967295u, "player (4294967295)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager_.getPlayerName(c.id), c.name) << c.id;
        EXPECT_EQ(manager_.getPlayerInfo(c.id).has_value(), c.known) << c.id;
        EXPECT_EQ(manager_.getPlayerSkins(c.id).has_value(), c.known) << c.id;
    }
}

TEST_F(PlayerInfoManagerTest, PlayersOfATeamShareTheSkinPictureOfTheTeamsNumber) {
    manager_.onPlayerData(
        answer({player(1, "a", 7, "4000003"), player(2, "b", 7, "skin_default_0012.png"),
                player(3, "c", 0, "4000003"), player(4, "d", 0, "")}));
    struct Case {
        std::uint32_t id;
        const char* picture;
    };
    // A team outranks the player's own skin name: players 1 and 2 have different skins but both
    // get 0007 from team 7. Without a team, 4000003 ends up as 0003, while an empty skin name, an
    // unknown id and id 0 give no picture.
    const Case cases[] = {
        {1, "skin_default_0007.png"},
        {2, "skin_default_0007.png"},
        {3, "skin_default_0003.png"},
        {4, ""},
        {9, ""},
        {0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager_.getPlayerSkin(c.id), c.picture) << c.id;
    }
}

TEST_F(PlayerInfoManagerTest, ASkinPictureStaysCachedUntilReset) {
    manager_.onPlayerData(answer({player(1, "a", 0, "4000003")}));
    EXPECT_EQ(manager_.getPlayerSkin(1), "skin_default_0003.png");
    // The first look-up fixed the picture, so the newer record with 4000004 does not show until
    // the cache is emptied.
    manager_.onPlayerData(answer({player(1, "a", 0, "4000004")}));
    EXPECT_EQ(manager_.getPlayerSkin(1), "skin_default_0003.png");

    manager_.reset();
    EXPECT_EQ(manager_.getPlayerSkin(1), "");
    EXPECT_EQ(manager_.getPlayerName(1), "player (1)");
    manager_.onPlayerData(answer({player(1, "a", 0, "4000004")}));
    EXPECT_EQ(manager_.getPlayerSkin(1), "skin_default_0004.png");
}

TEST_F(PlayerInfoManagerTest, AfterResetAPlayerSeenAgainIsAskedForOnlyAsTheThirtySecondRuleAllows) {
    manager_.onWorldData(syncAdding({ball(1, 5), ball(2, 6)}));
    manager_.onPlayerData(answer({player(5, "answered")}));
    // Player 5 was answered and has no pending request, while player 6 still has one from the
    // start; reset keeps that pending time.
    manager_.reset();
    stub_->clearRequests();

    clock_.advance(1'000);
    manager_.onWorldData(syncAdding({ball(1, 5), ball(2, 6)}));
    EXPECT_EQ(requestedIds(), (std::vector<std::vector<std::uint32_t>>{{5}}));

    // Now 31 seconds after the start, the request for 6 is old enough to be repeated. The one for
    // 5 was sent at second 1 and is exactly 30 seconds old, so it still waits.
    clock_.advance(30'000);
    manager_.onWorldData(syncAdding({ball(1, 5), ball(2, 6)}));
    EXPECT_EQ(requestedIds(), (std::vector<std::vector<std::uint32_t>>{{5}, {6}}));
}

// Readers keep their look-ups until the count moves, so it must move with every stored change
// and only then.
TEST_F(PlayerInfoManagerTest, TheChangeCountRisesWithEveryStoredChangeAndOnlyThen) {
    struct Case {
        const char* label;
        std::function<void(PlayerInfoManager&)> act;
        bool changes;
    };
    // The cases run in order on one manager, so the second stores an equal record over the first
    // and still counts as a change. The look-ups read stored players as well as the unknown id 6.
    const Case cases[] = {
        {"answer", [](auto& m) { m.onPlayerData(answer({player(5, "Ann")})); }, true},
        {"same answer again", [](auto& m) { m.onPlayerData(answer({player(5, "Ann")})); }, true},
        {"own record", [](auto& m) { m.setSelfInfo(player(9, "Me")); }, true},
        {"empty answer", [](auto& m) { m.onPlayerData(answer({})); }, false},
        {"sync naming a new id", [this](auto&) { seeInSync(6); }, false},
        {"look-ups",
         [](auto& m) {
             m.getPlayerName(5);
             m.getPlayerSkin(5);
             m.getPlayerSkins(6);
             m.getPlayerInfo(9);
         },
         false},
        {"reset", [](auto& m) { m.reset(); }, true},
    };
    for (const Case& test : cases) {
        const std::uint64_t before = manager_.changeCount();
        test.act(manager_);
        EXPECT_EQ(manager_.changeCount() != before, test.changes) << test.label;
    }
}

// The network thread feeds syncs and answers while the main thread swaps the connection and
// looks players up; ThreadSanitizer sees every shared member.
TEST_F(PlayerInfoManagerTest, TheNetworkThreadAndTheMainThreadShareThePlayersSafely) {
    constexpr std::uint32_t kPlayers = 200;
    std::atomic<bool> done{false};
    FakeNetworkThread network;
    network.post([&] {
        // Each id is seen once and answered straight away, so it is asked for once, on whichever
        // connection is set at that moment. id % 3 mixes players with and without a team.
        for (std::uint32_t id = 1; id <= kPlayers; ++id) {
            seeInSync(id);
            manager_.onPlayerData(answer({player(id, "p", id % 3, "4000001")}));
        }
        done = true;
    });
    std::vector<std::shared_ptr<IServerStub>> connections;
    while (!done) {
        connections.push_back(std::make_shared<FakeServerStub>());
        manager_.setServerStub(connections.back());
        for (std::uint32_t id = 1; id <= kPlayers; id += 7) {
            manager_.getPlayerName(id);
            manager_.getPlayerSkin(id);
        }
    }
    network.drain();
    EXPECT_EQ(manager_.getPlayerName(kPlayers), "p");
    // The requests are spread over the first connection and its successors, which were kept for
    // this count; only the sum is fixed at 200. The casts hold because the loop above adds
    // FakeServerStub objects alone.
    std::size_t requests = stub_->requests().size();
    for (const auto& connection : connections) {
        requests += static_cast<FakeServerStub&>(*connection).requests().size();
    }
    EXPECT_EQ(requests, kPlayers);
}

}  // namespace

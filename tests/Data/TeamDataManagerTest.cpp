/*
 * Works the team manager from both of its sides: the app sends requests and registers listeners,
 * while the network delivers invitations, team records and errors. Invitations and records first
 * cause a query to the fake account provider, and listeners hear of them only once it is answered
 * with code 0; errors instead wait for the team tick in onInterval. An answer carrying the token
 * of an earlier teamAccept goes to that accept's callback rather than to the listeners. The list
 * of recent teammates is checked in the key-value store, where team records update it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Data/TeamDataManager.h"
#include "Server/MessageTypes.h"
#include "engine/UserDefault.h"
#include "support/FakeAccountInfoProvider.h"
#include "support/FakeNetworkThread.h"
#include "support/FakeServerStub.h"

namespace {

constexpr char kRecentKey[] = "recent_teammates";
// The type 27 fills the high 32 bits of an accept token and the accept's sequence number the low
// ones, so kAcceptTag | 1 is the token of the second teamAccept on a manager.
constexpr std::uint64_t kAcceptTag = 27ull << 32;

// The stored list as a restart reads it: from the store's file, not from its memory.
std::string flushedRecentTeammates() {
    return engine::UserDefault(engine::UserDefault::getInstance().filePath())
        .getStringForKey(kRecentKey);
}

std::vector<std::uint64_t> uidsOf(const std::vector<game::account_info_main>& records) {
    std::vector<std::uint64_t> uids;
    for (const auto& record : records) {
        uids.push_back(record.uid);
    }
    return uids;
}

game::s2c_team_info teamRecord(std::uint64_t leader, std::vector<std::uint64_t> members,
                               std::uint64_t token = 0) {
    game::s2c_team_info message;
    message.leader_uid = leader;
    message.name = "Reds";
    message.member = std::move(members);
    message.token = token;
    return message;
}

class TeamDataManagerTest : public ::testing::Test {
protected:
    // The recent list is read at construction, so the store is filled first. The store lives in
    // the program's temporary writable folder.
    void makeManager(const std::string& storedRecent = "") {
        engine::UserDefault::getInstance().setStringForKey(kRecentKey, storedRecent);
        // A later call replaces the manager from SetUp, much as a restart of the app over the same
        // store would; the stub and the account provider stay, with what they have recorded.
        manager_ = std::make_unique<TeamDataManager>();
        manager_->setServerStub(connection_);
        manager_->setAccountInfoProvider(&accounts_);
    }
    void SetUp() override { makeManager(); }

    // One hand-over of the team tick.
    void tick() { manager_->onInterval(0.5f); }

    std::shared_ptr<FakeServerStub> stub_ = std::make_shared<FakeServerStub>();
    std::shared_ptr<IServerStub> connection_ = stub_;
    FakeAccountInfoProvider accounts_;
    std::unique_ptr<TeamDataManager> manager_;
    int owners_[4] = {};
};

TEST_F(TeamDataManagerTest, TeamNamesAreTeamAndTheNumber) {
    EXPECT_EQ(TeamDataManager::getTeamName(7), "Team7");
    EXPECT_EQ(TeamDataManager::getTeamName(0), "Team0");
    EXPECT_EQ(TeamDataManager::getTeamName(4294967295u), "Team4294967295");
}

TEST_F(TeamDataManagerTest, RequestsCarryTheirFieldsAndUidZeroSendsNothing) {
    bool called = false;
    // The three calls with uid 0 come first, so the exact list of four request types below also
    // shows that they sent nothing.
    manager_->teamInvite(0);
    manager_->teamKick(0);
    manager_->teamAccept(0, [&](const TeamAcceptResult&) { called = true; });
    manager_->teamCreate("Reds");
    manager_->teamQuit();
    manager_->teamInvite(5);
    manager_->teamKick(6);

    namespace type = game::message_type;
    EXPECT_EQ(stub_->requestTypes(),
              (std::vector<std::uint32_t>{type::c2s_team_create, type::c2s_team_leave,
                                          type::c2s_team_invite, type::c2s_team_kick}));
    EXPECT_EQ(stub_->recordsOf<game::c2s_team_create>().at(0).name, "Reds");
    EXPECT_EQ(stub_->recordsOf<game::c2s_team_create>().at(0).token, 0u);
    EXPECT_EQ(stub_->recordsOf<game::c2s_team_leave>().at(0).token, 0u);
    EXPECT_EQ(stub_->recordsOf<game::c2s_team_invite>().at(0).uid, 5u);
    EXPECT_EQ(stub_->recordsOf<game::c2s_team_invite>().at(0).token, 0u);
    EXPECT_EQ(stub_->recordsOf<game::c2s_team_kick>().at(0).uid, 6u);
    EXPECT_EQ(stub_->recordsOf<game::c2s_team_kick>().at(0).token, 0u);

    // Even an error echoing the first accept token finds no callback of inviter 0.
    manager_->onTeamError(game::s2c_team_error{1, kAcceptTag});
    tick();
    EXPECT_FALSE(called);
}

TEST_F(TeamDataManagerTest, AcceptTokensCarryTheAcceptTypeHighAndTheSequenceLow) {
    // The sequence starts at 0 and rises by one with each accept; 27 is 0x1B, which gives
    // 0x1B00000000 and then 0x1B00000001.
    manager_->teamAccept(11, [](const TeamAcceptResult&) {});
    manager_->teamAccept(12, [](const TeamAcceptResult&) {});
    const auto accepts = stub_->recordsOf<game::c2s_team_accept>();
    ASSERT_EQ(accepts.size(), 2u);
    EXPECT_EQ(accepts[0].uid, 11u);
    EXPECT_EQ(accepts[0].token, 0x0000001B00000000ull);
    EXPECT_EQ(accepts[1].uid, 12u);
    EXPECT_EQ(accepts[1].token, 0x0000001B00000001ull);
}

TEST_F(TeamDataManagerTest, ATeamRecordMovesItsMembersToTheNewestEndOfTheStoredList) {
    struct Case {
        const char* stored;
        std::vector<std::uint64_t> members;
        const char* after;
    };
    // In the first case 6 is taken out and put back at the end, giving 5,7,6, and 9 follows. With
    // ten stored, the new uid 11 pushes out the oldest, 1, while the known uid 3 only moves and
    // pushes out nothing. The leader, uid 1 in each record, is not added, as the last case but one
    // shows.
    const Case cases[] = {
        {"5,6,7", {6, 9}, "5,7,6,9"},
        {"1,2,3,4,5,6,7,8,9,10", {11}, "2,3,4,5,6,7,8,9,10,11"},
        {"1,2,3,4,5,6,7,8,9,10", {3}, "1,2,4,5,6,7,8,9,10,3"},
        {"", {4, 4}, "4"},
        {"5", {}, "5"},
        // Reading applies no limit; each new uid then drops one oldest only.
        {"1,2,3,4,5,6,7,8,9,10,11,12", {13}, "2,3,4,5,6,7,8,9,10,11,12,13"},
    };
    for (const Case& c : cases) {
        makeManager(c.stored);
        FakeNetworkThread network;
        network.run([&] { manager_->onTeamInfo(teamRecord(1, c.members)); });
        // Flushed at once: the list survives a crash of the app.
        EXPECT_EQ(flushedRecentTeammates(), c.after) << c.stored;
    }
}

TEST_F(TeamDataManagerTest, TheStoredFormReadsNumbersAndSkipsOtherFields) {
    struct Case {
        const char* text;
        std::deque<std::uint64_t> uids;
    };
    // A field is read up to its first non-digit, so 12x gives 12 and y3 gives nothing; leading
    // blanks and tabs are passed over. The last value is the largest 64-bit number and must come
    // back unchanged.
    const Case cases[] = {
        {"5,,x,7", {5, 7}}, {"", {}},         {" 8,\t9", {8, 9}},
        {"1,2,", {1, 2}},   {"12x,y3", {12}}, {"18446744073709551615", {18446744073709551615ull}},
    };
    for (const Case& c : cases) {
        // The 99 must vanish, even for an empty text: the call replaces the list instead of adding
        // to it.
        std::deque<std::uint64_t> uids{99};
        TeamDataManager::deserailzeUserList(c.text, uids);
        EXPECT_EQ(uids, c.uids) << c.text;
    }
    EXPECT_EQ(TeamDataManager::serializeUserList({}), "");
    EXPECT_EQ(TeamDataManager::serializeUserList({5}), "5");
    EXPECT_EQ(TeamDataManager::serializeUserList({5, 7, 18446744073709551615ull}),
              "5,7,18446744073709551615");
}

TEST_F(TeamDataManagerTest, RecentBuddiesAreReloadedFromTheStoreAndAskedOldestFirst) {
    makeManager("3,4");
    // The store changes after the manager was built, so a query for 3 and 4 would mean it used its
    // old list. Eleven uids are stored to show that reading does not cut to ten.
    engine::UserDefault::getInstance().setStringForKey(kRecentKey, "8,,9,1,2,3,4,5,6,7,10,11");
    std::vector<std::uint64_t> answered;
    manager_->getRecentBuddies([&](unsigned code, std::vector<game::account_info_main> records) {
        EXPECT_EQ(code, 0u);
        answered = uidsOf(records);
    });
    ASSERT_EQ(accounts_.count(), 1u);
    const auto query = accounts_.queries()[0];
    EXPECT_EQ(query.kind, FakeAccountInfoProvider::Kind::RecentBuddies);
    const std::vector<std::uint64_t> expected{8, 9, 1, 2, 3, 4, 5, 6, 7, 10, 11};
    EXPECT_EQ(query.ids, expected);
    accounts_.answer(0);
    EXPECT_EQ(answered, expected);
}

TEST_F(TeamDataManagerTest, AnInvitationReachesEveryInviteListenerWithTheInvitersRecord) {
    std::vector<std::pair<int, std::uint64_t>> calls;
    manager_->RegisterTeamInviteCallback(&owners_[0], [&](const game::account_info_main& inviter) {
        calls.push_back({0, inviter.uid});
    });
    manager_->RegisterTeamInviteCallback(&owners_[1], [&](const game::account_info_main& inviter) {
        calls.push_back({1, inviter.uid});
    });
    FakeNetworkThread network;
    // Only the inviter's uid 42 is looked up, at once and on the network thread. Listeners get the
    // full account record, so nobody is called before the answer.
    network.run([&] { manager_->onTeamPush(game::s2c_team_push{42, 77}); });

    ASSERT_EQ(accounts_.count(), 1u);
    EXPECT_EQ(accounts_.queries()[0].kind, FakeAccountInfoProvider::Kind::Numbered);
    EXPECT_EQ(accounts_.queries()[0].ids, std::vector<std::uint64_t>{42});
    EXPECT_EQ(accounts_.queries()[0].thread, network.id());
    EXPECT_TRUE(calls.empty());
    accounts_.answer(0);
    EXPECT_EQ(calls, (std::vector<std::pair<int, std::uint64_t>>{{0, 42}, {1, 42}}));
}

TEST_F(TeamDataManagerTest, ATeamRecordReachesTheInfoListenersWithTheLeaderFirst) {
    std::vector<TeamInfo> teams;
    bool accepted = false;
    // An accept for uid 42 is pending, but the record below has leader 1 and token 0, so it goes
    // to the info listeners and leaves this callback alone.
    manager_->teamAccept(42, [&](const TeamAcceptResult&) { accepted = true; });
    manager_->RegisterTeamInfoCallback(&owners_[0],
                                       [&](const TeamInfo& team) { teams.push_back(team); });
    manager_->onTeamInfo(teamRecord(1, {2, 3}));

    ASSERT_EQ(accounts_.count(), 1u);
    EXPECT_EQ(accounts_.queries()[0].ids, (std::vector<std::uint64_t>{1, 2, 3}));
    accounts_.answer(0);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0].leader, 1u);
    EXPECT_EQ(teams[0].name, "Reds");
    EXPECT_EQ(uidsOf(teams[0].members), (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_FALSE(accepted);
}

TEST_F(TeamDataManagerTest, AnAcceptAnsweredByARecordThenByAnErrorCallsBackOnce) {
    std::vector<TeamAcceptResult> results;
    bool listened = false;
    manager_->RegisterTeamInfoCallback(&owners_[0], [&](const TeamInfo&) { listened = true; });
    manager_->RegisterTeamErrorCallback(&owners_[0],
                                        [&](const game::s2c_team_error&) { listened = true; });
    manager_->teamAccept(42, [&](const TeamAcceptResult& result) { results.push_back(result); });
    // The record carries the first accept's token, so it goes to the accept callback with result 0
    // and the info listener is passed over.
    manager_->onTeamInfo(teamRecord(42, {7}, kAcceptTag | 0));
    accounts_.answer(0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, 0u);
    EXPECT_EQ(results[0].team.leader, 42u);
    EXPECT_EQ(results[0].team.name, "Reds");
    EXPECT_EQ(uidsOf(results[0].team.members), (std::vector<std::uint64_t>{42, 7}));

    // The record has used up the callback, so a late error with the same token finds none. It
    // still must not fall through to the error listener.
    manager_->onTeamError(game::s2c_team_error{3, kAcceptTag | 0});
    tick();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_FALSE(listened);
}

TEST_F(TeamDataManagerTest, AnAcceptErrorReachesOnlyItsCallbackAtTheNextTeamTick) {
    std::vector<std::pair<int, TeamAcceptResult>> results;
    std::vector<std::uint32_t> errors;
    manager_->RegisterTeamErrorCallback(
        &owners_[0], [&](const game::s2c_team_error& error) { errors.push_back(error.error); });
    manager_->teamAccept(42, [&](const TeamAcceptResult& r) { results.push_back({0, r}); });
    manager_->teamAccept(43, [&](const TeamAcceptResult& r) { results.push_back({1, r}); });
    FakeNetworkThread network;
    network.run([&] {
        // Sequence 1 is the second accept, for uid 43. Errors of one accept overwrite each other
        // until the tick, while the error with token 0 goes to the listeners.
        manager_->onTeamError(game::s2c_team_error{8, kAcceptTag | 1});
        manager_->onTeamError(game::s2c_team_error{3, kAcceptTag | 1});  // replaces the 8
        manager_->onTeamError(game::s2c_team_error{5, 0});
    });

    // Time adds up across calls: 0.3 s is short of the tick, and another 0.2 s completes it at 0.5
    // s.
    manager_->onInterval(0.3f);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(errors.empty());
    manager_->onInterval(0.2f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, 1);
    EXPECT_EQ(results[0].second.result, 3u);
    EXPECT_EQ(results[0].second.team.leader, 0u);
    EXPECT_TRUE(results[0].second.team.name.empty());
    EXPECT_TRUE(results[0].second.team.members.empty());
    EXPECT_EQ(errors, std::vector<std::uint32_t>{5});

    tick();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(TeamDataManagerTest, AnAnswerWithANonZeroCodeReachesNobody) {
    int calls = 0;
    manager_->RegisterTeamInviteCallback(&owners_[0],
                                         [&](const game::account_info_main&) { ++calls; });
    manager_->RegisterTeamInfoCallback(&owners_[0], [&](const TeamInfo&) { ++calls; });
    manager_->teamAccept(42, [&](const TeamAcceptResult&) { ++calls; });
    manager_->onTeamPush(game::s2c_team_push{42, 0});
    manager_->onTeamInfo(teamRecord(1, {2}));
    manager_->onTeamInfo(teamRecord(42, {2}, kAcceptTag | 0));
    // One query each for the invitation, the plain record and the accepted record; the code 1
    // stops all three before a listener or accept callback.
    ASSERT_EQ(accounts_.count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        accounts_.answer(i, 1);
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(TeamDataManagerTest, RegisteringUnderTheSameOwnerReplacesAndUnregisteringRemoves) {
    std::vector<std::string> calls;
    const auto listener = [&](const char* name) {
        return [&calls, name](const game::s2c_team_error&) { calls.push_back(name); };
    };
    manager_->RegisterTeamErrorCallback(&owners_[0], listener("first"));
    manager_->RegisterTeamErrorCallback(&owners_[1], listener("other"));
    // The new listener takes over the place of the old one, so "second" is called before "other"
    // although it was registered later.
    manager_->RegisterTeamErrorCallback(&owners_[0], listener("second"));
    manager_->onTeamError(game::s2c_team_error{1, 0});
    tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "other"}));

    calls.clear();
    manager_->UnregisterTeamErrorCallback(&owners_[0]);
    // Nothing is registered under this owner; removing it must leave the other entries as they
    // are.
    manager_->UnregisterTeamErrorCallback(&owners_[3]);
    manager_->onTeamError(game::s2c_team_error{1, 0});
    tick();
    EXPECT_EQ(calls, std::vector<std::string>{"other"});
}

// A listener that changes the table while it is walked: the walk goes on over the table as it
// then stands. The removed listener is not called; of the added ones, the one that takes the
// freed slot behind the walk waits for the next walk, the one added after the last slot (in
// grown arrays) is called.
TEST_F(TeamDataManagerTest, AListenerThatRemovesItselfAndRegistersOthersGivesTheDefinedCalls) {
    std::vector<std::string> calls;
    TeamDataManager& manager = *manager_;
    int* const owners = owners_;
    const auto plain = [&calls](const char* name) {
        return [&calls, name](const TeamInfo&) { calls.push_back(name); };
    };
    manager.RegisterTeamInfoCallback(&owners[0], [&, plain](const TeamInfo&) {
        calls.push_back("first");
        // Unregistering first matters: it frees the first slot for owner 2, and with the rest of
        // the table full, owner 3 has to go behind the last slot.
        manager.UnregisterTeamInfoCallback(&owners[0]);
        manager.RegisterTeamInfoCallback(&owners[2], plain("reuses the first's slot"));
        manager.RegisterTeamInfoCallback(&owners[3], plain("appended"));
    });
    manager.RegisterTeamInfoCallback(&owners[1], plain("second"));
    // Fills the table's 25 slots, so the appended listener moves every entry to larger arrays.
    int silent[23];
    for (int& owner : silent) {
        manager.RegisterTeamInfoCallback(&owner, [](const TeamInfo&) {});
    }
    // Both queries are made before the listeners change, and each answer then walks the table
    // once: the first while it changes, the second as the first walk left it.
    manager.onTeamInfo(teamRecord(1, {}));
    manager.onTeamInfo(teamRecord(1, {}));
    accounts_.answer(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "appended"}));
    calls.clear();
    accounts_.answer(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"reuses the first's slot", "second", "appended"}));
}

// Team messages arrive on the network thread while the main thread ticks and reloads the
// recent list; ThreadSanitizer sees the hand-over of every shared member.
TEST_F(TeamDataManagerTest, TheNetworkThreadHandsTeamMessagesOverSafely) {
    constexpr int kMessages = 100;
    std::atomic<int> errors{0};
    std::atomic<bool> done{false};
    manager_->RegisterTeamErrorCallback(&owners_[0],
                                        [&](const game::s2c_team_error&) { ++errors; });
    // The accepts are sent before the thread starts, so their sequence numbers are 0 to 99 and
    // match kAcceptTag | i below.
    for (int i = 0; i < kMessages; ++i) {
        manager_->teamAccept(1000 + i, [](const TeamAcceptResult&) {});
    }
    FakeNetworkThread network;
    network.post([&] {
        for (int i = 0; i < kMessages; ++i) {
            // Each record brings one new uid, so after uids 0 to 99 the limit of ten leaves 90 to
            // 99.
            manager_->onTeamInfo(teamRecord(1, {static_cast<std::uint64_t>(i)}));
            // Errors with token 0 must not overwrite each other, unlike those of one accept: 100
            // sent means 100 heard. The tagged error goes to its accept callback and leaves the
            // count alone.
            manager_->onTeamError(game::s2c_team_error{1, 0});
            manager_->onTeamError(game::s2c_team_error{2, kAcceptTag | i});
        }
        done = true;
    });
    while (!done) {
        tick();
        // Each call reloads the list from the store while the other thread updates it; an older
        // list brought back here could show in the final comparison.
        manager_->getRecentBuddies([](unsigned, std::vector<game::account_info_main>) {});
    }
    network.drain();
    // The last errors may have arrived after the loop's final tick, so one more hand-over is
    // needed before counting.
    tick();
    EXPECT_EQ(errors, kMessages);
    EXPECT_EQ(flushedRecentTeammates(), "90,91,92,93,94,95,96,97,98,99");
}

}  // namespace

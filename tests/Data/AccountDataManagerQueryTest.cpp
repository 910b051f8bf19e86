// The account queries of other players: short and full records asked of the server, cached,
// delivered in the 0.5 s tick, timed out, cancelled, and their callbacks' freedom to query again.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Data/AccountDataManager.h"
#include "Server/MessageTypes.h"
#include "support/FakeNetworkThread.h"
#include "support/FakeServerStub.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

namespace {

constexpr std::uint64_t kStart = 1'700'000'000'000ull;
// A query of exactly this age is still waiting and times out one millisecond later, which is why
// the tests advance by kTimeOutMs + 1.
constexpr std::uint64_t kTimeOutMs = 30'000;

using Uids = std::vector<std::uint64_t>;

game::account_info_main shortRecord(std::uint64_t uid, std::uint32_t status = 1) {
    game::account_info_main record;
    record.uid = uid;
    record.name = "player " + std::to_string(uid);
    record.status = status;
    return record;
}

game::s2c_account_info shortAnswer(std::vector<game::account_info_main> records) {
    game::s2c_account_info answer;
    answer.main_info = std::move(records);
    return answer;
}

game::s2c_account_info fullAnswer(const Uids& uids) {
    game::s2c_account_info answer;
    for (const std::uint64_t uid : uids) {
        game::account_info info;
        info.main = shortRecord(uid);
        // The fields are told apart by their position between the commas: the fourth comes back as
        // the skin's name and the twelfth, the 7, as the pay points. Empty fields must keep their
        // commas.
        info.userdata = "0,0,5,skin " + std::to_string(uid) + ",,,,,,0,0,7,0,0";
        answer.info.push_back(info);
    }
    return answer;
}

// What the callbacks were called with, in order, and on which thread.
class Deliveries {
public:
    struct Delivery {
        std::string who;
        unsigned code;
        Uids uids;
        std::thread::id thread;
    };

    // The callback points back to this object, so the recorder must stay where it is for as long
    // as a query may still answer. The name is copied into the callback.
    IAccountInfoProvider::CompactCallback compact(std::string who) {
        return [this, who](unsigned code, std::vector<game::account_info_main> records) {
            Uids uids;
            for (const auto& record : records) {
                uids.push_back(record.uid);
            }
            add(Delivery{who, code, uids, std::this_thread::get_id()});
        };
    }

    AccountDataManager::DetailCallback detail(std::string who) {
        return [this, who](unsigned code, std::vector<AccountInfo> records) {
            Uids uids;
            for (const AccountInfo& record : records) {
                uids.push_back(record.info.main.uid);
                details_.push_back(record);
            }
            add(Delivery{who, code, uids, std::this_thread::get_id()});
        };
    }

    // Returns a copy made under the lock, so a caller can walk through it while more deliveries
    // arrive. The method who() reads through it and takes no lock itself, since this mutex must
    // not be locked twice by one thread.
    std::vector<Delivery> list() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return list_;
    }
    std::vector<std::string> who() const {
        std::vector<std::string> names;
        for (const Delivery& delivery : list()) {
            names.push_back(delivery.who);
        }
        return names;
    }
    // The full records delivered, main thread only.
    const std::vector<AccountInfo>& details() const { return details_; }

private:
    void add(Delivery delivery) {
        std::lock_guard<std::mutex> lock(mutex_);
        list_.push_back(std::move(delivery));
    }

    // With the lock, a delivery on a wrong thread is still recorded whole, and the check of its
    // thread id can report it.
    mutable std::mutex mutex_;
    std::vector<Delivery> list_;
    std::vector<AccountInfo> details_;
};

class AccountDataManagerQueryTest : public ::testing::Test {
protected:
    void SetUp() override { manager_.setServerStub(connection_); }

    void tick() { manager_.onInterval(0.5f); }

    std::vector<game::c2s_account_info> asked() const {
        return stub_->recordsOf<game::c2s_account_info>();
    }

    // Declared before the manager, so that the clock is already set when the manager is built and
    // remains until it is gone.
    ManualClock clock_{kStart};
    std::shared_ptr<FakeServerStub> stub_ = std::make_shared<FakeServerStub>();
    // The same object as stub_, seen through the interface that the manager takes; stub_ is kept
    // for reading what was sent.
    std::shared_ptr<IServerStub> connection_ = stub_;
    AccountDataManager manager_;
    Deliveries deliveries_;
    // Only the addresses matter: each stands for a screen that owns a full query.
    int owners_[3] = {};
};

TEST_F(AccountDataManagerQueryTest, AnEmptyShortQueryIsDeliveredAtTheNextTickWithoutAMessage) {
    manager_.getAccountInfos({}, deliveries_.compact("empty"));
    // With no uids there is nothing to ask the server, yet the callback must not run inside the
    // call; it waits for the tick like any other.
    EXPECT_TRUE(stub_->requests().empty());
    EXPECT_TRUE(deliveries_.list().empty());
    tick();
    const auto delivered = deliveries_.list();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].code, AccountDataManager::QueryAnswered);
    EXPECT_TRUE(delivered[0].uids.empty());
}

TEST_F(AccountDataManagerQueryTest, AnEmptyFullQueryIsNeverMadeNorAnswered) {
    manager_.getDetailAccountInfo(&owners_[0], {}, deliveries_.detail("empty"));
    tick();
    // Goes past the time-out as well, to show that no query was kept that could still call back. A
    // full query thus differs from a short one, which does answer an empty list.
    clock_.advance(kTimeOutMs + 1);
    tick();
    EXPECT_TRUE(stub_->requests().empty());
    EXPECT_TRUE(deliveries_.list().empty());
}

TEST_F(AccountDataManagerQueryTest, QueriesOfOneUidAreDeliveredAtOneTickInNumberOrder) {
    manager_.getAccountInfos({7}, deliveries_.compact("first numbered"));
    manager_.getAccountInfos({7}, deliveries_.compact("second numbered"));
    manager_.getRecentBuddies({7}, deliveries_.compact("recent"));
    // Queries for the same uid are not merged; each sends its own request.
    ASSERT_EQ(asked().size(), 3u);
    for (const auto& request : asked()) {
        EXPECT_EQ(request.uid_main_list, Uids{7});
        EXPECT_TRUE(request.uid_list.empty());
    }
    tick();
    EXPECT_TRUE(deliveries_.list().empty());

    // One answer completes all three queries, whichever request it belongs to.
    manager_.onAccountInfo(shortAnswer({shortRecord(7)}));
    tick();
    // The recent query was made last but is delivered first; the numbered ones follow in the order
    // they were made.
    EXPECT_EQ(deliveries_.who(),
              (std::vector<std::string>{"recent", "first numbered", "second numbered"}));
    for (const auto& delivery : deliveries_.list()) {
        EXPECT_EQ(delivery.code, AccountDataManager::QueryAnswered);
        EXPECT_EQ(delivery.uids, Uids{7});
        EXPECT_EQ(delivery.thread, std::this_thread::get_id());
    }
}

TEST_F(AccountDataManagerQueryTest, AQueryOfCachedRecordsWaitsForSomeAnswer) {
    // Records nobody asked for are cached all the same.
    manager_.onAccountInfo(shortAnswer({shortRecord(7), shortRecord(8)}));
    // Both records are already cached, but a query is only found complete when an answer comes in,
    // so ticks alone do not deliver it.
    manager_.getAccountInfos({8, 7}, deliveries_.compact("cached"));
    tick();
    tick();
    EXPECT_TRUE(deliveries_.list().empty());

    // An answer about someone else is enough to release the query. The records then come in the
    // order asked, 8 before 7, not in the order they were cached.
    manager_.onAccountInfo(shortAnswer({shortRecord(9)}));
    tick();
    const auto delivered = deliveries_.list();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].uids, (Uids{8, 7}));
}

TEST_F(AccountDataManagerQueryTest, OnlyTheOnlinePlayersSearchLeavesOutWhoIsOffline) {
    LogCapture log;
    manager_.findOnlineUsers(deliveries_.compact("online"));
    EXPECT_EQ(stub_->requestTypes(),
              std::vector<std::uint32_t>{game::message_type::c2s_random_online_list});
    game::s2c_random_online_list list;
    list.list = {5, 6};
    // The search takes two steps: the server first sends a list of uids, and only then are their
    // records asked for.
    manager_.onFoundOnlineUser(list);
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].uid_main_list, (Uids{5, 6}));

    manager_.getRecentBuddies({5, 6}, deliveries_.compact("recent"));
    manager_.getAccountInfos({5, 6}, deliveries_.compact("numbered"));
    // Player 5 has status 0 and is offline, player 6 has status 3. All three queries are complete,
    // but only the search filters by status.
    manager_.onAccountInfo(shortAnswer({shortRecord(5, 0), shortRecord(6, 3)}));
    tick();

    const auto delivered = deliveries_.list();
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[0].who, "online");
    EXPECT_EQ(delivered[0].uids, Uids{6});
    EXPECT_EQ(delivered[1].uids, (Uids{5, 6}));
    EXPECT_EQ(delivered[2].uids, (Uids{5, 6}));
    EXPECT_EQ(log.count("(not sent) user id 5 status 0 name player 5"), 1u);
    // Player 6 is handed to all three queries and so logged three times, while player 5 is held
    // back once, by the search.
    EXPECT_EQ(log.count("user id 6 status 3 name player 6"), 3u);
}

TEST_F(AccountDataManagerQueryTest,
       AFullRecordComesDecodedAndASecondQueryOfItsOwnerReplacesTheFirst) {
    manager_.getDetailAccountInfo(&owners_[0], {1}, deliveries_.detail("first"));
    // A second query of the same owner takes the place of the first, whose request has already
    // gone out; only its callback is dropped.
    manager_.getDetailAccountInfo(&owners_[0], {2}, deliveries_.detail("second"));
    ASSERT_EQ(asked().size(), 2u);
    EXPECT_EQ(asked()[1].uid_list, Uids{2});
    EXPECT_TRUE(asked()[1].uid_main_list.empty());

    manager_.onAccountInfo(fullAnswer({1, 2}));
    tick();
    // If the first query were still held, it would call back by now, either with its answer or as
    // timed out.
    clock_.advance(kTimeOutMs + 1);
    tick();
    const auto delivered = deliveries_.list();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].who, "second");
    EXPECT_EQ(delivered[0].uids, Uids{2});
    const AccountInfo& record = deliveries_.details().at(0);
    EXPECT_EQ(record.skin.name, "skin 2");
    EXPECT_EQ(record.money.pay_point, 7u);
    EXPECT_EQ(record.server_tag, "");
}

TEST_F(AccountDataManagerQueryTest, NumberedQueriesCountFromOneHundred) {
    LogCapture log;
    // A null callback is allowed. The number of a query is not returned, so the test reads it from
    // the time-out's log line.
    manager_.getAccountInfos({9}, nullptr);
    manager_.getAccountInfos({9}, nullptr);
    clock_.advance(kTimeOutMs + 1);
    tick();
    EXPECT_TRUE(log.contains("account query 100 timed out"));
    EXPECT_TRUE(log.contains("account query 101 timed out"));
}

TEST_F(AccountDataManagerQueryTest, DeliveryWaitsForHalfASecondOfTicksAndDropsTheExcess) {
    manager_.getAccountInfos({}, deliveries_.compact("a"));
    manager_.onInterval(0.3f);
    EXPECT_TRUE(deliveries_.list().empty());
    // The ticks add up to 0.6, which passes the half second and delivers.
    manager_.onInterval(0.3f);
    EXPECT_EQ(deliveries_.list().size(), 1u);

    manager_.getAccountInfos({}, deliveries_.compact("b"));
    // The 0.1 left over from before is dropped. Had it been kept, 0.4 would complete the half
    // second here; instead another 0.1 is needed.
    manager_.onInterval(0.4f);
    EXPECT_EQ(deliveries_.list().size(), 1u);
    manager_.onInterval(0.1f);
    EXPECT_EQ(deliveries_.list().size(), 2u);
}

TEST_F(AccountDataManagerQueryTest,
       ATimedOutQueryCallsBackOnceWithWhatItFoundAndALateAnswerNobody) {
    manager_.getAccountInfos({1, 2}, deliveries_.compact("short"));
    manager_.getDetailAccountInfo(&owners_[0], {1, 2}, deliveries_.detail("full"));
    // Each query gets one of its two records, so neither is complete and both must wait for the
    // time-out.
    manager_.onAccountInfo(shortAnswer({shortRecord(1)}));
    manager_.onAccountInfo(fullAnswer({1}));
    // At exactly the limit nothing has timed out yet; the single millisecond added below makes the
    // difference.
    clock_.advance(kTimeOutMs);
    tick();
    EXPECT_TRUE(deliveries_.list().empty());

    clock_.advance(1);
    tick();
    const auto delivered = deliveries_.list();
    ASSERT_EQ(delivered.size(), 2u);
    for (const auto& delivery : delivered) {
        EXPECT_EQ(delivery.code, AccountDataManager::QueryTimedOut) << delivery.who;
        EXPECT_EQ(delivery.uids, Uids{1}) << delivery.who;
    }

    // The missing records arrive too late. Neither they nor a second time-out may call back again,
    // so the count stays at two.
    manager_.onAccountInfo(shortAnswer({shortRecord(2)}));
    manager_.onAccountInfo(fullAnswer({2}));
    tick();
    clock_.advance(kTimeOutMs + 1);
    tick();
    EXPECT_EQ(deliveries_.list().size(), 2u);
}

TEST_F(AccountDataManagerQueryTest, AnOnlineSearchWhoseListNeverComesTimesOut) {
    manager_.findOnlineUsers(deliveries_.compact("online"));
    // No uid is known yet, so the time-out has to cover the wait for the list as well as the wait
    // for the records; the callback gets an empty list.
    clock_.advance(kTimeOutMs + 1);
    tick();
    const auto delivered = deliveries_.list();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].code, AccountDataManager::QueryTimedOut);
    EXPECT_TRUE(delivered[0].uids.empty());
}

TEST_F(AccountDataManagerQueryTest, ACancelledQueryIsNeverAnswered) {
    LogCapture log;
    manager_.findOnlineUsers(deliveries_.compact("online"));
    manager_.getRecentBuddies({4}, deliveries_.compact("recent"));
    manager_.getDetailAccountInfo(&owners_[0], {4}, deliveries_.detail("full"));
    manager_.cancelFindingOnlineUsers();
    manager_.cancelFindingRecentBuddies();
    manager_.cancelGetDetailAccountInfo(&owners_[0]);

    // A list after the cancel makes a query that answers nobody.
    game::s2c_random_online_list list;
    list.list = {4};
    manager_.onFoundOnlineUser(list);
    // These answers would complete the cancelled queries for uid 4, had any been kept.
    manager_.onAccountInfo(shortAnswer({shortRecord(4)}));
    manager_.onAccountInfo(fullAnswer({4}));
    tick();
    clock_.advance(kTimeOutMs + 1);
    tick();
    EXPECT_TRUE(deliveries_.list().empty());
    EXPECT_EQ(log.count("callback is nullptr"), 1u);
}

TEST_F(AccountDataManagerQueryTest, ACallbackMayQueryCancelAndReadTheOwnRecord) {
    // Calls back into the manager from inside a delivery. If it held an ordinary lock while
    // calling, these calls would hang, and if it walked its list of queries directly, they would
    // change that list under it.
    manager_.getAccountInfos({1}, [&](unsigned, std::vector<game::account_info_main>) {
        manager_.getAccountInfos({}, deliveries_.compact("numbered again"));
        manager_.findOnlineUsers(deliveries_.compact("online"));
        manager_.cancelFindingOnlineUsers();
        manager_.getRecentBuddies({}, deliveries_.compact("recent"));
    });
    manager_.getDetailAccountInfo(&owners_[0], {1}, [&](unsigned, std::vector<AccountInfo>) {
        // Nobody has logged in, so the own record still has uid 0.
        EXPECT_EQ(manager_.getAccountInfo().info.main.uid, 0u);
        // The same owner asks again while its first query is being delivered; clearing away the
        // finished query must not take the new one with it.
        manager_.getDetailAccountInfo(&owners_[0], {1}, deliveries_.detail("full again"));
    });
    manager_.onAccountInfo(shortAnswer({shortRecord(1)}));
    manager_.onAccountInfo(fullAnswer({1}));
    tick();
    // The empty queries made by the callbacks are already complete, yet they wait for the next
    // tick. Otherwise a callback that keeps asking could hold up one tick without end.
    EXPECT_TRUE(deliveries_.list().empty());

    // The record of uid 1 is cached by now, but the new full query needs a fresh answer to be
    // found complete.
    manager_.onAccountInfo(fullAnswer({1}));
    tick();
    EXPECT_EQ(deliveries_.who(),
              (std::vector<std::string>{"recent", "numbered again", "full again"}));
}

TEST_F(AccountDataManagerQueryTest, AQueryCancelledByAnEarlierCallbackOfTheSameTickIsNotCalled) {
    // The first owner's screen closes the second's, which cancels its query.
    manager_.getDetailAccountInfo(&owners_[0], {1}, [&](unsigned, std::vector<AccountInfo>) {
        // Both queries are complete when the tick begins, so the second must be looked up again
        // just before its call. The test relies on the first owner being served first; it is both
        // the first to ask and the lowest address.
        manager_.cancelGetDetailAccountInfo(&owners_[1]);
    });
    manager_.getDetailAccountInfo(&owners_[1], {1}, deliveries_.detail("closed"));
    manager_.getDetailAccountInfo(&owners_[2], {1}, deliveries_.detail("open"));
    manager_.findOnlineUsers([&](unsigned, std::vector<game::account_info_main>) {
        // The same among the short queries: the online search is delivered before the recent one
        // and can still cancel it.
        manager_.cancelFindingRecentBuddies();
    });
    manager_.getRecentBuddies({1}, deliveries_.compact("recent"));
    game::s2c_random_online_list list;
    list.list = {1};
    manager_.onFoundOnlineUser(list);
    manager_.onAccountInfo(shortAnswer({shortRecord(1)}));
    manager_.onAccountInfo(fullAnswer({1}));
    tick();
    // The two callbacks that cancel record nothing, so only the third owner's delivery, which
    // nobody cancelled, is left in the list.
    EXPECT_EQ(deliveries_.who(), std::vector<std::string>{"open"});
}

TEST_F(AccountDataManagerQueryTest, AnswersFromTheNetworkThreadReachCallbacksOnTheMainThread) {
    constexpr int kRounds = 200;
    FakeNetworkThread network;
    for (int round = 0; round < kRounds; ++round) {
        const std::uint64_t uid = 1000 + round;
        // As the team data asks: from the network thread, then the server's answer.
        network.post([&, uid] {
            manager_.getAccountInfos({uid}, deliveries_.compact("team"));
            manager_.onAccountInfo(shortAnswer({shortRecord(uid)}));
            manager_.onAccountInfo(fullAnswer({uid}));
        });
        // The three owners take turns, so a new query may replace one that has not been delivered
        // yet. The number of full deliveries therefore varies with the timing, and only the team
        // ones are counted at the end.
        manager_.getDetailAccountInfo(&owners_[round % 3], {uid}, deliveries_.detail("full"));
        if (round % 50 == 0) {
            // A reconnection hands over a new connection while the network thread sends.
            manager_.setServerStub(connection_);
        }
        // A quarter of a second per round gives a delivery every second round, in between the work
        // of the other thread.
        manager_.onInterval(0.25f);
        // All rounds together take 2000 ms on this clock, far below the time-out, so every
        // delivery must carry the answered code.
        clock_.advance(10);
    }
    // Waits until the posted rounds have run; only then can the ticks below deliver the last of
    // them.
    network.drain();
    tick();
    tick();

    std::size_t team = 0;
    for (const auto& delivery : deliveries_.list()) {
        EXPECT_EQ(delivery.thread, std::this_thread::get_id());
        EXPECT_EQ(delivery.code, AccountDataManager::QueryAnswered);
        team += delivery.who == "team" ? 1 : 0;
    }
    // Numbered queries do not replace one another, so each round's team query must arrive exactly
    // once.
    EXPECT_EQ(team, static_cast<std::size_t>(kRounds));
}

}  // namespace

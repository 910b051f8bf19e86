/*
 * Exercises the store for the last end-of-game message and for the experience gained between two
 * account records. Setting a result replaces the whole message, and reading gives a copy that
 * later changes do not touch. A reset clears the message but not the gain. The last test lets one
 * thread set results while another reads and resets them.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "Data/BattleResultManager.h"
#include "support/FakeNetworkThread.h"

namespace {

// Ids run from 1 to the number of players, so the last entry's id equals the size of the list. The
// thread test relies on this to recognise a mixed message.
game::s2c_end_game endOfGame(std::uint32_t players) {
    game::s2c_end_game message;
    message.time_left = 1.5f;
    message.exp = 320.25;
    for (std::uint32_t i = 1; i <= players; ++i) {
        game::rank_item_ex entry;
        entry.id = i;
        entry.uid = 1000 + i;
        entry.name = "p" + std::to_string(i);
        entry.rank = i;
        entry.weight = 10.0f * static_cast<float>(i);
        message.rank.push_back(entry);
    }
    return message;
}

AccountInfo withExperience(double exp) {
    AccountInfo account;
    account.info.main.exp = exp;
    return account;
}

TEST(BattleResultManager, KeepsTheLastResultUntilResetEmptiesItButNotTheGain) {
    BattleResultManager manager;
    EXPECT_TRUE(manager.getResult().rank.empty());
    manager.setResult(endOfGame(5));
    manager.setResult(endOfGame(3));
    const game::s2c_end_game result = manager.getResult();
    ASSERT_EQ(result.rank.size(), 3u);
    EXPECT_EQ(result.rank.back().name, "p3");
    EXPECT_EQ(result.time_left, 1.5f);
    EXPECT_EQ(result.exp, 320.25);

    manager.setImprovement(withExperience(100), withExperience(130.5));
    manager.reset();
    EXPECT_TRUE(manager.getResult().rank.empty());
    EXPECT_EQ(manager.getResult().time_left, 0.0f);
    EXPECT_EQ(manager.getResult().exp, 0.0);
    EXPECT_EQ(manager.getGainExp(), 30.5);
}

TEST(BattleResultManager, TheGainIsNegativeWhenTheExperienceWentDown) {
    BattleResultManager manager;
    EXPECT_EQ(manager.getGainExp(), 0.0);
    // At 1e15 a double still resolves steps of 0.125, so the difference is exactly -2; in float
    // both values would be the same.
    manager.setImprovement(withExperience(1e15 + 2), withExperience(1e15));
    EXPECT_EQ(manager.getGainExp(), -2.0);
}

TEST(BattleResultManager, TheNetworkThreadSetsResultsWhileTheMainThreadReadsThem) {
    BattleResultManager manager;
    std::atomic<bool> done{false};
    FakeNetworkThread network;
    network.post([&] {
        for (std::uint32_t i = 0; i < 200; ++i) {
            // The remainder runs from 0 to 10, so messages with an empty ranking occur as well.
            manager.setResult(endOfGame(i % 11));
        }
        // Set after the last result, so the reading loop runs alongside the writes until they are
        // finished.
        done = true;
    });
    while (!done) {
        const game::s2c_end_game result = manager.getResult();
        // A copy is always one whole message: its own entry, when there is one, is last.
        if (!result.rank.empty()) {
            EXPECT_EQ(result.rank.back().id, result.rank.size());
        }
        manager.reset();
    }
}

}  // namespace

/*
 * Checks InventoryManager against a money record and an owned-ids text that the fixture keeps and
 * lends by pointer, so tests see a purchase directly in money_ and properties_. Purchases go
 * through buy, which passes a request to BuyItem and returns the code given to the callback. The
 * owned text is a sorted list of ids separated by bars, and a refused purchase must leave both
 * records untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Data/InventoryManager.h"

namespace {

game::c2s_buy_item purchase(std::string id, const game::money& cost) {
    game::c2s_buy_item request;
    request.id = std::move(id);
    request.cost = cost;
    return request;
}

void expectBalances(const game::money& money, std::uint64_t pay, std::uint64_t social,
                    std::uint64_t battle) {
    EXPECT_EQ(money.pay_point, pay);
    EXPECT_EQ(money.social_point, social);
    EXPECT_EQ(money.battle_point, battle);
}

// The inventory over a record of its own: owned ids "b|d" and 100 of each currency.
class InventoryManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        inventory_.setMoney(&money_);
        inventory_.setPropertiesString(&properties_);
    }

    // The result code of one purchase.
    std::uint32_t buy(const std::string& id, const game::money& cost) {
        // The callback must run before BuyItem returns, since the codes are read straight
        // afterwards. Collecting them in a vector catches a second call as well as a missing one.
        std::vector<std::uint32_t> codes;
        inventory_.BuyItem(purchase(id, cost), [&](const game::s2c_buy_item& result) {
            codes.push_back(result.error);
        });
        EXPECT_EQ(codes.size(), 1u);
        // The fallback avoids calling front() on an empty vector, which is undefined.
        return codes.empty() ? 0xFFFFFFFFu : codes.front();
    }

    // These two are declared before inventory_, so they are destroyed after it and the pointers it
    // holds stay valid for its whole life.
    game::money money_ = game::money{100, 100, 100};
    std::string properties_ = "b|d";
    InventoryManager inventory_;
};

TEST_F(InventoryManagerTest, TheOwnedTextIsTrimmedOfBlanksEmptyPiecesAndRepeats) {
    // The pieces are " a ", "b", an empty one and "a"; trimming turns the first into a repeat of
    // the last, leaving a|b.
    inventory_.setProperties(" a |b||a");
    EXPECT_EQ(inventory_.getProperties(), "a|b");
    inventory_.setProperties("");
    EXPECT_EQ(inventory_.getProperties(), "");
    inventory_.setProperties("\t|  |");
    EXPECT_EQ(inventory_.getProperties(), "");
}

TEST_F(InventoryManagerTest, BuyingAnOwnedItemGivesFiveAndChangesNothing) {
    // The price is affordable, so only the ownership can cause the refusal.
    EXPECT_EQ(buy("d", game::money{1, 1, 1}), InventoryManager::AlreadyOwned);
    expectBalances(money_, 100, 100, 100);
    EXPECT_EQ(properties_, "b|d");
}

TEST_F(InventoryManagerTest, AShortfallInAnyOneCurrencyGivesFourAndChangesNothing) {
    // In the last price the first two currencies suffice and the third is short by one, so a
    // purchase that deducted as it checked would leave 0, 0, 100.
    const game::money costs[] = {game::money{101, 0, 0}, game::money{0, 101, 0},
                                 game::money{0, 0, 101}, game::money{100, 100, 101}};
    for (const game::money& cost : costs) {
        EXPECT_EQ(buy("c", cost), InventoryManager::NotEnoughMoney)
            << cost.pay_point << " " << cost.social_point << " " << cost.battle_point;
        expectBalances(money_, 100, 100, 100);
        EXPECT_EQ(properties_, "b|d");
    }
}

TEST_F(InventoryManagerTest, APriceEqualToTheBalanceBuysAndLeavesZero) {
    // The new id lands between b and d, not at the end.
    EXPECT_EQ(buy("c", game::money{100, 40, 0}), InventoryManager::Bought);
    expectBalances(money_, 0, 60, 100);
    EXPECT_EQ(properties_, "b|c|d");
}

TEST_F(InventoryManagerTest, ABoughtIdThatSortsFirstComesFirstInTheText) {
    EXPECT_EQ(buy("a", game::money{0, 0, 0}), InventoryManager::Bought);
    EXPECT_EQ(properties_, "a|b|d");
    // Byte order: a shorter id first on a common prefix, upper case before lower.
    EXPECT_EQ(buy("bb", game::money{0, 0, 0}), InventoryManager::Bought);
    EXPECT_EQ(buy("B", game::money{0, 0, 0}), InventoryManager::Bought);
    EXPECT_EQ(properties_, "B|a|b|bb|d");
}

TEST_F(InventoryManagerTest, EveryResultTakesAnEmptyCallback) {
    // In order: already owned, too expensive, and bought. Only the third takes a point, hence the
    // 99 below.
    const game::c2s_buy_item requests[] = {purchase("b", game::money{0, 0, 0}),
                                           purchase("c", game::money{101, 0, 0}),
                                           purchase("c", game::money{1, 0, 0})};
    for (const game::c2s_buy_item& request : requests) {
        EXPECT_NO_THROW(inventory_.BuyItem(request, nullptr)) << request.id;
    }
    expectBalances(money_, 99, 100, 100);
    EXPECT_EQ(properties_, "b|c|d");
}

TEST_F(InventoryManagerTest, OwnedGoodsAreAnsweredBeforeTheCallReturns) {
    inventory_.requestProperties(7, nullptr);
    std::vector<game::property_item> items;
    inventory_.requestProperties(7, [&](const game::s2c_property_info& owned) {
        EXPECT_EQ(owned.uid, 0u);
        EXPECT_EQ(owned.token, 0u);
        // The list is copied out because it is checked after the callback has returned.
        items = owned.list;
    });
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "b");
    EXPECT_EQ(items[1].id, "d");
    for (const game::property_item& item : items) {
        EXPECT_EQ(item.count, 1u);
        EXPECT_EQ(item.expire_time, std::numeric_limits<std::uint64_t>::max());
    }
}

}  // namespace

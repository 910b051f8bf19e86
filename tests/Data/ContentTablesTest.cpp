/*
 * Loads the tables of level thresholds, sign-in rewards and mall goods through their init methods
 * and checks the typed entries. The first tests write small files of their own to fix how text
 * cells become numbers, what a missing cell gives and what a repeated init does to earlier
 * contents. The tests on ShippedTables read the shipped resources instead and check that the data
 * is complete. A table has to be initialised before it is searched, so a failed init ends the test
 * at once where entries are needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/DailySignTreasure.h"
#include "Data/LevelInfo.h"
#include "Data/LocaleManager.h"
#include "Data/MallList.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// Needs a table whose keys convert to std::string. The result keeps the table's order, so one
// comparison checks both the ids and their order.
template <class Table>
std::vector<std::string> idsInOrder(const Table& table) {
    std::vector<std::string> ids;
    for (const auto& entry : table.getData()) {
        ids.push_back(entry.first);
    }
    return ids;
}

TEST(LevelInfo, ReadsThresholdsAndKeepsTheHeaderUnderLevelZero) {
    TemporaryResourceRoot resources("contenttables");
    resources.write("configuration/LevelInfo.csv", "level,exp\r\n1,100\r\n2,250\r\n01,120\r\n");
    LevelInfo levels;
    ASSERT_TRUE(levels.init());
    const auto& data = levels.getData();
    // Four lines give three entries: the header's words read as 0, and "1" and "01" share level 1.
    EXPECT_EQ(data.size(), 3u);
    EXPECT_EQ(data.find(0u)->second.exp, 0.0);
    // "01" and "1" name one level; "1" comes later in byte order and wins.
    EXPECT_EQ(data.find(1u)->second.exp, 100.0);
    EXPECT_EQ(data.find(2u)->second.level, 2u);
    EXPECT_EQ(data.find(2u)->second.exp, 250.0);
}

TEST(DailySignTreasure, EveryMissingCellReadsZero) {
    TemporaryResourceRoot resources("contenttables");
    // On day 4 the text "x" reads as 0 and "-7" reads as 7, without its sign. Day 2 lacks only the
    // amount.
    resources.write("configuration/Sign.csv", "day,type,amount\n1,1,500\n2,1\n3\n4,x,-7\n");
    DailySignTreasure sign;
    ASSERT_TRUE(sign.init());
    struct Case {
        unsigned day;
        unsigned type;
        unsigned amount;
    };
    // Day 3 is a line without a comma: its only cell is the key itself.
    const Case cases[] = {{1, 1, 500}, {2, 1, 0}, {3, 3, 0}, {4, 0, 7}};
    for (const Case& c : cases) {
        const auto found = sign.getData().find(c.day);
        // Checked before use, because dereferencing the end iterator would be undefined.
        ASSERT_NE(found, sign.getData().end()) << "day " << c.day;
        EXPECT_EQ(found->second.day, c.day);
        EXPECT_EQ(found->second.type, c.type) << "day " << c.day;
        EXPECT_EQ(found->second.amount, c.amount) << "day " << c.day;
    }
}

TEST(MallList, ReadsKindAndBothPriceColumnsInTheirOrder) {
    TemporaryResourceRoot resources("contenttables");
    // The social price stands before the pay price. Each item has only one price above zero, in
    // different columns, so swapped columns would show. The second item has no pay cell at all.
    resources.write("configuration/MallItem.csv", "id,kind,social,pay\n401,4,0,120\n302,3,7\n");
    resources.write("localization/en/text.ini", "mall_item_401=Round Face\n");
    MallList mall;
    ASSERT_TRUE(mall.init());
    const MallItem& skin = mall.getData().find("401")->second;
    EXPECT_EQ(skin.id, "401");
    EXPECT_EQ(skin.name, lang("mall_item_401"));
    EXPECT_EQ(skin.kind, 4u);
    EXPECT_EQ(skin.price.pay_point, 120u);
    EXPECT_EQ(skin.price.social_point, 0u);
    EXPECT_EQ(skin.price.battle_point, 0u);
    const MallItem& spore = mall.getData().find("302")->second;
    EXPECT_EQ(spore.price.social_point, 7u);
    EXPECT_EQ(spore.price.pay_point, 0u);
    // The header stays in the table as an entry of its own, so code that walks all goods meets it
    // too.
    EXPECT_EQ(mall.getData().find("id")->second.kind, 0u);
    // Ids are ordered as text, which puts digits before letters.
    EXPECT_EQ(idsInOrder(mall), (std::vector<std::string>{"302", "401", "id"}));
}

TEST(MallList, ASecondInitReplacesTheGoods) {
    TemporaryResourceRoot resources("contenttables");
    resources.write("configuration/MallItem.csv", "1000001,1,0,10\n1000002,1,0,20\n");
    MallList mall;
    ASSERT_TRUE(mall.init());
    // One item disappears and the other changes its price from 20 to 25, so both leftover entries
    // and stale values would be noticed.
    resources.write("configuration/MallItem.csv", "1000002,1,0,25\n");
    ASSERT_TRUE(mall.init());
    EXPECT_EQ(idsInOrder(mall), std::vector<std::string>{"1000002"});
    EXPECT_EQ(mall.getData().find("1000002")->second.price.pay_point, 25u);
}

TEST(ContentTables, AMissingFileGivesAnEmptyTable) {
    TemporaryResourceRoot resources("contenttables");
    resources.write("configuration/LevelInfo.csv", "1,100\n");
    LevelInfo levels;
    ASSERT_TRUE(levels.init());
    // An existing file without content counts as a failure too, and the level loaded before is
    // dropped.
    resources.write("configuration/LevelInfo.csv", "");
    EXPECT_FALSE(levels.init());
    EXPECT_TRUE(levels.getData().empty());
    MallList mall;
    DailySignTreasure sign;
    // No file was written for these two tables, so this is the case of a path that does not exist.
    EXPECT_FALSE(mall.init());
    EXPECT_FALSE(sign.init());
    EXPECT_TRUE(mall.getData().empty());
    EXPECT_TRUE(sign.getData().empty());
}

class ShippedTables : public ::testing::Test {
protected:
    // Lives as long as the fixture, so it is in place for every init in the tests below.
    ScopedResourceRoot shipped_{shippedResourceRoot()};
};

TEST_F(ShippedTables, LevelsOneToThirtyRiseStrictly) {
    LevelInfo levels;
    ASSERT_TRUE(levels.init());
    // Starting from 0 also demands that level 1 needs more than no experience.
    double previous = 0;
    for (unsigned level = 1; level <= 30; ++level) {
        const auto found = levels.getData().find(level);
        ASSERT_NE(found, levels.getData().end()) << "level " << level;
        EXPECT_GT(found->second.exp, previous) << "level " << level;
        previous = found->second.exp;
    }
}

TEST_F(ShippedTables, SignInRewardsCoverSevenDaysOfMoney) {
    DailySignTreasure sign;
    ASSERT_TRUE(sign.init());
    // Day numbers are looked up one by one, so a gap fails with the missing day named.
    for (unsigned day = 1; day <= 7; ++day) {
        const auto found = sign.getData().find(day);
        ASSERT_NE(found, sign.getData().end()) << "day " << day;
        EXPECT_EQ(found->second.type, 1u);
        EXPECT_GT(found->second.amount, 0u);
    }
}

TEST_F(ShippedTables, GoodsCoverEveryCatalogueIdWithItsKindAndAPrice) {
    MallList mall;
    ASSERT_TRUE(mall.init());
    struct Range {
        unsigned kind;
        unsigned count;
    };
    // The counts are the least that must be there: goods beyond them are not looked at.
    for (const Range& range : {Range{1, 8}, Range{2, 11}, Range{3, 2}, Range{4, 15}}) {
        for (unsigned i = 1; i <= range.count; ++i) {
            // Ids are built from the kind and a running number from 1, so the eleventh item of
            // kind 2 is 2000011.
            const std::string id = std::to_string(range.kind * 1000000 + i);
            const auto found = mall.getData().find(id);
            ASSERT_NE(found, mall.getData().end()) << id;
            EXPECT_EQ(found->second.kind, range.kind) << id;
            EXPECT_GT(found->second.price.pay_point, 0u) << id;
        }
    }
}

}  // namespace

// One row of the ranking list: place as a medal or a number, the team prefix, weight and kills.
#include <gtest/gtest.h>

#include <string>

#include "Data/LocaleManager.h"
#include "RankListCell.h"
#include "support/LobbyFixture.h"
#include "support/LogCapture.h"

namespace {

game::rank_item_ex entry(std::uint32_t place, std::string name = "Ann", std::uint32_t team = 0) {
    game::rank_item_ex item;
    item.rank = place;
    item.name = std::move(name);
    item.team = team;
    return item;
}

class RankListCellTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        cell_ = RankListCell::create();
        ASSERT_NE(cell_, nullptr);
        // The parent keeps the cell alive for the whole test, which lets cell_ be a plain pointer.
        stage()->addChild(cell_);
    }

    RankListCell* cell_ = nullptr;
};

TEST_F(RankListCellTest, PlacesOneToThreeShowTheirMedalAndOthersTheirNumber) {
    struct Case {
        std::uint32_t place;
        bool medal;
    };
    // Place 0 gets a number, so the medals need a lower bound as well as an upper one. One cell
    // goes through all the cases, so each setData must also undo the last: from 3 to 4 the medal
    // has to disappear and the number come back.
    const Case cases[] = {{1, true}, {2, true}, {3, true}, {4, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.place));
        cell_->setData(entry(c.place));
        EXPECT_EQ(cell_->m_all3Rank->isVisible(), c.medal);
        EXPECT_EQ(cell_->m_rankLabel->isVisible(), !c.medal);
        if (c.medal) {
            EXPECT_TRUE(shows(cell_->m_all3Rank.get(), "icon_" + std::to_string(c.place) + ".png"));
        } else {
            EXPECT_EQ(cell_->m_rankLabel->getString(), std::to_string(c.place));
        }
    }
}

TEST_F(RankListCellTest, ATeamPlayersNameCarriesTheTeamsNameInBrackets) {
    cell_->setData(entry(4, "Bob", 7));
    EXPECT_EQ(cell_->m_nameLabel->getString(), "[Team7]Bob");
    // The same cell without a team must lose the prefix of the row it showed before.
    cell_->setData(entry(4, "Bob", 0));
    EXPECT_EQ(cell_->m_nameLabel->getString(), "Bob");
}

TEST_F(RankListCellTest, WeightShowsThePaddedNumberFollowedByItsUnitAndKillsTheirCount) {
    game::rank_item_ex item = entry(5);
    item.weight = 10;  // 10^3 / 10 = 100 milligrams
    item.kill = 12;
    // With team 0 this name must not appear; the prefix depends on the team's number.
    item.team_name = "ignored";
    cell_->setData(item);
    // The number is padded on the left to nine characters, here six spaces and three digits, and
    // the unit follows directly.
    EXPECT_EQ(cell_->m_weightLabel->getString(), "      100" + lang("milli_gram"));
    EXPECT_EQ(cell_->m_killCntLabel->getString(), "12");
    EXPECT_EQ(cell_->m_nameLabel->getString(), "Ann");
}

TEST_F(RankListCellTest, ARowWhoseLayoutLacksMembersIsFilledAsFarAsItGoes) {
    // Null members stand for a layout that does not name them. Place 2 must still hide the number
    // although there is no medal to show instead.
    cell_->m_all3Rank = nullptr;
    cell_->m_weightLabel = nullptr;
    cell_->setData(entry(2, "Bob"));
    EXPECT_FALSE(cell_->m_rankLabel->isVisible());
    EXPECT_EQ(cell_->m_nameLabel->getString(), "Bob");
}

}  // namespace

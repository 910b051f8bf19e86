// The ranking list: the own entry in its fixed row, the other players in a table from the top
// in the result's order, cells reused while scrolling, and the way back to the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Data/LocaleManager.h"
#include "RankListCell.h"
#include "RankView.h"
#include "UI/LoginScene.h"
#include "support/LobbyFixture.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"

namespace {

using engine::Control;

// `count` players named p0, p1, ... in the result's order, at places 1, 2, ...; the last entry
// is the own one.
game::s2c_end_game resultOf(std::size_t count) {
    game::s2c_end_game result;
    for (std::size_t i = 0; i < count; ++i) {
        game::rank_item_ex entry;
        entry.name = "p" + std::to_string(i);
        entry.rank = static_cast<std::uint32_t>(i + 1);
        entry.kill = static_cast<std::uint32_t>(i);
        result.rank.push_back(entry);
    }
    return result;
}

class RankViewTest : public LobbyFixture {
protected:
    // The result must be stored before the scene is built, since RankView::scene takes no argument
    // and the view finds it in the hub. A missing holder is reported with EXPECT and returned as
    // nullptr, because the ASSERT macros cannot be used in a function that returns a value.
    RankView* openList(const game::s2c_end_game& result) {
        hub()._battleResultManager.setResult(result);
        engine::Node* holder = RankView::scene();
        EXPECT_NE(holder, nullptr);
        if (!holder) {
            return nullptr;
        }
        screens().addSceneBySlot(SceneSlot::MAIN, holder, true);
        return dynamic_cast<RankView*>(holder->getChildren().front());
    }

    // The names of the table's cells in the view, top row first.
    static std::vector<std::string> namesFromTheTop(engine::TableView* table) {
        std::vector<const RankListCell*> cells;
        for (std::size_t i = 0; i < table->getNumberOfCells(); ++i) {
            // A row outside the view has no cell; the cast of a null pointer gives null again, so
            // such rows are skipped.
            if (const auto* cell = dynamic_cast<const RankListCell*>(table->cellAtIndex(i))) {
                cells.push_back(cell);
            }
        }
        // The y axis points upwards, so the greater y is the higher row.
        std::sort(cells.begin(), cells.end(), [](const RankListCell* a, const RankListCell* b) {
            return a->getPositionY() > b->getPositionY();
        });
        std::vector<std::string> names;
        for (const RankListCell* cell : cells) {
            names.push_back(cell->m_nameLabel->getString());
        }
        return names;
    }
};

TEST_F(RankViewTest, ALonePlayerHasTheOwnRowAndAnEmptyTable) {
    // The only entry is also the last one, so it goes to the fixed row and leaves nothing for the
    // table.
    game::s2c_end_game result = resultOf(1);
    result.rank[0].name = "Bob";
    result.rank[0].team = 7;
    // Place 2 brings out the medal, so the number beside it has to be hidden.
    result.rank[0].rank = 2;
    RankView* view = openList(result);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_selfName->getString(), "[Team7]Bob");
    EXPECT_TRUE(view->m_selfAll3Rank->isVisible());
    EXPECT_TRUE(shows(view->m_selfAll3Rank.get(), "icon_2.png"));
    EXPECT_FALSE(view->m_selfRank->isVisible());
    ASSERT_NE(view->getTableView(), nullptr);
    EXPECT_EQ(view->getTableView()->getNumberOfCells(), 0u);
    EXPECT_EQ(view->getTableView()->getParent(), view->m_listNode.get());
    EXPECT_EQ(view->getTableView()->getViewSize(), view->m_listNode->getContentSize());
    EXPECT_EQ(view->m_title->getString(), lang("game_finish"));
    EXPECT_EQ(view->m_wight->getString(), lang("game_result_weight"));
    EXPECT_EQ(view->m_close->getTitleForState(Control::State::NORMAL), lang("btn_close"));
}

TEST_F(RankViewTest, TheOtherPlayersReadFromTheTopInTheResultsOrder) {
    RankView* view = openList(resultOf(5));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_selfName->getString(), "p4");
    EXPECT_EQ(view->m_selfRank->getString(), "5");
    engine::TableView* table = view->getTableView();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getNumberOfCells(), 4u);
    // The table counts its rows from the bottom: with four rows, row 0 shows p3 and row 3 shows
    // p0. Sorting by height gives back the result's order.
    EXPECT_EQ(namesFromTheTop(table), (std::vector<std::string>{"p0", "p1", "p2", "p3"}));
    // Index 4 is one past the last row and must give no cell instead of reading beyond the
    // entries.
    EXPECT_EQ(view->cellAtIndex(table, 4), nullptr);
    EXPECT_EQ(view->sizeForCellAtIndex(table, 0), engine::Size(640, 60));
}

TEST_F(RankViewTest, ScrolledCellsShowExactlyTheirNewRow) {
    // One of the 31 entries is the own one, which leaves 30 rows for the table.
    RankView* view = openList(resultOf(31));
    ASSERT_NE(view, nullptr);
    engine::TableView* table = view->getTableView();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getNumberOfCells(), 30u);
    std::set<const RankListCell*> made;
    std::set<std::uint32_t> placesSeen;
    // The greatest offset shows the bottom rows and the smallest the top ones, so the loop goes
    // from row 0 upwards.
    const float top = table->minContainerOffset().y;
    // A step of 45 is less than the row height of 60, so no row can be jumped over. The last step
    // may stop short of the top by less than 45, which still leaves part of the top row in view.
    for (float y = table->maxContainerOffset().y; y >= top; y -= 45) {
        table->setContentOffset(engine::Vec2(0, y));
        for (std::size_t i = 0; i < table->getNumberOfCells(); ++i) {
            const auto* cell = dynamic_cast<const RankListCell*>(table->cellAtIndex(i));
            if (!cell) {
                continue;
            }
            // Gathers the distinct cell objects by address, to be compared with the number of rows
            // they served.
            made.insert(cell);
            // Row i shows the entry at place 30 - i.
            const std::uint32_t place = 30 - static_cast<std::uint32_t>(i);
            SCOPED_TRACE("place " + std::to_string(place));
            placesSeen.insert(place);
            // The place runs from 30 at row 0 down to 1 at row 29, so no lower bound is needed
            // here.
            const bool medal = place <= 3;
            EXPECT_EQ(cell->m_all3Rank->isVisible(), medal);
            EXPECT_EQ(cell->m_rankLabel->isVisible(), !medal);
            // Names count from 0 and places from 1: place 30 is p29. A reused cell that kept
            // anything of its former row fails here or at the medal.
            EXPECT_EQ(cell->m_nameLabel->getString(), "p" + std::to_string(place - 1));
            if (!medal) {
                EXPECT_EQ(cell->m_rankLabel->getString(), std::to_string(place));
            }
        }
    }
    EXPECT_EQ(placesSeen.size(), 30u) << "the scrolling went over every row";
    EXPECT_LT(made.size(), 12u) << "cells are reused";
}

TEST_F(RankViewTest, TheBackButtonLeavesThenOpensTheLobby) {
    RankView* view = openList(resultOf(3));
    ASSERT_NE(view, nullptr);
    // Fetched before the button is pressed, because the view has no parent afterwards.
    engine::Node* holder = view->getParent();
    view->m_close->sendEvents(Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_NE(dynamic_cast<LoginScene*>(currentScreen()), nullptr);
    // The lobby must be there as soon as the button's event returns and must still be there after
    // a frame has run.
    step(0.016f);
    EXPECT_NE(dynamic_cast<LoginScene*>(currentScreen()), nullptr);
}

TEST_F(RankViewTest, ALayoutWithoutItsMembersGivesAListFilledAsFarAsItGoes) {
    // The replaced layout and the log capture must both be in place before the list is opened,
    // since the view is built from the one and reports into the other during that call.
    const TemporaryResourceRoot resources("rankview");
    // The name label is as the view expects, while the own place is a Sprite where the view holds
    // a label. The list node is not named at all, which is why no table can be made.
    resources.write("layout/RankList.json", R"({"root": {"type": "Node", "children": [
        {"type": "Label", "member": "m_selfName"},
        {"type": "Sprite", "member": "m_selfRank"}]}})");
    LogCapture log;
    RankView* view = openList(resultOf(4));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_selfName->getString(), "p3");
    EXPECT_EQ(view->getTableView(), nullptr) << "no holder, no table";
    // The wrongly typed member is reported once; the members that the layout simply leaves out add
    // no such line.
    EXPECT_EQ(log.count(" function:onAssignCCBMemberVariable line:"), 1u);
}

}  // namespace

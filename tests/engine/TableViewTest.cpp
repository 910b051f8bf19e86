/*
 * Checks which cells a TableView keeps alive, where it places them and which touches it reports.
 * Rows serves as both data source and delegate and records what the table asks of it, while the
 * fixture puts a table into the scene. Tests choose fill order or row count, call reloadData(),
 * move the content offset and compare the shown indices with the recorded creations and reuses.
 * Offsets are the container's position with y pointing up, so with 100 rows of 40 the top shows at
 * 200 - 4000 = -3800.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/TableView.h"
#include "engine/TableViewCell.h"
#include "engine/TableViewDataSource.h"
#include "engine/TableViewDelegate.h"
#include "support/EngineFixture.h"

namespace {

using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

// `count` cells of 100 x 40, taken from the reusable queue whenever it has one.
class Rows : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    engine::Size sizeForCells(TableView*) override { return engine::Size(100, 40); }
    std::size_t numberOfCells(TableView*) override { return count; }
    // Never sets an index itself: the table gives the cell its index after this returns. A
    // dequeued cell must therefore arrive without its old one, or it could pass for the row it
    // showed before.
    TableViewCell* cellAtIndex(TableView* table, std::size_t index) override {
        asked.push_back(index);
        if (TableViewCell* reused = table->dequeueCell()) {
            EXPECT_EQ(reused->getIndex(), TableViewCell::INVALID_INDEX);
            ++reuses;
            return reused;
        }
        ++creations;
        return TableViewCell::create();
    }
    void cellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(cell->getIndex());
    }

    std::size_t count = 100;
    int creations = 0;
    int reuses = 0;
    std::vector<std::size_t> asked;
    std::vector<std::size_t> touched;
};

// A vertical table 100 x 200 at the origin of the scene: five rows in view.
class TableViewTest : public EngineFixture {
protected:
    // The table is given the address of `rows`, which must stay alive as long as the table uses
    // it. Fill order and reloadData() are left to the tests.
    void SetUp() override {
        EngineFixture::SetUp();
        table = TableView::create(&rows, engine::Size(100, 200));
        table->setDelegate(&rows);
        scene()->addChild(table);
    }

    // The indices of the cells in the container.
    std::set<std::size_t> shown() const {
        std::set<std::size_t> indices;
        for (engine::Node* child : table->getContainer()->getChildren()) {
            indices.insert(static_cast<TableViewCell*>(child)->getIndex());
        }
        return indices;
    }

    // Sends one finger, id 1, through the view's whole begin, move and end sequence. A tap still
    // gets a move event, with equal points.
    void touch(Vec2 from, Vec2 to) {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        view->handleTouchesBegin({{1, from}});
        view->handleTouchesMove({{1, to}});
        view->handleTouchesEnd({{1, to}});
    }

    Rows rows;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, OnlyTheCellsInViewExistAndTheFirstReloadShowsTheTop) {
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->reloadData();
    EXPECT_EQ(table->getContentSize(), engine::Size(100, 4000));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -3800));
    EXPECT_EQ(shown(), (std::set<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rows.creations, 5);
    // Top-down, row i sits at 4000 - 40 * (i + 1): row 0 at 3960 and row 4 at 3800.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 3960));
    EXPECT_EQ(table->cellAtIndex(4)->getPosition(), Vec2(0, 3800));
    EXPECT_EQ(table->cellAtIndex(5), nullptr);
}

TEST_F(TableViewTest, CellsLeavingTheViewAreRecycledThroughTheReusableQueue) {
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->reloadData();
    // 80 further on, rows 0 and 1 leave and 5 and 6 enter. No new cell is created, so the leaving
    // cells have to be queued before the entering rows are asked for.
    table->setContentOffset(Vec2(0, -3800 + 80));
    EXPECT_EQ(shown(), (std::set<std::size_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(rows.creations, 5);
    EXPECT_EQ(rows.reuses, 2);
    // Half a cell on: the partly visible cell stays.
    table->setContentOffset(Vec2(0, -3800 + 100));
    // The view now covers 3700 to 3900 of the container. Row 2 (3880 to 3920) and row 7 (3680 to
    // 3720) are both cut by an edge, so six cells are needed and a sixth is created.
    EXPECT_EQ(shown(), (std::set<std::size_t>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(table->cellAtIndex(7)->getIndex(), 7u);
    EXPECT_EQ(table->cellAtIndex(7)->getPosition(), Vec2(0, 3680));
    EXPECT_EQ(rows.creations, 6);
    table->setContentOffset(Vec2(0, 0));
    EXPECT_EQ(shown(), (std::set<std::size_t>{95, 96, 97, 98, 99}));
    EXPECT_EQ(rows.creations, 6);
    step(0.1f);
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 5u);
}

TEST_F(TableViewTest, BottomUpFillPutsTheFirstCellAtTheBottom) {
    rows.count = 3;
    table->reloadData();
    // Three rows take only 120, so the content height is raised to the view's 200. Bottom-up is
    // the default order and puts row i at 40 * i.
    EXPECT_EQ(table->getContentSize(), engine::Size(100, 200));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(0, 80));
}

TEST_F(TableViewTest, ReloadAsksForEverythingAgainAndKeepsTheOffsetInRange) {
    table->reloadData();
    table->setContentOffset(Vec2(0, -1000));
    rows.count = 4;
    rows.asked.clear();
    table->reloadData();
    EXPECT_EQ(table->getNumberOfCells(), 4u);
    // Four rows take 160 and fit into the view, which leaves 0 as the only valid offset in place
    // of the old -1000.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(shown(), (std::set<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(rows.asked, (std::vector<std::size_t>{0, 1, 2, 3}));
    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
}

TEST_F(TableViewTest, HorizontalTableLaysItsCellsOutFromTheLeft) {
    auto* pages = TableView::create(&rows, engine::Size(250, 40));
    pages->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    scene()->addChild(pages);
    pages->reloadData();
    EXPECT_EQ(pages->getContentSize(), engine::Size(10000, 40));
    EXPECT_EQ(pages->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(pages->cellAtIndex(2)->getPosition(), Vec2(200, 0));
    // The view now covers x from 250 to 500: row 1 (100 to 200) is gone and row 4 (400 to 500) is
    // still inside.
    pages->setContentOffset(Vec2(-250, 0));
    EXPECT_EQ(pages->cellAtIndex(1), nullptr);
    EXPECT_NE(pages->cellAtIndex(4), nullptr);
}

TEST_F(TableViewTest, TouchThatEndsOnACellWithoutDraggingReachesTheDelegate) {
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->reloadData();
    // View y 151 is container y 3951, inside row 1 (3920 to 3960), and the small move does not
    // count as a drag. The second touch, at 3999, hits row 0. The third moves 60, so it scrolls to
    // -3740 and reports no cell.
    touch({50, 150}, {52, 151});
    touch({50, 199}, {50, 199});
    touch({50, 100}, {50, 160});
    EXPECT_EQ(rows.touched, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -3740));
}

}  // namespace

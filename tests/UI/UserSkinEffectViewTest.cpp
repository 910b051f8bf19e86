// The skin-and-effect choice: the sections and rows of the grid, the frames of the items worn,
// taps with their scroll tolerance, the looks sent while logged in, and the cycling previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Data/LocaleManager.h"
#include "GoodsFixture.h"
#include "UI/GaintBallNode.h"
#include "UI/UserSkinEffectView.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "support/Finger.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// The spore id travels in the look's `weight` field, so checks on spores read `weight`. An
// argument left out stays an empty string, which the tests below treat as nothing worn in that
// section.
game::player_skin lookOf(std::string skin, std::string halo = "", std::string trail = "",
                         std::string spore = "") {
    game::player_skin look;
    look.color = 12;
    look.name = std::move(skin);
    look.halo = std::move(halo);
    look.trail = std::move(trail);
    look.weight = std::move(spore);
    return look;
}

class UserSkinEffectViewTest : public GoodsFixture {
protected:
    // On failure this records a test failure and returns null, which does not end the test.
    // Callers therefore check the pointer with ASSERT_NE before they use it.
    UserSkinEffectView* open() {
        UserSkinEffectView* view = UserSkinEffectView::create();
        if (!view) {
            ADD_FAILURE() << "no view";
            return nullptr;
        }
        screens().addSceneBySlot(SceneSlot::MAIN, view, true);
        return view;
    }

    // Keeps the cell order, so an index in the result is also the cell index used for frames and
    // taps. The no-item cell shows up as an empty id.
    static std::vector<std::string> idsOf(const UserSkinEffectView* view, unsigned type) {
        std::vector<std::string> ids;
        for (const MallItem& item : view->getCellItems(type)) {
            ids.push_back(item.id);
        }
        return ids;
    }

    // The rows of a section, as the distinct heights of its cells from the top.
    static std::size_t rowsOf(const UserSkinEffectView* view, unsigned type) {
        std::vector<float> ys;
        for (const engine::Vec2& centre : view->getCellCentres(type)) {
            // The heights are compared exactly, so two cells count as one row only if they have
            // the very same y.
            if (std::find(ys.begin(), ys.end(), centre.y) == ys.end()) {
                ys.push_back(centre.y);
            }
        }
        return ys.size();
    }

    // The one shown frame of a section, or -1 when none or several are shown.
    static int framedCell(const UserSkinEffectView* view, unsigned type) {
        const auto& frames = view->getFrames(type);
        int framed = -1;
        for (std::size_t index = 0; index < frames.size(); ++index) {
            if (frames[index]->isVisible()) {
                // A second visible frame ends the search with -1, so a test that expects an index
                // also proves that the previously framed cell lost its frame.
                if (framed != -1) {
                    return -1;
                }
                framed = static_cast<int>(index);
            }
        }
        return framed;
    }

    // The world point of a cell's centre, with the grid scrolled to show it.
    static engine::Vec2 cellOnScreen(UserSkinEffectView* view, unsigned type, unsigned index) {
        engine::ScrollView* grid = view->getScrollView();
        const engine::Vec2 centre = view->getCellCentres(type).at(index);
        // Puts the cell at half the height of the view, where a touch can reach it. In a view 470
        // high, a cell at y 500 gives an offset of 235 - 500 = -265, and 500 - 265 = 235.
        grid->setContentOffset(engine::Vec2(0.0f, grid->getViewSize().height / 2.0f - centre.y));
        // The centre is in content coordinates, so the offset is added before the conversion from
        // the grid's own space. The offset is read back from the grid, which keeps the point right
        // even if the grid settled on another value.
        return grid->convertToWorldSpace(centre + grid->getContentOffset());
    }

    // Reads the account afresh on each call and returns a copy, so a look fetched before a tap
    // does not change with it.
    static game::player_skin worn() { return account().getAccountInfo().skin; }
};

// Seven skin cells at five to a row make two rows. The other three sections have no cells at all,
// not even a no-item cell, while nothing in them is owned.
TEST_F(UserSkinEffectViewTest, WithNothingOwnedOnlyTheSkinsShowTheirNoItemCellAndTheDefaults) {
    UserSkinEffectView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(idsOf(view, GoodsSkin),
              (std::vector<std::string>{"", "skin_default_0020.png", "skin_default_0024.png",
                                        "skin_default_0026.png", "skin_default_0030.png",
                                        "skin_default_0039.png", "skin_default_0046.png"}));
    EXPECT_EQ(rowsOf(view, GoodsSkin), 2u);
    for (const unsigned type : {GoodsHalo, GoodsTrail, GoodsSpore}) {
        EXPECT_TRUE(view->getCellCentres(type).empty()) << type;
    }
    engine::ScrollView* grid = view->getScrollView();
    ASSERT_NE(grid, nullptr);
    // Two skin rows of 210 plus a fixed 240 give 660. The section test below finds the same 240
    // when halos are shown as well.
    EXPECT_EQ(grid->getContentSize(), engine::Size(1100.0f, 660.0f));
    // An offset of -190 lines up the top of the content, 660, with the top of the 470-high view,
    // so the grid opens at its first row.
    EXPECT_EQ(grid->getContentOffset(), engine::Vec2(0.0f, 470.0f - 660.0f));
    const std::vector<engine::Vec2> firstCells(view->getCellCentres(GoodsSkin).begin(),
                                               view->getCellCentres(GoodsSkin).begin() + 6);
    // Columns are 210 apart starting at x 130. The sixth cell wraps to x 130 and drops one row,
    // from 500 to 290.
    EXPECT_EQ(firstCells,
              (std::vector<engine::Vec2>{
                  {130, 500}, {340, 500}, {550, 500}, {760, 500}, {970, 500}, {130, 290}}));
}

// Four owned halos and the no-item cell fill one row exactly. A fifth halo makes six cells and
// starts a second row.
TEST_F(UserSkinEffectViewTest, ASectionTakesFiveCellsARowItsNoItemCellIncluded) {
    struct Case {
        const char* owned;
        std::size_t rows;
    };
    const Case cases[] = {
        {"1000001|1000002|1000003|1000004", 1},
        {"1000001|1000002|1000003|1000004|1000005", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        arrangeAccount({{}, c.owned, {}});
        UserSkinEffectView* view = open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(rowsOf(view, GoodsHalo), c.rows);
        // The 2 stands for the two rows of default skins, so the heights are 210 * 3 + 240 = 870
        // and 210 * 4 + 240 = 1080.
        EXPECT_EQ(view->getScrollView()->getContentSize().height, 210.0f * (2 + c.rows) + 240.0f);
        const std::vector<std::string> ids = idsOf(view, GoodsHalo);
        EXPECT_EQ(ids.front(), "");
        EXPECT_EQ(ids.back(), c.rows == 1 ? "1000004" : "1000005");
    }
}

// The goods are listed in neither the section order nor its reverse, so the order found must come
// from the view. The id 9999999 belongs to no section.
TEST_F(UserSkinEffectViewTest, SectionsRunSkinsHalosTrailsSporesFromTheTopAndSkipUnknownGoods) {
    arrangeAccount({{}, "3000001|2000001|1000001|4000002|9999999", {}});
    UserSkinEffectView* view = open();
    ASSERT_NE(view, nullptr);
    // Higher than any cell of the grid, so the first section passes the comparison and sets the
    // real bound for the next.
    float above = 1e9f;
    for (const unsigned type : {GoodsSkin, GoodsHalo, GoodsTrail, GoodsSpore}) {
        SCOPED_TRACE(type);
        // The first cell lies in the top row of its section. Heights grow upwards, so a later
        // section must have a smaller y.
        const float top = view->getCellCentres(type).front().y;
        EXPECT_LT(top, above);
        above = top;
    }
    EXPECT_EQ(idsOf(view, GoodsSkin).at(1), "4000002") << "owned skins before the defaults";
    EXPECT_EQ(idsOf(view, GoodsSpore), (std::vector<std::string>{"", "3000001"}));
    std::vector<std::string> titles;
    // The titles are picked out of the container's children by type, since cells and titles may
    // share that parent. Their order among the children is compared too.
    for (engine::Node* child : view->getScrollView()->getContainer()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            titles.push_back(label->getString());
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{lang("skin_setting"), lang("halo"), lang("ghost"),
                                                lang("spore")}));
}

TEST_F(UserSkinEffectViewTest, TheItemsWornAreFramedAndAnUnmatchedLookFramesTheNoItemCell) {
    arrangeAccount({{},
                    "1000001|1000002|2000003",
                    lookOf("skin_default_0024.png", "1000002", "2000099", "3000001")});
    UserSkinEffectView* view = open();
    ASSERT_NE(view, nullptr);
    // Cell 0 is the no-item cell and the first default skin is cell 1, so skin_default_0024.png is
    // cell 2.
    EXPECT_EQ(framedCell(view, GoodsSkin), 2);
    EXPECT_EQ(framedCell(view, GoodsHalo), 2);
    // The worn trail 2000099 is not among the owned goods, so the frame falls back to cell 0
    // although another trail, 2000003, is owned.
    EXPECT_EQ(framedCell(view, GoodsTrail), 0);
    // With no spore owned the section has no cells. The selection is still 0, but there is no
    // frame to go with it.
    EXPECT_EQ(view->getSelected(GoodsSpore), 0u);
    EXPECT_TRUE(view->getFrames(GoodsSpore).empty());
}

TEST_F(UserSkinEffectViewTest, OpeningWhileLoggedInWearsTheFourSectionsOnceEach) {
    arrangeAccount({{},
                    "1000002|2000001|3000002|4000001",
                    lookOf("4000001", "1000002", "2000099", "3000001")});
    // The login has to come before the view opens, because it is the opening itself that sends the
    // looks counted below.
    logIn();
    ASSERT_NE(open(), nullptr);
    // One save for each section, including the skin and the halo, whose worn items were already
    // the right ones.
    EXPECT_EQ(saves().size(), 4u);
    const game::player_skin look = worn();
    EXPECT_EQ(look.name, "4000001");
    EXPECT_EQ(look.halo, "1000002");
    EXPECT_EQ(look.trail, "") << "not owned: the no-item cell is worn";
    EXPECT_EQ(look.weight, "") << "not owned: the no-item cell is worn";
}

TEST_F(UserSkinEffectViewTest, ATapFramesTheCellAndWearsItsItemWhileLoggedIn) {
    arrangeAccount({{}, "1000002|1000003", lookOf("", "1000002")});
    logIn();
    UserSkinEffectView* view = open();
    ASSERT_NE(view, nullptr);
    // Opening while logged in has already sent saves. They are dropped here so that the counts
    // below come from the touches alone.
    stub_->clearRequests();

    const engine::Vec2 none = cellOnScreen(view, GoodsHalo, 0);
    // Eleven units along one axis is just past the tolerance, tried here upwards and on the next
    // line to the left.
    finger::drag({none, none + engine::Vec2(0.0f, 11.0f)});
    finger::drag({none, none + engine::Vec2(-11.0f, 0.0f)});
    EXPECT_EQ(framedCell(view, GoodsHalo), 1) << "a scroll selects nothing";
    EXPECT_TRUE(saves().empty());

    // Ten units on both axes still count as a tap, although the straight distance is about 14. The
    // tolerance is thus taken per axis. The point is worked out again because the drags above may
    // have moved the grid.
    finger::drag({cellOnScreen(view, GoodsHalo, 0),
                  cellOnScreen(view, GoodsHalo, 0) + engine::Vec2(10.0f, -10.0f)});
    EXPECT_EQ(framedCell(view, GoodsHalo), 0);
    EXPECT_EQ(worn().halo, "");

    finger::tap(cellOnScreen(view, GoodsHalo, 2));
    finger::tap(cellOnScreen(view, GoodsHalo, 2));
    EXPECT_EQ(framedCell(view, GoodsHalo), 2) << "the framed cell stays framed";
    EXPECT_EQ(worn().halo, "1000003");
    // One save for the no-item cell and two for the double tap on cell 2: tapping a cell that is
    // already framed sends its look again.
    EXPECT_EQ(saves().size(), 3u);
}

TEST_F(UserSkinEffectViewTest, LoggedOutTheFramesMoveButNothingIsWornOrSent) {
    arrangeAccount({{}, "1000002|2000001|3000001", lookOf("", "1000002", "2000001", "3000001")});
    UserSkinEffectView* view = open();
    ASSERT_NE(view, nullptr);
    for (const unsigned type : {GoodsHalo, GoodsTrail, GoodsSpore, GoodsSkin}) {
        // Halo, trail and spore start on cell 1, their worn item, so a frame on cell 0 shows that
        // the tap took effect without a login.
        finger::tap(cellOnScreen(view, type, 0));
        EXPECT_EQ(framedCell(view, type), 0) << type;
    }
    EXPECT_TRUE(saves().empty());
    const game::player_skin look = worn();
    EXPECT_EQ(look.halo, "1000002");
    EXPECT_EQ(look.trail, "2000001");
    EXPECT_EQ(look.weight, "3000001");
}

TEST_F(UserSkinEffectViewTest, OnlyColourCyclingPreviewsAreRecolouredEveryFrame) {
    arrangeAccount({{}, "1000007|1000008|2000008", {}});
    UserSkinEffectView* view = open();
    ASSERT_NE(view, nullptr);
    const std::vector<GaintBallNode*>& cycling = view->getCyclingPreviews();
    // Three effects are owned but just two previews cycle: a halo, which comes first, and the
    // trail.
    ASSERT_EQ(cycling.size(), 2u);
    const engine::Color4F marked(0.123f, 0.456f, 0.789f, 0.5f);
    engine::ParticleSystem* halo = cycling[0]->frontHalos()[0];
    engine::ParticleSystem* trail = cycling[1]->trail()[0];
    ASSERT_NE(halo, nullptr);
    ASSERT_NE(trail, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        // The marker colour is put back before every step. A preview recoloured only once would
        // pass the first round and fail the second.
        halo->setStartColor(marked);
        trail->setStartColor(marked);
        step(0.016f);
        EXPECT_NE(halo->getStartColor(), marked) << frame;
        EXPECT_NE(trail->getStartColor(), marked) << frame;
    }
}

TEST_F(UserSkinEffectViewTest, WithoutItsListTheViewShowsNoGridAndTakesNoTouch) {
    LogCapture log;
    // Declared outside the block because the view is used after the temporary resources have gone
    // out of scope.
    UserSkinEffectView* view = nullptr;
    {
        TemporaryResourceRoot resources("skins-no-list");
        resources.write("layout/UserSkinEffectView.json",
                        R"({"root": {"type": "Node", "children": [
                             {"type": "Node", "member": "m_title1"}]}})");
        view = open();
    }
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getScrollView(), nullptr);
    // No expectation follows. The test passes if a tap and a frame run to their end while there is
    // no grid.
    finger::tap(engine::Vec2(400.0f, 300.0f));
    step(0.016f);
}

}  // namespace

// The shop: kind tabs and the drop-down filter, pages of four goods with their dots, paging by
// the finger, the balances, the two notifications and the way back to the lobby.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "GoodsFixture.h"
#include "UI/LoginScene.h"
#include "UI/ShopGoodsCell.h"
#include "UI/ShopGoodsNewCell.h"
#include "UI/ShopView.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/NotificationCenter.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TableView.h"
#include "support/Finger.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"
#include "support/WitnessedScreen.h"

namespace {

// One child of the page node reduced to what the tests compare: its picture and its place.
struct Dot {
    std::string frame;
    float x;
    float y;

    bool operator==(const Dot& other) const {
        // Exact float comparison works because the expected positions are multiples of 15, which a
        // float holds without rounding.
        return frame == other.frame && x == other.x && y == other.y;
    }
};

// Found by GoogleTest when a comparison of dots fails, so that the message gives frame names and
// positions instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Dot& dot) {
    return out << dot.frame << " at (" << dot.x << ", " << dot.y << ")";
}

constexpr char kGray[] = "shop_gray_dot.png";
constexpr char kGreen[] = "shop_green_dot.png";

// Drives the shop in two ways: press() and direct handler calls skip the touch system, while
// chooseFilter() and drag() go through it with a simulated finger. The remaining helpers turn the
// shop's nodes into plain values to compare.
class ShopViewTest : public GoodsFixture {
protected:
    // A new shop in the screen slot after its first frame.
    static ShopView* openShopAndStep() {
        ShopView* shop = openShop();
        // A null shop is handed on without a step, for the test's own assertion to report.
        if (shop) {
            step(0.016f);
        }
        return shop;
    }

    // Sends the release event straight to the button, so its place on screen and whatever lies
    // above it play no part.
    static void press(const CCSafeObject<engine::ControlButton>& button) {
        button->sendEvents(engine::Control::EventType::TOUCH_UP_INSIDE);
    }

    // Opens the drop-down with a tap on its header and picks a filter in it.
    static void chooseFilter(ShopView* shop, bool all) {
        // A tap on the header toggles the drop-down, so it must be closed when this helper is
        // called; otherwise the tap closes it and the assertion below fails.
        finger::tap(worldCentre(shop->m_menuBg.get()));
        // A failed assertion leaves this helper only, and the calling test carries on with the old
        // filter.
        ASSERT_TRUE(shop->m_open->isVisible());
        finger::tap(worldCentre(all ? shop->m_allBtn.get() : shop->m_haveBtn.get()));
    }

    // A drag across the list by `dx`, released where it ends, and the snap's animation.
    static void drag(ShopView* shop, float dx) {
        const engine::Vec2 from = worldCentre(shop->m_listNode.get());
        finger::drag({from, from + engine::Vec2(dx, 0.0f)});
        // Gives the slide to the page boundary time to finish; an offset read earlier could lie
        // between two pages.
        step(0.25f);
    }

    // The offset is 0 on the first page and falls by 1060 with each page after it. The page table
    // must exist, since it is used without a check.
    static float offsetOf(const ShopView* shop) {
        return shop->getPageTable()->getContentOffset().x;
    }

    static std::vector<Dot> dotsOf(const ShopView* shop) {
        std::vector<Dot> dots;
        for (engine::Node* child : shop->m_pageNode->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // A child with some other picture is kept as "?", so it makes the comparison fail
            // instead of being left out unnoticed.
            const std::string frame = shows(sprite, kGreen)  ? kGreen
                                      : shows(sprite, kGray) ? kGray
                                                             : "?";
            dots.push_back({frame, child->getPositionX(), child->getPositionY()});
        }
        return dots;
    }

    // The gray dots at `xs`, the green one above the dot of `current`.
    static std::vector<Dot> expectedDots(const std::vector<float>& xs, std::size_t current) {
        // For xs {-15, 15} and current 0 this gives gray at -15, green at -15, gray at 15. The
        // order matters, because dotsOf() lists the children in their order in the node. A current
        // beyond the last page adds no green dot.
        std::vector<Dot> dots;
        for (std::size_t page = 0; page < xs.size(); ++page) {
            dots.push_back({kGray, xs[page], 0.0f});
            if (page == current) {
                dots.push_back({kGreen, xs[page], 0.0f});
            }
        }
        return dots;
    }

    static bool showsNoGoods(const ShopView* shop) {
        const auto& shown = shop->m_listNode->getChildren();
        // The label has to be the list's single child, so a page table left in place beside it
        // would fail the check.
        auto* label = shown.size() == 1 ? dynamic_cast<engine::Label*>(shown.front()) : nullptr;
        return label && label->getString() == lang("no_goods");
    }

    // The goods left by the current tab and filter, in the order the shop keeps them.
    static std::vector<std::string> idsOf(const ShopView* shop) {
        std::vector<std::string> ids;
        for (const MallItem& item : shop->getGoods()) {
            ids.push_back(item.id);
        }
        return ids;
    }
};

TEST_F(ShopViewTest, OpensOnAllSkinsInIdOrderWithTheSkinTabDisabledAndTheDropDownClosed) {
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->getGoods().size(), 15u);
    EXPECT_EQ(shop->getGoods().front().id, "4000001");
    EXPECT_EQ(shop->getGoods().back().id, "4000015");
    // 15 skins at four to a page fill three pages and leave three goods for a fourth.
    EXPECT_EQ(shop->getPageCount(), 4);
    // The chosen tab is the disabled one, so it also tells which kind is on show.
    EXPECT_FALSE(shop->m_skinBtn->isEnabled());
    EXPECT_TRUE(shop->m_haloBtn->isEnabled());
    EXPECT_TRUE(shop->m_sporeBtn->isEnabled());
    EXPECT_TRUE(shop->m_ghostBtn->isEnabled());
    EXPECT_FALSE(shop->m_open->isVisible());
    EXPECT_EQ(shop->m_typeText->getString(), lang("all"));
    EXPECT_EQ(shop->m_skinBtn->getTitleForState(engine::Control::State::NORMAL),
              lang("skin_setting"));
    EXPECT_EQ(shop->m_ghostBtn->getTitleForState(engine::Control::State::NORMAL), lang("ghost"));
    EXPECT_EQ(shop->m_haveBtn->getTitleForState(engine::Control::State::NORMAL), lang("own"));
}

TEST_F(ShopViewTest, FiveGoodsMakeTwoPagesTheSecondHoldingOneCellAtTheLeft) {
    // Five skins and a halo. The halo must not be counted, because the shop opens on the skin tab
    // and the filter works within that tab: 5 goods at four to a page make 2 pages.
    arrangeAccount({{}, "4000001|4000002|4000003|4000004|4000005|1000001", {}});
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    chooseFilter(shop, false);
    ASSERT_EQ(shop->getPageCount(), 2);

    engine::TableView* table = shop->getPageTable();
    auto* first = dynamic_cast<ShopGoodsNewCell*>(table->cellAtIndex(0));
    ASSERT_NE(first, nullptr);
    std::vector<float> xs;
    for (engine::Node* child : first->getContent()->getChildren()) {
        xs.push_back(child->getPositionX());
    }
    // The cells stand 270 apart, and the margins match: 125 on the left and 1060 - 935 = 125 on
    // the right.
    EXPECT_EQ(xs, (std::vector<float>{125.0f, 395.0f, 665.0f, 935.0f}));

    // Scrolls by one page width so that the second page is in view before its cell is asked for.
    table->setContentOffset(engine::Vec2(-ShopView::kPageWidth, 0.0f));
    auto* page = dynamic_cast<ShopGoodsNewCell*>(table->cellAtIndex(1));
    ASSERT_NE(page, nullptr);
    const auto& cells = page->getContent()->getChildren();
    ASSERT_EQ(cells.size(), 1u);
    auto* cell = dynamic_cast<ShopGoodsCell*>(cells.front());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getGoods().id, "4000005");
    // The lone cell takes the first of the four places, x = 125, and is not centred on the page.
    EXPECT_EQ(cell->getPosition(), engine::Vec2(125.0f, 185.0f));
}

TEST_F(ShopViewTest, PageDotsAreCentredWithTheGreenOneOverTheFirstPage) {
    // The shipped table has 2 spores, 8 halos, 11 trails and 15 skins.
    struct Case {
        // The tab's handler as a member pointer, called below with a null sender as if the button
        // had been released.
        void (ShopView::*tab)(engine::Ref*, engine::Control::EventType);
        std::vector<float> xs;
    };
    // The dots are 30 apart and centred on 0, so the first of n stands at -15 * (n - 1): four
    // pages start at -45. The counts 2, 8, 11 and 15 give 1, 2, 3 and 4 pages. Skins come last
    // because the shop opens on them, so each handler really changes the kind.
    const Case cases[] = {
        {&ShopView::onSporeClick, {0.0f}},
        {&ShopView::onHaloClick, {-15.0f, 15.0f}},
        {&ShopView::onGhostClick, {-30.0f, 0.0f, 30.0f}},
        {&ShopView::onSkinClick, {-45.0f, -15.0f, 15.0f, 45.0f}},
    };
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.xs.size()) + " pages");
        (shop->*c.tab)(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
        EXPECT_EQ(dotsOf(shop), expectedDots(c.xs, 0));
    }
}

TEST_F(ShopViewTest, AReleaseSnapsToAPageBoundary) {
    struct Case {
        const char* what;
        // The page the list is moved to before the drag, counted from 0.
        int fromPage;
        float dx;
        float offset;
    };
    // The eight halos make two pages, so 0 and -1060 are the two resting offsets. The directions
    // differ in how far is far enough: 30 to the left snaps back, while 25 to the right already
    // goes back a page. Drags past either end stay on that page, however long.
    const Case cases[] = {
        {"a leftward drag of 41 turns the page", 0, -41.0f, -1060.0f},
        {"a leftward drag of 30 snaps back", 0, -30.0f, 0.0f},
        {"a leftward drag on the last page stays there", 1, -41.0f, -1060.0f},
        {"a rightward drag of 25 goes back a page", 1, 25.0f, 0.0f},
        {"a rightward drag on the first page stays there", 0, 300.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new shop for each case, so neither the page nor the dots carry over from the drag
        // before.
        ShopView* shop = openShopAndStep();
        ASSERT_NE(shop, nullptr);
        shop->onHaloClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
        shop->getPageTable()->setContentOffset(engine::Vec2(-1060.0f * c.fromPage, 0.0f));
        drag(shop, c.dx);
        // Compared exactly: the slide has to end on the boundary itself, not just near it.
        EXPECT_EQ(offsetOf(shop), c.offset);
        EXPECT_EQ(dotsOf(shop), expectedDots({-15.0f, 15.0f}, c.offset == 0.0f ? 0 : 1));
    }
}

TEST_F(ShopViewTest, TheListFollowsTheFingerOnlyBeyondTwentyUnits) {
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    const engine::Vec2 from = worldCentre(shop->m_listNode.get());
    // The touch is fed in by hand because the offset has to be read between moves, while the
    // finger is still down.
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->handleTouchesBegin({{1, from}});
    // Exactly twenty units is still too little, in either direction.
    for (const float dx : {-20.0f, 20.0f}) {
        view->handleTouchesMove({{1, from + engine::Vec2(dx, 0.0f)}});
        EXPECT_EQ(offsetOf(shop), 0.0f) << dx;
    }
    view->handleTouchesMove({{1, from + engine::Vec2(-21.0f, 0.0f)}});
    // Once past the limit the list moves by the whole distance from the start, 21, and not just by
    // the one unit beyond twenty.
    EXPECT_EQ(offsetOf(shop), -21.0f);
    view->handleTouchesMove({{1, from + engine::Vec2(-5000.0f, 0.0f)}});
    EXPECT_EQ(offsetOf(shop), -21.0f) << "a finger outside the list moves nothing";
    // Ends the touch that was begun above, so it is not left open for whatever runs next, and ends
    // it back at a point the list accepts.
    view->handleTouchesEnd({{1, from + engine::Vec2(-21.0f, 0.0f)}});
}

TEST_F(ShopViewTest, TabsKeepTheFilterAndTheFilterKeepsTheTab) {
    // Two halos, one skin and no spore are owned, so each tab gives a different result under the
    // "own" filter.
    arrangeAccount({{}, "1000002|1000005|4000003", {}});
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    press(shop->m_haloBtn);
    EXPECT_FALSE(shop->m_haloBtn->isEnabled());
    EXPECT_TRUE(shop->m_skinBtn->isEnabled());
    // Owned or not, all eight halos are listed, because the filter still stands at "all".
    EXPECT_EQ(shop->getGoods().size(), 8u);

    chooseFilter(shop, false);
    EXPECT_EQ(idsOf(shop), (std::vector<std::string>{"1000002", "1000005"}));
    EXPECT_FALSE(shop->m_open->isVisible());
    EXPECT_EQ(shop->m_typeText->getString(), lang("own"));
    EXPECT_EQ(shop->m_status->getRotation(), 0.0f);

    press(shop->m_skinBtn);
    // The tab changed and the filter did not: one owned skin instead of all fifteen.
    EXPECT_EQ(idsOf(shop), std::vector<std::string>{"4000003"});
    press(shop->m_sporeBtn);
    EXPECT_TRUE(showsNoGoods(shop));
    EXPECT_TRUE(dotsOf(shop).empty());

    chooseFilter(shop, true);
    // Both spores return although neither is owned: the filter went back to "all" and the tab
    // stayed on spores.
    EXPECT_EQ(idsOf(shop), (std::vector<std::string>{"3000001", "3000002"}));
    EXPECT_EQ(shop->m_typeText->getString(), lang("all"));
}

TEST_F(ShopViewTest, TheChosenFilterButtonIsTheYellowOne) {
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    const auto background = [](const CCSafeObject<engine::ControlButton>& button) {
        // Compares the sprite frame objects, not their pictures; the button has to use the very
        // frame that the cache holds under that name.
        return button->getBackgroundSpriteForState(engine::Control::State::NORMAL)
            ->getSpriteFrame();
    };
    const auto frame = [](const char* name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    };
    // Starts with false because the shop opens on "all", so the first call already has to swap the
    // two pictures.
    for (const bool all : {false, true}) {
        shop->updateMenuState(all);
        EXPECT_EQ(background(shop->m_allBtn),
                  frame(all ? "Button_yellow.png" : "Button_small_blue.png"));
        EXPECT_EQ(background(shop->m_haveBtn),
                  frame(all ? "Button_small_blue.png" : "Button_yellow.png"));
    }
}

TEST_F(ShopViewTest, TheFilterButtonsDoNothingWhileTheDropDownIsClosed) {
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    engine::TableView* table = shop->getPageTable();
    // Sent to the button directly, since a finger could not reach it while the drop-down is
    // hidden. The handler itself has to ignore it.
    press(shop->m_haveBtn);
    EXPECT_EQ(shop->getGoods().size(), 15u);
    // The same table object means the list was not even rebuilt with equal content.
    EXPECT_EQ(shop->getPageTable(), table);
    EXPECT_EQ(shop->m_typeText->getString(), lang("all"));
}

TEST_F(ShopViewTest, ATouchEndingOnTheHeaderTogglesTheDropDownWhereverItBegan) {
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    const engine::Vec2 header = worldCentre(shop->m_menuBg.get());
    // Begins on the list, outside the header. Where the touch ends decides.
    finger::drag({worldCentre(shop->m_listNode.get()), header});
    // Leaves time for the arrow to turn; it stands at 180 degrees when open and at 0 when closed.
    step(0.1f);
    EXPECT_TRUE(shop->m_open->isVisible());
    EXPECT_FLOAT_EQ(shop->m_status->getRotation(), 180.0f);
    finger::tap(header);
    step(0.1f);
    EXPECT_FALSE(shop->m_open->isVisible());
    EXPECT_FLOAT_EQ(shop->m_status->getRotation(), 0.0f);
}

TEST_F(ShopViewTest, OwnedFilterWithNothingOwnedShowsNoGoodsAndNoDots) {
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    // No account is arranged here, so this relies on the fixture's starting account owning
    // nothing.
    chooseFilter(shop, false);
    EXPECT_EQ(shop->getPageCount(), 0);
    EXPECT_TRUE(showsNoGoods(shop));
    EXPECT_TRUE(dotsOf(shop).empty());
    const auto* label = dynamic_cast<engine::Label*>(shop->m_listNode->getChildren().front());
    // Centred across the page: 530 is half of the page width of 1060.
    EXPECT_EQ(label->getPosition(), engine::Vec2(530.0f, 185.0f));
    EXPECT_EQ(label->getTextColor(), engine::Color4B::BLACK);
}

TEST_F(ShopViewTest, BalancesShowTheirFullDecimalValues) {
    // The largest value of 64 bits and the one below it. A signed conversion would print them as
    // negative, and a double would round both to the same number, so the last digits 5 and 4 show
    // that neither happens on the way to the label.
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    arrangeAccount({game::money{kMost, kMost - 1, 7}, "", {}});
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->m_buyNum->getString(), "18446744073709551615");
    EXPECT_EQ(shop->m_socialNum->getString(), "18446744073709551614");
    EXPECT_EQ(shop->m_playNum->getString(), "7");
}

TEST_F(ShopViewTest, UpdateMoneyRefreshesOnlyTheBalancesAndChangeShopViewRebuildsTheList) {
    engine::NotificationCenter* notifications = engine::NotificationCenter::getInstance();
    arrangeAccount({game::money{500, 0, 0}, "", {}});
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    press(shop->m_haloBtn);
    // Goes to the second page first. A rebuilt list starts again at offset 0, so an offset still
    // at -1060 later proves that the list was left alone.
    drag(shop, -41.0f);
    engine::TableView* table = shop->getPageTable();
    ASSERT_EQ(offsetOf(shop), -1060.0f);

    // Changes the account behind the shop's back; the labels are expected to follow once the
    // notification is posted.
    arrangeAccount({game::money{80, 0, 0}, "1000001", {}});
    notifications->postNotification("updateMoney");
    EXPECT_EQ(shop->m_buyNum->getString(), "80");
    EXPECT_EQ(shop->getPageTable(), table);
    EXPECT_EQ(offsetOf(shop), -1060.0f);

    notifications->postNotification("changeShopView");
    EXPECT_NE(shop->getPageTable(), table);
    EXPECT_EQ(offsetOf(shop), 0.0f);
    EXPECT_EQ(dotsOf(shop), expectedDots({-15.0f, 15.0f}, 0));
    // The account owns one halo by now, so eight goods also show that the filter did not slip to
    // "own".
    EXPECT_EQ(shop->getGoods().size(), 8u) << "the tab and the filter stay";
}

TEST_F(ShopViewTest, ObservesTheNotificationsOnlyWhileOnStage) {
    engine::NotificationCenter* notifications = engine::NotificationCenter::getInstance();
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(notifications->hasObserver(shop, "updateMoney"));
    EXPECT_TRUE(notifications->hasObserver(shop, "changeShopView"));
    // Takes the shop off the stage. After this the pointer serves as the key under which the
    // observers were registered.
    slot(SceneSlot::MAIN)->removeAllChildren();
    EXPECT_FALSE(notifications->hasObserver(shop, "updateMoney"));
    EXPECT_FALSE(notifications->hasObserver(shop, "changeShopView"));
}

TEST_F(ShopViewTest, TheCloseButtonPutsANewLobbyInPlaceOfTheShop) {
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    press(shop->m_closeBtn);
    const auto& shown = slot(SceneSlot::MAIN)->getChildren();
    // A single child means the lobby took the shop's place and was not laid over it.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(dynamic_cast<LoginScene*>(shown.front()), nullptr);
    // Lets a frame run with the lobby on stage and the shop gone.
    step(0.016f);
}

TEST_F(ShopViewTest, PagingAnEmptyListMovesNothing) {
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    press(shop->m_haloBtn);
    drag(shop, -41.0f);
    // Kept from before the filter change, because the empty list shows a label in the table's
    // place. The shop still holds this table, now off screen, at the second page.
    engine::TableView* hidden = shop->getPageTable();
    chooseFilter(shop, false);
    ASSERT_TRUE(showsNoGoods(shop));
    // The drag of 300 is the telling one: on a live list it would go back to offset 0. The
    // leftward drag would stay on the last page in any case.
    for (const float dx : {-41.0f, 300.0f}) {
        drag(shop, dx);
        EXPECT_EQ(hidden->getContentOffset().x, -1060.0f) << dx;
        EXPECT_TRUE(dotsOf(shop).empty()) << dx;
    }
}

TEST_F(ShopViewTest, PagingBeforeAnyPageTableExistsMovesNothing) {
    {
        TemporaryResourceRoot resources("shop-halos-only");
        // A catalogue with a single halo. The shop opens on skins, finds none and so never makes a
        // page table, unlike the test above, where one exists but is hidden.
        resources.write("configuration/MallItem.csv",
                        "id,kind,social_point,pay_point\n1000001,1,0,250\n");
        // Has to run inside the block, while the temporary table is there to be read. The loaded
        // goods outlast the directory.
        GameConfig::instance().loadConfig();
    }
    ShopView* shop = openShopAndStep();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->getPageTable(), nullptr);
    EXPECT_TRUE(showsNoGoods(shop));
    for (const float dx : {-41.0f, 41.0f}) {
        drag(shop, dx);
    }
    EXPECT_EQ(shop->getPageTable(), nullptr);
    EXPECT_TRUE(dotsOf(shop).empty());
}

TEST_F(ShopViewTest, ALayoutWithoutMembersGivesAShopThatIgnoresWhatItLacks) {
    LogCapture log;
    ShopView* shop = nullptr;
    {
        TemporaryResourceRoot resources("shop-no-members");
        // Both members are given a type that does not fit, which accounts for the two log entries
        // expected below. A member refused in this way stays null, as m_buyNum shows.
        resources.write("layout/ShopView.json",
                        R"({"root": {"type": "Node", "children": [
                             {"type": "Sprite", "member": "m_buyNum"},
                             {"type": "Node", "member": "m_menuBg"}]}})");
        shop = openShopAndStep();
    }
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(log.count("function:onAssignCCBMemberVariable"), 2u);
    EXPECT_EQ(shop->m_buyNum.get(), nullptr);
    // The goods come from the catalogue and not from the layout, so the full list of skins is
    // there even with nothing to show it in.
    EXPECT_EQ(shop->getGoods().size(), 15u);
    // Walks through the ways into the shop one after another: handlers, notifications, a touch and
    // direct calls. Apart from the close at the end, they have no expectations of their own; they
    // have to get by without the missing nodes.
    for (auto handler : {&ShopView::onHaloClick, &ShopView::onAllClick, &ShopView::onHaveClick}) {
        (shop->*handler)(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    }
    engine::NotificationCenter::getInstance()->postNotification("changeShopView");
    engine::NotificationCenter::getInstance()->postNotification("updateMoney");
    finger::drag({engine::Vec2(400.0f, 300.0f), engine::Vec2(300.0f, 300.0f)});
    shop->refrenshPageNode(0);
    shop->updateMenuState(false);
    // Comes last because it takes the shop off the stage, and the calls above still need it there.
    shop->onCloseClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    step(0.25f);
    EXPECT_NE(dynamic_cast<LoginScene*>(slot(SceneSlot::MAIN)->getChildren().front()), nullptr);
}

}  // namespace

// Goods from the shop's list to the player's look: browsed page by page, bought in the detail
// view, and worn from the skin-and-effect choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/LocaleManager.h"
#include "GoodsFixture.h"
#include "UI/LoginScene.h"
#include "UI/ShopGoodsCell.h"
#include "UI/ShopGoodsDetailView.h"
#include "UI/ShopGoodsNewCell.h"
#include "UI/ShopView.h"
#include "UI/UserSkinEffectView.h"
#include "engine/TableView.h"
#include "support/Finger.h"
#include "support/WitnessedScreen.h"

namespace {

// Adds the steps for paging through the shop list to the stage that GoodsFixture sets up.
class GoodsJourneyTest : public GoodsFixture {
protected:
    // The shop's second page, reached by a leftward drag across the list.
    static ShopGoodsNewCell* turnToSecondPage(ShopView* shop) {
        const engine::Vec2 from = worldCentre(shop->m_listNode.get());
        finger::drag({from, from + engine::Vec2(-60.0f, 0.0f)});
        // The quarter second lets the page turn move on before the second page, index 1, is looked
        // up.
        step(0.25f);
        return dynamic_cast<ShopGoodsNewCell*>(shop->getPageTable()->cellAtIndex(1));
    }

    // A null page is passed on as a null cell, so the caller's ASSERT_NE reports it and nothing is
    // dereferenced.
    static ShopGoodsCell* cellOf(ShopGoodsNewCell* page, std::size_t index) {
        return page ? dynamic_cast<ShopGoodsCell*>(page->getContent()->getChildren().at(index))
                    : nullptr;
    }
};

// Follows one halo through three screens on a single account: the purchase in the detail view must
// show up in the shop list, and then in the choice view, which reads the owned goods.
TEST_F(GoodsJourneyTest, AHaloIsBrowsedBoughtAndWorn) {
    arrangeAccount({{1000, 0, 0}, "", {}});
    logIn();
    ShopView* shop = openShop();
    ASSERT_NE(shop, nullptr);
    shop->m_haloBtn->sendEvents(engine::Control::EventType::TOUCH_UP_INSIDE);
    ShopGoodsCell* cell = cellOf(turnToSecondPage(shop), 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getGoods().id, "1000005");

    finger::tap(worldCentre(cell->m_goodsIcon.get()));
    const auto& shown = slot(SceneSlot::MAIN)->getChildren();
    // The detail view is added on top of the shop as a second child of the slot, so the shop
    // pointer stays usable behind it.
    ASSERT_EQ(shown.size(), 2u);
    auto* detail = dynamic_cast<ShopGoodsDetailView*>(shown.back());
    ASSERT_NE(detail, nullptr);
    step(0.016f);
    finger::tap(worldCentre(detail->m_buy.get()));
    // The button and the balance change within the tap itself, before another frame runs; the
    // toast is read one step later. The balance falls from 1000 to 550, so the halo cost 450.
    EXPECT_FALSE(detail->m_buy->isEnabled());
    EXPECT_EQ(detail->m_buy->getCurrentTitle(), lang("purchased"));
    EXPECT_EQ(shop->m_buyNum->getString(), "550");
    step(0.016f);
    EXPECT_EQ(toastText(), lang("already_buy_tip_1"));
    EXPECT_EQ(shop->getPageTable()->getContentOffset(), engine::Vec2::ZERO)
        << "the list was rebuilt on its first page";

    // A tap near the corner, away from the detail view's content, closes it and leaves the shop
    // alone in the slot.
    finger::tap(engine::Vec2(10.0f, 10.0f));
    step(0.016f);
    ASSERT_EQ(slot(SceneSlot::MAIN)->getChildren().size(), 1u);
    // The purchase rebuilt the list, so the page is turned again and the cell looked up afresh;
    // the earlier cell pointer must not be used any more.
    ShopGoodsCell* bought = cellOf(turnToSecondPage(shop), 0);
    ASSERT_NE(bought, nullptr);
    EXPECT_FALSE(bought->m_buy->isEnabled());

    shop->m_closeBtn->sendEvents(engine::Control::EventType::TOUCH_UP_INSIDE);
    step(0.016f);
    ASSERT_NE(dynamic_cast<LoginScene*>(slot(SceneSlot::MAIN)->getChildren().front()), nullptr);

    UserSkinEffectView* choice = UserSkinEffectView::create();
    ASSERT_NE(choice, nullptr);
    screens().addSceneBySlot(SceneSlot::MAIN, choice, true);
    // The bought halo is the second of two entries, so index 1 is used for its centre below.
    ASSERT_EQ(choice->getCellItems(GoodsHalo).size(), 2u);
    EXPECT_EQ(choice->getCellItems(GoodsHalo)[1].id, "1000005");
    engine::ScrollView* grid = choice->getScrollView();
    const engine::Vec2 centre = choice->getCellCentres(GoodsHalo)[1];
    // Scrolls the halo to the middle of the view's height. With a height of 300 and a centre at y
    // = 500, the offset is 150 - 500 = -350, and 500 - 350 = 150 is the middle. The next line adds
    // the same offset to get from content coordinates to the grid's own before converting to world
    // space.
    grid->setContentOffset(engine::Vec2(0.0f, grid->getViewSize().height / 2.0f - centre.y));
    finger::tap(grid->convertToWorldSpace(centre + grid->getContentOffset()));
    EXPECT_EQ(account().getAccountInfo().skin.halo, "1000005");
    EXPECT_EQ(account().getAccountInfo().properties, "1000005");
}

}  // namespace

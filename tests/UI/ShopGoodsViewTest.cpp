// The shop's goods cell and its detail view: titles and the owned check, the previews per kind,
// colour cycling, purchases with their notifications, the cell's tap and the view's closing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "GoodsFixture.h"
#include "UI/GaintBallNode.h"
#include "UI/ParticleEffectManager.h"
#include "UI/ShopGoodsCell.h"
#include "UI/ShopGoodsDetailView.h"
#include "UI/ShopGoodsNewCell.h"
#include "UI/ShopView.h"
#include "UI/SkinManager.h"
#include "engine/NotificationCenter.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TableView.h"
#include "support/Finger.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"
#include "support/TouchWitness.h"
#include "support/WitnessedScreen.h"

namespace {

// Selects the class that show() builds. The case tables carry it so that one test body can run
// over both views through their shared base, ShopGoodsView.
enum class View { Cell, Detail };

const char* nameOf(View view) { return view == View::Cell ? "cell" : "detail view"; }

// Returns a copy of the catalogue entry. An unknown id gives a default-made MallItem instead of a
// failure, so a mistyped id shows up later, in the expectations of the test that used it.
MallItem shopGoods(const std::string& id) {
    const auto& catalogue = GameConfig::instance().mallList.getData();
    const auto found = catalogue.find(id);
    return found == catalogue.end() ? MallItem{} : found->second;
}

// Reprices a copy, so the catalogue keeps its own price and the next test is not affected. The id
// stays real, which lets ownership and previews work as for shipped goods.
MallItem pricedAt(const std::string& id, const game::money& price) {
    MallItem goods = shopGoods(id);
    goods.price = price;
    return goods;
}

// The width a sprite is shown at.
float shownWidth(const engine::Node* sprite) {
    // Counts the sprite's own scale alone; a scale set on a parent does not enter into the result.
    return sprite->getContentSize().width * sprite->getScaleX();
}

// Adds to the goods fixture a record of the two notifications a purchase can post, and helpers
// that put a view on stage and pick parts out of the node tree.
class ShopGoodsViewTest : public GoodsFixture {
protected:
    void SetUp() override {
        GoodsFixture::SetUp();
        // The callback captures the name by value, since the loop variable is gone by the time a
        // notification arrives. Both observers are registered under this fixture, so a single call
        // in TearDown removes them.
        for (const char* name : {"updateMoney", "changeShopView"}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this, name, [this, name](engine::Ref*) { posted_.push_back(name); });
        }
    }

    void TearDown() override {
        // The callbacks write to posted_ through this fixture, so they must be gone before it is
        // destroyed. Removing them ahead of the base TearDown also keeps anything posted there out
        // of the record.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        GoodsFixture::TearDown();
    }

    // A new view of `goods` on stage in the screen slot, above what is there.
    static ShopGoodsView* show(View view, const MallItem& goods) {
        // Null is passed back when create fails, and callers assert on it before touching a
        // member.
        ShopGoodsView* shown = nullptr;
        if (view == View::Cell) {
            shown = ShopGoodsCell::create(goods);
        } else {
            shown = ShopGoodsDetailView::create(goods);
        }
        if (shown) {
            // The false leaves earlier children in the slot, so views shown in a loop pile up, the
            // newest on top. The tap test passes true to start from a slot with nothing but its
            // shop.
            screens().addSceneBySlot(SceneSlot::MAIN, shown, false);
        }
        return shown;
    }

    // The first cell of the shop's first page.
    static ShopGoodsCell* firstCellOf(ShopView* shop) {
        // A page cell wraps a content node whose children are the goods cells. A missing page
        // gives null, but a page that exists must hold at least one cell, because front() is taken
        // without a check. The shop and its page table must exist too.
        auto* page = dynamic_cast<ShopGoodsNewCell*>(shop->getPageTable()->cellAtIndex(0));
        return page ? dynamic_cast<ShopGoodsCell*>(page->getContent()->getChildren().front())
                    : nullptr;
    }

    // Looks at the direct children of the slot, which is where show() and a cell's tap put a
    // detail view. A closed view has left the slot and is not counted.
    static std::vector<ShopGoodsDetailView*> detailViews() {
        std::vector<ShopGoodsDetailView*> views;
        for (engine::Node* child : slot(SceneSlot::MAIN)->getChildren()) {
            if (auto* view = dynamic_cast<ShopGoodsDetailView*>(child)) {
                views.push_back(view);
            }
        }
        return views;
    }

    // The sprites of a preview besides its body: the backdrop, when there is one.
    static std::vector<engine::Sprite*> backdropsOf(GaintBallNode* preview) {
        std::vector<engine::Sprite*> sprites;
        for (engine::Node* child : preview->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // The body is a sprite as well, so it is told apart by its address; children of other
            // types drop out at the cast.
            if (sprite && sprite != preview->skinSprite()) {
                sprites.push_back(sprite);
            }
        }
        return sprites;
    }

    // Names in the order they were posted. Tests clear it between steps to look at one purchase
    // alone.
    std::vector<std::string> posted_;
};

TEST_F(ShopGoodsViewTest, TheBuyButtonNamesThePriceAndIsDisabledForOwnedGoods) {
    struct Case {
        View view;
        std::uint64_t price;
        bool owned;
        const char* title;
        // Whether the detail view's description is visible. It follows the price and not the
        // ownership: free goods show it even when owned, and goods at 340 hide it.
        bool described;
    };
    // Ownership changes whether the button is enabled, not its NORMAL title: owned free goods
    // still carry "free" there, while the DISABLED title is "purchased" in each case.
    const Case cases[] = {
        {View::Cell, 0, false, "free", false},    {View::Cell, 340, false, "buy", false},
        {View::Cell, 340, true, "buy", false},    {View::Detail, 0, false, "free", true},
        {View::Detail, 340, false, "buy", false}, {View::Detail, 0, true, "free", true},
    };
    arrangeAccount({{}, "4000001", {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.view)) + " at " + std::to_string(c.price) +
                     (c.owned ? ", owned" : ""));
        // The account owns 4000001 alone, so the choice of id decides ownership while the price
        // stays free to vary. The price sits in the first balance, and that is the number m_num
        // has to show.
        const MallItem goods = pricedAt(c.owned ? "4000001" : "4000002", {c.price, 0, 0});
        ShopGoodsView* view = show(c.view, goods);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_buy->getTitleForState(engine::Control::State::NORMAL), lang(c.title));
        EXPECT_EQ(view->m_buy->getTitleForState(engine::Control::State::DISABLED),
                  lang("purchased"));
        EXPECT_EQ(view->m_buy->isEnabled(), !c.owned);
        EXPECT_EQ(view->m_num->getString(), std::to_string(c.price));
        EXPECT_EQ(view->m_goodsName->getString(), goods.name);
        EXPECT_FALSE(view->m_goodsIcon->isVisible());
        // The cast gives null for a cell, which limits these checks to the detail view. The text
        // is expected even while the label is hidden.
        if (auto* detail = dynamic_cast<ShopGoodsDetailView*>(view)) {
            EXPECT_EQ(detail->m_describe->getString(), lang("free_experience"));
            EXPECT_EQ(detail->m_describe->isVisible(), c.described);
        }
    }
}

TEST_F(ShopGoodsViewTest, PreviewsShowEachKindAtTheSizesOfTheirView) {
    struct Case {
        View view;
        const char* id;
        // Null means the goods bring their own frame, looked up in SkinManager further down. Halos
        // and trails are shown around a fixed body instead.
        const char* body;
        float bodyWidth;
        bool backdrop;
        // The radius the particle effect is fitted to, half the body's width: 120 / 2 = 60 in a
        // cell and 160 / 2 = 80 in the detail view. It is 0 for spores and skins, where it is not
        // read.
        double radius;
    };
    const Case cases[] = {
        {View::Cell, "1000001", "skin_random_0011.png", 120.0f, true, 60.0},
        {View::Cell, "2000001", "skin_random_0011.png", 120.0f, true, 60.0},
        {View::Cell, "3000001", nullptr, 60.0f, false, 0.0},
        {View::Cell, "4000001", nullptr, 160.0f, false, 0.0},
        {View::Detail, "1000001", "skin_random_0011.png", 160.0f, false, 80.0},
        {View::Detail, "2000001", "skin_random_0011.png", 160.0f, false, 80.0},
        {View::Detail, "3000001", nullptr, 80.0f, false, 0.0},
        {View::Detail, "4000001", nullptr, 200.0f, false, 0.0},
    };
    const SkinManager& skins = ISingleton<SkinManager>::instance();
    const ParticleEffectManager& effects = ISingleton<ParticleEffectManager>::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.view)) + " of " + c.id);
        ShopGoodsView* view = show(c.view, shopGoods(c.id));
        ASSERT_NE(view, nullptr);
        GaintBallNode* preview = view->getPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->getParent(), view->m_skinEffect.get());
        EXPECT_EQ(preview->getPosition(), engine::Vec2::ZERO);

        engine::Sprite* body = preview->skinSprite();
        // The first digit of an id tells its kind: 1 halo, 2 trail, 3 spore, 4 skin. With no fixed
        // body, spores take the weight skin and the remaining kind the player skin.
        const std::string frame = c.body           ? c.body
                                  : c.id[0] == '3' ? skins.getWeightSkin(c.id)
                                                   : skins.getPlayerSkin(std::string(c.id));
        EXPECT_TRUE(shows(body, frame)) << frame;
        EXPECT_TRUE(body->isVisible());
        EXPECT_FLOAT_EQ(shownWidth(body), c.bodyWidth);

        const std::vector<engine::Sprite*> backdrops = backdropsOf(preview);
        // An assertion and not an expectation, because backdrops[0] is read next and must exist.
        ASSERT_EQ(backdrops.size(), c.backdrop ? 1u : 0u);
        if (c.backdrop) {
            EXPECT_TRUE(shows(backdrops[0], "shop_goods_effect_di.png"));
            // The backdrop is wider than the body in front of it, 160 against 120, so it shows as
            // a rim around the ball. Opacity 76 of 255 is roughly 30 percent.
            EXPECT_FLOAT_EQ(shownWidth(backdrops[0]), 160.0f);
            EXPECT_EQ(backdrops[0]->getOpacity(), 76);
        }

        const bool halo = c.id[0] == '1';
        const bool trail = c.id[0] == '2';
        // Takes the first layer of the effect as a sample. Spores and skins have no effect to look
        // up, so the pointer stays null for them.
        engine::ParticleSystem* system =
            halo ? preview->frontHalos()[0] : (trail ? preview->trail()[0] : nullptr);
        ASSERT_EQ(system != nullptr, halo || trail);
        if (system) {
            const ParticleItem& layer =
                halo ? effects.getHalo(c.id)->frontLayers[0] : effects.getTrail(c.id)->layers[0];
            // Undoes the layer's own factors to get back the radius. With a texture of 128 and a
            // layer scale of 1, for example, a radius of 60 means a system scale of 60 / 128 =
            // 0.46875, and 0.46875 * 128 / 1 is 60 again. The tolerance absorbs float rounding.
            EXPECT_NEAR(system->getScale() * layer.textureSize / layer.scale, c.radius, 1e-3);
        }
    }
}

TEST_F(ShopGoodsViewTest, AHaloCellWithoutTheBackdropFrameShowsTheHaloAlone) {
    // The frame has to go before the cell is made, since the cell builds its preview while it is
    // being created.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("shop_goods_effect_di.png");
    const LogCapture quiet;
    ShopGoodsView* cell = show(View::Cell, shopGoods("1000002"));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getPreview(), nullptr);
    EXPECT_TRUE(backdropsOf(cell->getPreview()).empty());
    // Losing the backdrop must not take the effect with it: the preview and its first front halo
    // are still there.
    EXPECT_NE(cell->getPreview()->frontHalos()[0], nullptr);
}

TEST_F(ShopGoodsViewTest, OnlyColourCyclingEffectsGetNewColoursEveryFrame) {
    struct Case {
        const char* id;
        bool cycles;
    };
    const Case cases[] = {
        {"1000008", true}, {"2000008", true}, {"1000007", false}, {"2000001", false}};
    // A marker colour that a cycling effect is very unlikely to produce by itself. If it is still
    // there after a frame, nothing has written to the start colour.
    const engine::Color4F marked(0.123f, 0.456f, 0.789f, 0.5f);
    for (const View kind : {View::Cell, View::Detail}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(kind)) + " of " + c.id);
            ShopGoodsView* view = show(kind, shopGoods(c.id));
            ASSERT_NE(view, nullptr);
            GaintBallNode* preview = view->getPreview();
            engine::ParticleSystem* system =
                c.id[0] == '1' ? preview->frontHalos()[0] : preview->trail()[0];
            ASSERT_NE(system, nullptr);
            for (int frame = 0; frame < 3; ++frame) {
                // Set again before each step, so that each of the three frames has to bring its
                // own change. Marked just once, a single change in the first frame would satisfy
                // the later checks too.
                system->setStartColor(marked);
                step(0.016f);
                EXPECT_EQ(system->getStartColor() != marked, c.cycles) << "frame " << frame;
            }
        }
    }
}

TEST_F(ShopGoodsViewTest, PurchaseAnswersPostTheirNotificationsToastAndSetTheButton) {
    struct Case {
        const char* what;
        View view;
        game::money balances;
        // The ids the account owns before the view is made; an empty string means none.
        const char* owned;
        std::vector<std::string> posted;
        // The key of the expected toast text, or null when no toast may appear.
        const char* toast;
        bool enabledAfter;
        game::money balancesAfter;
    };
    // A price in all three balances at once, so that each can be the one that falls short.
    const game::money price{10, 20, 30};
    // The first two cases pay 10, 20 and 30 from 15, 20 and 31 and keep 5, 0 and 1; the second
    // balance shows that exactly enough is enough. Each short case lacks one unit in one balance
    // and has the exact price in the others, and a refused purchase takes nothing from any of
    // them. The detail view posts changeShopView on top of the updateMoney that a cell posts.
    const Case cases[] = {
        {"bought in a cell",
         View::Cell,
         {15, 20, 31},
         "",
         {"updateMoney"},
         "already_buy_tip_1",
         false,
         {5, 0, 1}},
        {"bought in the detail view",
         View::Detail,
         {15, 20, 31},
         "",
         {"updateMoney", "changeShopView"},
         "already_buy_tip_1",
         false,
         {5, 0, 1}},
        {"short of the first balance",
         View::Detail,
         {9, 20, 30},
         "",
         {},
         "poor_error",
         true,
         {9, 20, 30}},
        {"short of the second balance",
         View::Cell,
         {10, 19, 30},
         "",
         {},
         "poor_error",
         true,
         {10, 19, 30}},
        {"short of the third balance",
         View::Cell,
         {10, 20, 29},
         "",
         {},
         "poor_error",
         true,
         {10, 20, 29}},
        {"already owned", View::Detail, {99, 99, 99}, "1000003", {}, nullptr, false, {99, 99, 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The account comes before the view because the button's state is decided when the view is
        // made. Arranging it for each case also undoes the previous purchase of the same goods.
        arrangeAccount({c.balances, c.owned, {}});
        posted_.clear();
        ShopGoodsView* view = show(c.view, pricedAt("1000003", price));
        ASSERT_NE(view, nullptr);
        // The event is sent in the owned case too, where the button is disabled; no notification,
        // toast or payment may come of it.
        view->m_buy->sendEvents(engine::Control::EventType::TOUCH_UP_INSIDE);
        EXPECT_EQ(posted_, c.posted);
        EXPECT_EQ(view->m_buy->isEnabled(), c.enabledAfter);
        const game::money after = account().getAccountInfo().money;
        EXPECT_EQ(after.pay_point, c.balancesAfter.pay_point);
        EXPECT_EQ(after.social_point, c.balancesAfter.social_point);
        EXPECT_EQ(after.battle_point, c.balancesAfter.battle_point);

        step(0.016f);
        EXPECT_EQ(toastText(), c.toast ? lang(c.toast) : "");
        // Time since the purchase is now 0.016 + 0.9 = 0.916 s, still within the toast's second.
        // The next step brings it to 1.116 s, past the end, which also leaves the screen without a
        // toast for the next case.
        step(0.9f);
        EXPECT_EQ(toastText(), c.toast ? lang(c.toast) : "");
        step(0.2f);
        EXPECT_EQ(toastText(), "") << "a toast lasts 1 s";
    }
}

TEST_F(ShopGoodsViewTest, AGoodsOwnedSinceTheViewOpenedIsNotBoughtAgain) {
    arrangeAccount({{1000, 0, 0}, "", {}});
    // Both views are made while the goods are unowned, so both start with an enabled button.
    ShopGoodsView* cell = show(View::Cell, shopGoods("1000003"));
    ShopGoodsView* detail = show(View::Detail, shopGoods("1000003"));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(detail, nullptr);
    cell->m_buy->sendEvents(engine::Control::EventType::TOUCH_UP_INSIDE);
    // Drops what the cell's purchase posted, so that the record below belongs to the second press
    // alone.
    posted_.clear();
    detail->m_buy->sendEvents(engine::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_TRUE(posted_.empty());
    EXPECT_TRUE(detail->m_buy->isEnabled()) << "decided when the view was made";
    // One payment of 350 from 1000 leaves 650; a second one would have left 300.
    EXPECT_EQ(account().getAccountInfo().money.pay_point, 650u);
}

TEST_F(ShopGoodsViewTest, ACellTapOfAtMostTenUnitsOpensTheDetailViewAboveTheShop) {
    struct Case {
        engine::Vec2 moved;
        bool opens;
    };
    // The limit holds per axis, not for the distance: (-10, 10) is about 14.1 units long and still
    // opens the view, while 11 on a single axis is too far.
    const Case cases[] = {
        {{10.0f, 0.0f}, true},  {{0.0f, -10.0f}, true}, {{-10.0f, 10.0f}, true},
        {{11.0f, 0.0f}, false}, {{0.0f, 11.0f}, false}, {{-11.0f, -3.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("moved by (" + std::to_string(c.moved.x) + ", " + std::to_string(c.moved.y) +
                     ")");
        // A new shop replaces the slot's content in each round. A detail view opened by the
        // previous case would otherwise still be there and be counted.
        engine::Node* shopScene = ShopView::scene();
        screens().addSceneBySlot(SceneSlot::MAIN, shopScene, true);
        auto* shop = dynamic_cast<ShopView*>(shopScene->getChildren().front());
        ShopGoodsCell* cell = firstCellOf(shop);
        ASSERT_NE(cell, nullptr);
        // The icon serves as a point well inside the cell from which the touch starts.
        const engine::Vec2 start = worldCentre(cell->m_goodsIcon.get());
        finger::drag({start, start + c.moved});
        const std::vector<ShopGoodsDetailView*> opened = detailViews();
        ASSERT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(slot(SceneSlot::MAIN)->getChildren().front(), shopScene);
        // Even the longer moves here stay below the twenty units at which the list starts to
        // follow the finger, so the page must not shift.
        EXPECT_EQ(shop->getPageTable()->getContentOffset(), engine::Vec2::ZERO);
        if (c.opens) {
            EXPECT_EQ(opened[0]->getGoods().id, cell->getGoods().id);
            EXPECT_EQ(opened[0]->getPosition(), engine::Vec2(426.0f, 320.0f));
        }
    }
}

TEST_F(ShopGoodsViewTest, TheDetailViewTakesEveryTouchAndClosesOnOneEndingOutsideItsPanel) {
    int heardBelow = 0;
    // Added before the detail view is shown, so it lies beneath the view and hears a touch only if
    // the view lets it through.
    addTouchWitness(slot(SceneSlot::MAIN), [&] { ++heardBelow; });
    auto* detail = dynamic_cast<ShopGoodsDetailView*>(show(View::Detail, shopGoods("4000002")));
    ASSERT_NE(detail, nullptr);
    step(0.016f);
    const engine::Vec2 inside = worldCentre(detail->m_touchBg.get());
    finger::drag({inside, inside + engine::Vec2(100.0f, 0.0f)});
    EXPECT_EQ(detail->getParent(), slot(SceneSlot::MAIN));
    // Starts on the panel's centre and ends a full panel height further up, about half a height
    // past the edge. The touch began inside, so it is the end point that closes the view.
    finger::drag({inside, inside + engine::Vec2(0.0f, detail->m_touchBg->getContentSize().height)});
    // The view has left the tree here, and its pointer is not used again once the next frame has
    // run.
    EXPECT_EQ(detail->getParent(), nullptr);
    EXPECT_EQ(heardBelow, 0);
    step(0.016f);
}

TEST_F(ShopGoodsViewTest, ViewsFromLayoutsWithoutMembersStillWork) {
    LogCapture log;
    std::vector<ShopGoodsView*> views;
    {
        // The layouts are needed just while the views are made. The directory goes at the end of
        // the block, and the purchases below run without it.
        TemporaryResourceRoot resources("goods-no-members");
        resources.write("layout/ShopGoodsCell.json", R"({"root": {"type": "Node"}})");
        // This layout names one member but gives it the type Node, which does not fit the label
        // m_describe. That is the single complaint expected in the log; members a layout leaves
        // out altogether are not logged.
        resources.write("layout/ShopGoodsDetailView.json",
                        R"({"root": {"type": "Node", "children": [
                             {"type": "Node", "member": "m_describe"}]}})");
        // A braced list is evaluated left to right, so the cell is put on stage first and the
        // detail view above it.
        views = {show(View::Cell, shopGoods("1000008")), show(View::Detail, shopGoods("2000008"))};
    }
    EXPECT_EQ(log.count("function:onAssignCCBMemberVariable"), 1u);
    // Enough for both goods, so that both purchases go through and post their notifications.
    arrangeAccount({{5000, 0, 0}, "", {}});
    for (ShopGoodsView* view : views) {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getPreview(), nullptr);
        // Called directly because these layouts provide no button to press. The handler has to
        // cope with a null sender and with the missing button.
        view->onBuyClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
        step(0.016f);
    }
    EXPECT_EQ(posted_, (std::vector<std::string>{"updateMoney", "updateMoney", "changeShopView"}));
    // Any point would do: there is no panel for the touch to end in, so it counts as outside.
    finger::tap(engine::Vec2(400.0f, 300.0f));
    EXPECT_TRUE(detailViews().empty()) << "without its panel every touch closes the view";
}

}  // namespace

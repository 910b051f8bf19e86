// The result screen: final place, level with its experience text and bar, gain, dan and rating
// from the last game's result and the own account; a touch's end opens the ranking list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Data/LocaleManager.h"
#include "RankView.h"
#include "UI/RankLayer.h"
#include "engine/Director.h"
#include "engine/EventKeyboard.h"
#include "engine/GLView.h"
#include "engine/SpriteFrameCache.h"
#include "support/LobbyFixture.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// Keeps the order of the places given, because the screen reads the last entry. Fields other than
// the rank stay at their defaults.
game::s2c_end_game resultOfPlaces(const std::vector<std::uint32_t>& places) {
    game::s2c_end_game result;
    for (const std::uint32_t place : places) {
        game::rank_item_ex entry;
        entry.rank = place;
        result.rank.push_back(entry);
    }
    return result;
}

class RankLayerTest : public LobbyFixture {
protected:
    // The result screen put into the screen slot as the game's end does.
    RankLayer* openResult() {
        engine::Node* holder = RankLayer::scene();
        // An ASSERT macro returns without a value and can't be used in a function that returns a
        // pointer. The check is therefore a plain expectation followed by a null return, and
        // callers assert on the result.
        EXPECT_NE(holder, nullptr);
        if (!holder) {
            return nullptr;
        }
        screens().addSceneBySlot(SceneSlot::MAIN, holder, true);
        // The layer is the first child of the holder. A child of another type gives null here,
        // which the callers' assertions report.
        return dynamic_cast<RankLayer*>(holder->getChildren().front());
    }

    static void giveRating(float elo, std::uint32_t rank = 0, float high = 2000, float low = 0) {
        AccountInfo account;
        // The braces follow the member order of elo, which differs from the parameter order: top,
        // bottom, own rating, then rank.
        account.info.main.elo = {high, low, elo, rank};
        giveOwnAccount(account);
    }

    static void giveExperience(double exp) {
        AccountInfo account;
        account.info.main.exp = exp;
        giveOwnAccount(account);
    }

    static bool showsRankingList() {
        engine::Node* shown = currentScreen();
        // The count is tested before front() is called, since front() on an empty list is
        // undefined. It also demands that the list is the one thing on the screen.
        return shown && shown->getChildrenCount() == 1 &&
               dynamic_cast<RankView*>(shown->getChildren().front()) != nullptr;
    }
};

TEST_F(RankLayerTest, TheFinalPlaceIsTheLastEntrysOrZero) {
    struct Case {
        std::vector<std::uint32_t> places;
        const char* shown;
    };
    // The places 1, 2, 0 show "0", so it is the last entry that counts and not the first or the
    // largest. An empty list shows "0" too.
    const Case cases[] = {{{}, "0"}, {{3}, "3"}, {{1, 2, 0}, "0"}, {{2, 9}, "9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        hub()._battleResultManager.setResult(resultOfPlaces(c.places));
        RankLayer* screen = openResult();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->m_rank->getString(), c.shown);
    }
}

TEST_F(RankLayerTest, TheLevelShowsTheWholeExperienceInsideItAsTextAndBar) {
    struct Case {
        double exp;
        const char* level;
        const char* rate;
        float percentage;
    };
    // For 250.7 the first level takes 100 and leaves 150.7 of the 200 in level 2: the text cuts
    // this to 150 and the bar stands at 75. The figure 46,500 equals 100 + 200 + ... + 3000, the
    // sum of thirty spans that grow by 100, and anything beyond it changes nothing.
    const Case cases[] = {
        {0, "1", "0/100", 0},
        {100, "2", "0/200", 0},  // a threshold starts the next level
        {250.7, "2", "150/200", 75},
        {46'500, "30", "3000/3000", 100},  // the top level stays full
        {1e12, "30", "3000/3000", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        giveExperience(c.exp);
        RankLayer* screen = openResult();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->m_level->getString(), c.level);
        EXPECT_EQ(screen->m_rate->getString(), c.rate);
        engine::ProgressTimer* bar = screen->getExperienceBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.percentage);
        // A bar whose change rate is (1, 0) varies in width and not in height, and the midpoint's
        // x of 0 keeps its left edge in place.
        EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::BAR);
        EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0, 1));
        EXPECT_EQ(bar->getBarChangeRate(), engine::Vec2(1, 0));
        // The bar stands in for the layout's m_current: it has the same parent, position and
        // anchor, and the original is hidden so that the two aren't drawn over each other.
        EXPECT_EQ(bar->getParent(), screen->m_currentNode.get());
        EXPECT_EQ(bar->getPosition(), screen->m_current->getPosition());
        EXPECT_EQ(bar->getAnchorPoint(), screen->m_current->getAnchorPoint());
        EXPECT_TRUE(shows(bar->getSprite(), "bar_fill.png"));
        EXPECT_FALSE(screen->m_current->isVisible());
    }
}

TEST_F(RankLayerTest, TheBarIsFullForASpanOfNoWholePointOrNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double reached;
        double needed;
        float percentage;
    };
    // Both numbers lose their fraction before the division: 150.9 of 200.9 becomes 150 / 200 = 75,
    // where the uncut values would give about 75.11. A need of 0.5 becomes 0 and can't be divided
    // by, and infinity or NaN has no whole-number value, so these cases give a full bar.
    const Case cases[] = {{150.9, 200.9, 75}, {5, 0, 100},         {5, 0.5, 100},
                          {5, infinity, 100}, {5, -infinity, 100}, {5, nan, 100}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RankLayer::experiencePercentage(c.reached, c.needed), c.percentage)
            << c.reached << "/" << c.needed;
    }
}

TEST_F(RankLayerTest, TheGainIsTruncatedTowardZero) {
    struct Case {
        double gain;
        const char* shown;
    };
    // A loss keeps its one sign.
    const Case cases[] = {{12.9, "+12"}, {0, "+0"}, {0.9, "+0"}, {-3.5, "-3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        // The gain is the difference between the two accounts. The first keeps its default
        // experience, so the value set on the second is the gain itself.
        AccountInfo before;
        AccountInfo after;
        after.info.main.exp = c.gain;
        hub()._battleResultManager.setImprovement(before, after);
        RankLayer* screen = openResult();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->m_addExp->getString(), c.shown);
    }
}

TEST_F(RankLayerTest, TheRatingIsShownAboveItsBaseOf1500) {
    struct Case {
        float elo;
        const char* shown;
    };
    // The sum is cut, not the rating: 1500 - 20.7 = 1479.3 shows 1479, whereas cutting -20.7 to
    // -20 first would show 1480.
    const Case cases[] = {{0, "1500"}, {-20.7f, "1479"}, {250.5f, "1750"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elo);
        giveRating(c.elo);
        RankLayer* screen = openResult();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->m_elo->getString(), c.shown);
    }
}

TEST_F(RankLayerTest, TheDanShowsItsNameAndBadgeOrKeepsTheLayoutsBadge) {
    // The rating of 0 lies at the bottom of the range from 0 to 2000, yet the dan is legendary, so
    // here the rank of 5 decides and not the rating.
    giveRating(0, 5);
    RankLayer* screen = openResult();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_danName->getString(), lang("legendary"));
    EXPECT_EQ(screen->m_danLabel->getString(), lang("dan"));
    EXPECT_TRUE(shows(screen->m_danIcon.get(), "dan_legendary.png"));
    EXPECT_EQ(screen->m_title->getString(), lang("final_rank"));
    EXPECT_EQ(screen->m_title->getOutlineColor(), engine::Color4B(255, 0, 0, 100));
    EXPECT_EQ(screen->m_title->getOutlineSize(), 5);

    // 1000 below a top of 2000 over a span of 2000 is half-way: gold.
    giveRating(1000, 0, 2000, 0);
    // With the gold frame gone from the cache the badge can't be changed, while the name, which
    // comes from the language table, still can. The capture starts after the removal, so it covers
    // just the opening of the screen.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("dan_gold.png");
    LogCapture log;
    screen = openResult();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_danName->getString(), lang("gold"));
    EXPECT_TRUE(shows(screen->m_danIcon.get(), "dan_bronze.png")) << "the layout's picture";
    EXPECT_FALSE(log.contains("dan_gold")) << "nothing is logged";
}

TEST_F(RankLayerTest, TheEndOfATouchOpensTheRankingListAndACancelledOneDoesNot) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    ASSERT_NE(openResult(), nullptr);
    view->handleTouchesBegin({{1, engine::Vec2(100, 100)}});
    // The cancelled touch gets no end event. The second touch uses a new id, so the two sequences
    // stay apart.
    view->handleTouchesCancel({{1, engine::Vec2(100, 100)}});
    EXPECT_NE(dynamic_cast<RankLayer*>(currentScreen()->getChildren().front()), nullptr);

    view->handleTouchesBegin({{2, engine::Vec2(100, 100)}});
    view->handleTouchesMove({{2, engine::Vec2(400, 300)}});
    // The finger lifts far from where it went down, at (400, 300) instead of (100, 100), and the
    // list still opens: the distance moved doesn't matter.
    view->handleTouchesEnd({{2, engine::Vec2(400, 300)}});
    EXPECT_TRUE(showsRankingList());
    // Runs one more frame to show that the new screen stays once the engine has gone through an
    // update.
    step(0.016f);
    EXPECT_TRUE(showsRankingList());
}

TEST_F(RankLayerTest, TheResultScreenLetsTheHubWaitAndHandlesTheBackKey) {
    RankLayer* screen = openResult();
    ASSERT_NE(screen, nullptr);
    const HubTickProbe probe;
    // Four steps of 0.25 s make one second of game time, during which the probe must see no
    // answer.
    step(0.25f, 4);
    EXPECT_FALSE(probe.answered());

    engine::Director::getInstance()->getOpenGLView()->handleKeyReleased(
        engine::EventKeyboard::KeyCode::KEY_BACK);
    bool toasted = false;
    // The hint is looked for among the direct children. The cast gives null for nodes that aren't
    // labels, and these are skipped.
    for (const engine::Node* child : screen->getChildren()) {
        const auto* label = dynamic_cast<const engine::Label*>(child);
        toasted = toasted || (label && label->getString() == lang("double_tap_to_exit"));
    }
    EXPECT_TRUE(toasted);
}

TEST_F(RankLayerTest, ALayoutWithoutItsMembersGivesAScreenFilledAsFarAsItGoes) {
    const TemporaryResourceRoot resources("ranklayer");
    // The layout gives m_current the wrong type, a Label, and leaves out other members such as the
    // title. The screen must still fill in m_rank, which is present and fits.
    resources.write("layout/Rank.json", R"({"root": {"type": "Node", "children": [
        {"type": "Label", "member": "m_rank"},
        {"type": "Label", "member": "m_current"},
        {"type": "Node", "member": "m_currentNode"}]}})");
    hub()._battleResultManager.setResult(resultOfPlaces({4}));
    LogCapture log;
    RankLayer* screen = openResult();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_rank->getString(), "4");
    EXPECT_EQ(screen->m_current.get(), nullptr);
    // The bar takes its place and anchor from m_current, so without that member there is no bar.
    EXPECT_EQ(screen->getExperienceBar(), nullptr);
    // One line is expected for the mistyped member. Members that the layout doesn't mention add
    // none.
    EXPECT_EQ(log.count(" function:onAssignCCBMemberVariable line:"), 1u);
}

}  // namespace

/*
 * Checks the widgets drawn over the running game: the weight and time labels, the ranking chart
 * and the rebirth dialog. The tests put data into a widget, call fill or let frames pass with
 * step, and then read back labels, sprites and recorded draw commands. HeadUpDisplay loads the
 * English texts and sprite frames that these expectations rely on, and RebirthDialog adds a
 * GameStatus that the dialog watches. Expected sizes are written as fractions of kHeight, so they
 * follow the widgets' own layout arithmetic.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Data/GameStatus.h"
#include "Data/LocaleManager.h"
#include "UI/KnockDownCounter.h"
#include "UI/LabelGameTime.h"
#include "UI/LabelWeight.h"
#include "UI/TopChart.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "support/EngineFixture.h"

namespace {

// Sixty steps of this length make one second, so the frame counts below can be read as times.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHeight = 640;
const engine::Color4B kSelfColor(engine::Color4F(0.0f, 1.0f, 0.0f, 0.8f));
const engine::Color4B kTextColor(engine::Color4F(0.8f, 0.8f, 0.8f, 0.8f));

using Chart = std::map<std::uint32_t, game::rank_item>;

// Player n holds place n unless the case says otherwise; player 0 is nobody.
Chart chartOf(const std::vector<std::uint32_t>& places) {
    Chart chart;
    for (std::uint32_t place : places) {
        // The id is 100 plus the place, so place 4 belongs to player 104, who is shown as P104.
        chart[place] = game::rank_item{100 + place, place, place};
    }
    return chart;
}

// Keeps the order of drawing, and the chart tests rely on it when they address the title, list and
// own-place bands by index.
std::vector<engine::DrawNode::Command> solidRects(const engine::DrawNode* node) {
    std::vector<engine::DrawNode::Command> rects;
    for (const engine::DrawNode::Command& command : node->getCommands()) {
        if (command.kind == engine::DrawNode::Command::Kind::SOLID_RECT) {
            rects.push_back(command);
        }
    }
    return rects;
}

// The frame cache is shared by the whole process, so TearDown empties it again, before the engine
// itself is taken down. Tests may also empty it themselves to see a widget without pictures.
class HeadUpDisplay : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LocaleManager::instance().setLanguage(English);
        LocaleManager::instance().loadText();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "res/skin/default.plist"));
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineFixture::TearDown();
    }

    TopChart* chart(bool team = false) {
        TopChart* made = TopChart::create(
            {[this] { return team_; }, [](std::uint32_t id) { return "P" + std::to_string(id); }});
        // The callback reads team_ when it is called, not when the chart is created, so setting it
        // here is early enough for the fill below. That first fill runs before setData, so the
        // chart must cope with having no data.
        team_ = team;
        made->fill();
        return made;
    }

    bool team_ = false;
};

TEST_F(HeadUpDisplay, WeightShowsItsPaddedNumberAndUnitOverOneBand) {
    LabelWeight* weight = LabelWeight::create();
    weight->setSize({0.3f * kHeight, 0.05f * kHeight});
    struct Case {
        double weight;
        const char* number;
        const char* unit;
    };
    // The number is padded to nine columns. Going from 200 back to 0 also checks that the unit
    // returns from g to mg.
    const Case cases[] = {
        {10, "      100", "mg"},
        {100, "   100000", "mg"},
        {200, "      800", "g"},
        {0, "        0", "mg"},
    };
    for (const Case& test : cases) {
        weight->setWeight(test.weight);
        weight->fill();
        EXPECT_EQ(weight->getNumberLabel()->getString(), test.number) << test.weight;
        EXPECT_EQ(weight->getUnitLabel()->getString(), test.unit) << test.weight;
        const auto bands = solidRects(weight);
        // fill runs once per case on the same widget, so a band left over from the previous round
        // would be counted here.
        ASSERT_EQ(bands.size(), 1u) << "the band is redrawn, not added to";
        EXPECT_EQ(bands[0].points[0], engine::Vec2(0, 0));
        EXPECT_EQ(bands[0].points[1], engine::Vec2(0.3f * kHeight, 0.05f * kHeight));
    }
    EXPECT_EQ(weight->getChildrenCount(), 3u) << "the labels are made once";
}

TEST_F(HeadUpDisplay, GameTimeReadsMinutesAndSecondsCutToNineCharacters) {
    unsigned left = 0;
    // The lambda captures left by reference, so the test moves the clock by assigning to the
    // variable.
    LabelGameTime* time = LabelGameTime::create([&left] { return left; });
    time->setSize({0.3f * kHeight, 0.05f * kHeight});
    struct Case {
        unsigned left;
        const char* text;
    };
    // 245 is 4 * 60 + 5, and the seconds keep their leading zero. 9999 : 59 fills the nine
    // characters exactly; 4294967295 seconds would read 71582788 : 15 and is cut after the first
    // blank.
    const Case cases[] = {
        {245, "4 : 05"}, {3599, "59 : 59"},     {6000, "100 : 00"},         {0, "0 : 00"},
        {59, "0 : 59"},  {599999, "9999 : 59"}, {4294967295u, "71582788 "},
    };
    for (const Case& test : cases) {
        left = test.left;
        time->fill();
        EXPECT_EQ(time->getTimeLabel()->getString(), test.text) << test.left;
    }
    EXPECT_TRUE(solidRects(time).empty()) << "no background";
}

TEST_F(HeadUpDisplay, GameTimeIsEmptyDuringItsFirstSecondOnTheStage) {
    unsigned left = 245;
    LabelGameTime* time = LabelGameTime::create([&left] { return left; });
    // A created node belongs to the autorelease pool and could be gone after a step. The extra
    // reference keeps it alive until the scene holds its own, and is then given back.
    time->retain();
    // Two seconds pass without a parent, and they must not count towards the first refresh.
    step(kFrame, 120);
    EXPECT_EQ(time->getTimeLabel(), nullptr) << "off the stage it does not refresh";
    scene()->addChild(time);
    time->release();
    // 59 frames stay just below one second, and the two that follow go past it, so rounding in the
    // summed frame times cannot decide the result.
    step(kFrame, 59);
    EXPECT_EQ(time->getTimeLabel(), nullptr);
    step(kFrame, 2);
    ASSERT_NE(time->getTimeLabel(), nullptr);
    EXPECT_EQ(time->getTimeLabel()->getString(), "4 : 05");
    left = 244;
    // After 91 frames on the stage the new value must not show yet; the next 31 frames make 122
    // and pass the second refresh.
    step(kFrame, 30);
    EXPECT_EQ(time->getTimeLabel()->getString(), "4 : 05") << "once a second only";
    step(kFrame, 31);
    EXPECT_EQ(time->getTimeLabel()->getString(), "4 : 04");
}

// The length of names also says how many rows are visible; the rows after it are expected to be
// hidden and have no entry in the three lists.
struct ChartCase {
    const char* name;
    std::vector<std::uint32_t> places;
    game::rank_item self;
    bool team;
    // Per row 1..11: the name shown, or "" for a hidden row; the place shown by the rank label
    // ("" when hidden or a medal row); whether the name is green.
    std::vector<std::string> names;
    std::vector<std::string> ranks;
    std::vector<bool> green;
};

TEST_F(HeadUpDisplay, ChartShowsTheTopTenUntilTheFirstGapThenTheOwnPlace) {
    // The list stops at the first missing place, so in the first case place 4 is left out although
    // it has a player. The own place always follows as an extra row: player 103 appears twice,
    // first with a medal and then with the number 3. In the full case place 11 is dropped and the
    // eleventh row goes to the player at place 12. Numbers are padded to two columns.
    const ChartCase cases[] = {
        {"gap after 2",
         {1, 2, 4},
         {7, 9, 1},
         false,
         {"P101", "P102", "P7"},
         {"", "", " 9"},
         {false, false, true}},
        {"empty", {}, {7, 15, 1}, false, {"P7"}, {"15"}, {true}},
        {"self third",
         {1, 2, 3},
         {103, 3, 3},
         false,
         {"P101", "P102", "P103", "P103"},
         {"", "", "", " 3"},
         {false, false, true, true}},
        {"full",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {5, 12, 2},
         false,
         {"P101", "P102", "P103", "P104", "P105", "P106", "P107", "P108", "P109", "P110", "P5"},
         {"", "", "", " 4", " 5", " 6", " 7", " 8", " 9", "10", "12"},
         {false, false, false, false, false, false, false, false, false, false, true}},
        {"team",
         {1, 2},
         {7, 3, 3},
         true,
         {"Team101(1)", "Team102(2)", "Team7(3)"},
         {"", "", " 3"},
         {false, false, true}},
    };
    for (const ChartCase& test : cases) {
        SCOPED_TRACE(test.name);
        TopChart* top = chart(test.team);
        top->setData(test.self, chartOf(test.places));
        top->fill();
        // All rows are visited, not just the expected ones, so a row left visible by mistake is
        // found.
        for (std::size_t row = 1; row <= TopChart::kRows; ++row) {
            SCOPED_TRACE(row);
            const bool shown = row <= test.names.size();
            engine::Label* name = top->getNameLabel(row);
            engine::Label* rank = top->getRankLabel(row);
            ASSERT_EQ(name->isVisible(), shown);
            // The check of shown has to come first, because ranks has no entry for a hidden row.
            // An own-place row among the first three has a number in ranks and so expects no
            // medal.
            const bool medal = shown && row <= 3 && !test.ranks[row - 1].size();
            EXPECT_EQ(rank->isVisible(), shown && !medal);
            if (row <= TopChart::kMedals) {
                EXPECT_EQ(top->getMedal(row)->isVisible(), medal);
            }
            if (!shown) {
                continue;
            }
            EXPECT_EQ(name->getString(), test.names[row - 1]);
            EXPECT_EQ(name->getTextColor(), test.green[row - 1] ? kSelfColor : kTextColor);
            if (!medal) {
                EXPECT_EQ(rank->getString(), test.ranks[row - 1]);
            }
        }
    }
}

TEST_F(HeadUpDisplay, ChartBandsAndRowsSitWhereTheBoxPutsThem) {
    TopChart* top = chart();
    top->setData({7, 9, 1}, chartOf({1, 2, 3, 4}));
    top->fill();
    // For this box w is 256, b is 320, a row height c is about 28.57 and the title height t about
    // 34.29. The top of the list, y, is then about 284.71. The division by 11.2 is done in double
    // and narrowed afterwards.
    const float w = 0.4f * kHeight;
    const float b = 0.5f * kHeight;
    const float c = static_cast<float>(b / 11.2);
    const float t = 1.2f * c;
    const float y = b - (t + 1);
    const auto bands = solidRects(top);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].points[0], engine::Vec2(0, b - t + 1));
    EXPECT_EQ(bands[0].points[1], engine::Vec2(w, b));
    // Four players give a list band of four rows, from about 170.43 up to 284.71. The own-place
    // band is one row high and starts one unit lower, running from about 140.86 to 169.43.
    EXPECT_EQ(bands[1].points[0], engine::Vec2(0, y - 4 * c));
    EXPECT_EQ(bands[1].points[1], engine::Vec2(w, y));
    EXPECT_EQ(bands[2].points[0], engine::Vec2(0, y - (4 * c + 1) - c));
    EXPECT_EQ(bands[2].points[1], engine::Vec2(w, y - (4 * c + 1)));
    for (std::size_t row = 1; row <= TopChart::kRows; ++row) {
        // Row 1 comes out at about 270.43, half a row below the top of the list, and each further
        // row lies c lower. The positions are checked for hidden rows as well.
        const float rowY = (b - 0.6f * c) - (1.1f * c + 1) - static_cast<float>(row - 1) * c;
        EXPECT_FLOAT_EQ(top->getRankLabel(row)->getPositionY(), rowY) << row;
        EXPECT_FLOAT_EQ(top->getRankLabel(row)->getPositionX(), 0.15f * w);
        EXPECT_FLOAT_EQ(top->getNameLabel(row)->getPositionY(), rowY) << row;
        EXPECT_FLOAT_EQ(top->getNameLabel(row)->getPositionX(), 0.32f * w);
        EXPECT_EQ(top->getNameLabel(row)->getAnchorPoint(), engine::Vec2(0, 0.5f));
    }
    for (std::size_t place = 1; place <= TopChart::kMedals; ++place) {
        engine::Sprite* medal = top->getMedal(place);
        // The medal offset holds a fixed 20 where the labels use 0.7 * c. The two agree for this
        // box, since 0.7 * 28.57 is 20, but would drift apart at another height.
        EXPECT_EQ(medal->getPosition(),
                  engine::Vec2(0.16f * w, b - 20 - c - static_cast<float>(place - 1) * c - 1));
        // The scale makes the picture nine tenths of a row wide, about 25.71, whatever its own
        // size.
        EXPECT_FLOAT_EQ(medal->getContentSize().width * medal->getScale(), 0.9f * c);
    }
}

TEST_F(HeadUpDisplay, EmptyChartHasAListBandOfNoHeight) {
    TopChart* top = chart();
    top->setData({7, 15, 1}, {});
    top->fill();
    const auto bands = solidRects(top);
    // The list band is still drawn when it has no rows, which keeps the own-place band at index 2.
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1].points[0].y, bands[1].points[1].y);
}

TEST_F(HeadUpDisplay, ChartWithoutMedalPicturesLeavesThoseRowsUnmarked) {
    // The cache is emptied before the chart is created, so the medals never get a picture. Their
    // scale has to stay 1, and the names must still be filled in.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    TopChart* top = chart();
    top->setData({7, 9, 1}, chartOf({1, 2}));
    top->fill();
    EXPECT_FALSE(top->getMedal(1)->isVisible());
    EXPECT_EQ(top->getMedal(1)->getScale(), 1.0f);
    EXPECT_EQ(top->getNameLabel(1)->getString(), "P101");
}

class RebirthDialog : public HeadUpDisplay {
protected:
    KnockDownCounter* dialog() {
        // The dialog watches the fixture's status_, so changes a test makes there later reach it
        // on the next frame. The dialog starts hidden and away from the origin, which makes the
        // hit tests depend on its position.
        KnockDownCounter* made = KnockDownCounter::create(status_);
        made->setVisible(false);
        made->setPosition(100, 50);
        scene()->addChild(made);
        return made;
    }

    GameStatus status_;
};

TEST_F(RebirthDialog, ShowsTheWholeSecondsLeft) {
    KnockDownCounter* counter = dialog();
    struct Case {
        double seconds;
        const char* shown;
    };
    // The fraction is cut off, so 4.999 already shows 4, and the last second shows 0.
    const Case cases[] = {
        {5.0, "Rebirth now (5)"},   {4.999, "Rebirth now (4)"}, {4.0, "Rebirth now (4)"},
        {0.999, "Rebirth now (0)"}, {0, "Rebirth now (0)"},
    };
    for (const Case& test : cases) {
        counter->setRemainSeconds(test.seconds);
        counter->fill();
        EXPECT_EQ(counter->getRebirthLabel()->getString(), test.shown) << test.seconds;
    }
}

TEST_F(RebirthDialog, AnswersHitsRelativeToItsPositionInBothModes) {
    KnockDownCounter* counter = dialog();
    // The same point answers 1 once the dialog is visible.
    EXPECT_EQ(counter->hit({110, 150}), 0) << "hidden";
    counter->setVisible(true);
    ASSERT_EQ(counter->getMode(), KnockDownCounter::REBIRTH);
    // Rebirth box 320 x 140.8: gaps of 3.2, rows of 65.6.
    struct Case {
        KnockDownCounter::Mode mode;
        engine::Vec2 point;
        int code;
    };
    // Taking off the position (100, 50), the rows reach from 3.2 to 68.8 and from 72 to 137.6. So
    // (110, 150) falls at y = 100 in the upper row, code 1, while (110, 70) falls at y = 20 in the
    // lower row, code 2. At y = 70.5 the point (110, 120.5) lies in the gap. The exit prompt is
    // one row of 320 x 64 without gaps, so its whole box answers 1.
    const Case cases[] = {
        {KnockDownCounter::REBIRTH, {110, 150}, 1},
        {KnockDownCounter::REBIRTH, {410, 187}, 1},
        {KnockDownCounter::REBIRTH, {110, 70}, 2},
        {KnockDownCounter::REBIRTH, {110, 54}, 2},
        {KnockDownCounter::REBIRTH, {110, 51}, 0},
        {KnockDownCounter::REBIRTH, {110, 120.5f}, 0},
        {KnockDownCounter::REBIRTH, {430, 150}, 0},
        {KnockDownCounter::REBIRTH, {10, 150}, 0},
        {KnockDownCounter::EXIT_PROMPT, {110, 51}, 1},
        {KnockDownCounter::EXIT_PROMPT, {410, 110}, 1},
        {KnockDownCounter::EXIT_PROMPT, {110, 120}, 0},
        {KnockDownCounter::EXIT_PROMPT, {110, 40}, 0},
    };
    for (const Case& test : cases) {
        counter->setMode(test.mode);
        EXPECT_EQ(counter->hit(test.point), test.code)
            << test.mode << ": " << test.point.x << ", " << test.point.y;
    }
}

TEST_F(RebirthDialog, LaysOutTwoRowsForRebirthAndOneForTheExitPrompt) {
    KnockDownCounter* counter = dialog();
    EXPECT_EQ(counter->getBoxSize(), engine::Size(0.5f * kHeight, 0.22f * kHeight));
    // The label and icon are placed relative to this row, at 40 and 80 percent of its width and at
    // half its height.
    const engine::Rect back = counter->getBackRect();
    EXPECT_EQ(counter->getBackLabel()->getPosition(),
              engine::Vec2(back.getMinX() + 0.4f * back.size.width, back.getMidY()));
    EXPECT_EQ(counter->getBackIcon()->getPosition(),
              engine::Vec2(back.getMinX() + 0.8f * back.size.width, back.getMidY()));
    EXPECT_FLOAT_EQ(
        counter->getBackIcon()->getContentSize().width * counter->getBackIcon()->getScale(),
        0.16f * 0.5f * kHeight);
    // Kept for the comparison after showExit: 0.15 * 140.8 is 21.12, while the same share of the
    // 64 high exit prompt would be only 9.6.
    const float fontSize = counter->getBackLabel()->getFontSize();
    EXPECT_FLOAT_EQ(fontSize, 0.15f * 0.22f * kHeight);

    counter->showExit();
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->getBoxSize(), engine::Size(0.5f * kHeight, 0.1f * kHeight));
    EXPECT_EQ(counter->getBackRect(), engine::Rect(0, 0, 0.5f * kHeight, 0.1f * kHeight));
    // The rebirth row has no area in this mode, so it takes no room in the box.
    EXPECT_EQ(counter->getRebirthRect(), engine::Rect::ZERO);
    EXPECT_EQ(counter->getBackLabel()->getFontSize(), fontSize) << "not sized again";
    counter->fill();
    EXPECT_EQ(solidRects(counter).size(), 1u) << "the empty row draws nothing";
}

TEST_F(RebirthDialog, FollowsTheRebirthWaitEveryFrame) {
    KnockDownCounter* counter = dialog();
    step(kFrame, 3);
    EXPECT_FALSE(counter->isVisible()) << "nobody waits";

    counter->showExit();
    step(kFrame, 3);
    EXPECT_TRUE(counter->isVisible()) << "the exit prompt stays while nobody waits";
    EXPECT_EQ(counter->getMode(), KnockDownCounter::EXIT_PROMPT);
    EXPECT_FALSE(counter->getRebirthLabel()->isVisible());

    // The dialog looks at the status during a frame, so the change becomes visible with the next
    // step, not with this call.
    status_.wait4rebirth();
    step(kFrame);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->getMode(), KnockDownCounter::REBIRTH) << "an open prompt turns at death";
    EXPECT_TRUE(counter->getRebirthLabel()->isVisible());
    EXPECT_EQ(counter->getRebirthLabel()->getString(), "Rebirth now (5)");

    // Asking for the exit prompt during a wait has no lasting effect, since the next frame sets
    // the mode back to rebirth.
    counter->showExit();
    step(kFrame);
    EXPECT_EQ(counter->getMode(), KnockDownCounter::REBIRTH) << "the prompt lasts one frame";

    status_.onServerPlayerAlive();
    step(kFrame);
    EXPECT_FALSE(counter->isVisible()) << "the wait is over";

    // A second wait checks that the dialog can open again after it was closed by the end of the
    // first one.
    status_.wait4rebirth();
    step(kFrame);
    EXPECT_TRUE(counter->isVisible()) << "a hidden dialog opens itself";
    EXPECT_EQ(counter->getMode(), KnockDownCounter::REBIRTH);
}

TEST_F(RebirthDialog, PressAndReleaseBelongToTheShownDialog) {
    KnockDownCounter* counter = dialog();
    engine::Touch* finger = engine::Touch::create(1, {110, 150});
    // Both touches are at the same point, so a refused release can only be due to which touch it
    // is.
    engine::Touch* other = engine::Touch::create(2, {110, 150});
    EXPECT_FALSE(counter->onPress(finger)) << "hidden";
    EXPECT_EQ(counter->getPressTouch(), nullptr);

    counter->setVisible(true);
    EXPECT_TRUE(counter->onPress(finger));
    // The wrong touch must also leave the stored press alone, or the release by the first finger
    // would fail on the next line.
    EXPECT_FALSE(counter->onRelease(other));
    EXPECT_TRUE(counter->onRelease(finger));
    EXPECT_EQ(counter->getPressTouch(), nullptr);

    EXPECT_TRUE(counter->onPress(finger));
    // The press is still held at this point, so hiding the dialog below has something to clear.
    counter->onPressOutside();
    EXPECT_TRUE(counter->isVisible()) << "the rebirth dialog stays";
    counter->setVisible(false);
    EXPECT_EQ(counter->getPressTouch(), nullptr) << "a hidden dialog holds no press";

    counter->showExit();
    // A press outside closes the dialog in exit mode but left it open in rebirth mode above.
    counter->onPressOutside();
    EXPECT_FALSE(counter->isVisible()) << "the exit prompt closes";
}

}  // namespace

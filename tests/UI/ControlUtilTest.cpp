/*
 * Checks the ControlUtil helpers that turn raw game numbers into what the interface shows: level
 * progress, dan names and weight units, and also the player name check and the touch hit test.
 * Most cases are tables of inputs and expected outputs, placed on both sides of the limits where
 * the answer changes. The level cases read the level table of the shared GameConfig, so each of
 * them loads its own CSV through loadLevels before it calls getLevel. The touch cases need real
 * nodes in a scene and therefore run on EngineFixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "UI/ControlUtil.h"
#include "engine/Node.h"
#include "engine/Touch.h"
#include "support/EngineFixture.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// Replaces the level table held by the GameConfig singleton. The temporary resource root is a
// local object, so init has to read the file before this function returns.
void loadLevels(const std::string& csv) {
    TemporaryResourceRoot resources("controlutil");
    resources.write("configuration/LevelInfo.csv", csv);
    GameConfig::instance().levelInfo.init();
}

struct LevelResult {
    unsigned level;
    double into;
    double span;
};

LevelResult levelOf(double exp) {
    // The starting values match no expected result, so an output that getLevel leaves unwritten
    // makes the comparison fail.
    LevelResult result{999, -1, -1};
    ControlUtil::getLevel(exp, result.level, result.into, result.span);
    return result;
}

// Level n has the threshold n * 100, so the top threshold is 3000 and each level spans 100.
std::string thirtyLevels() {
    std::string csv = "level,exp\n";
    for (unsigned level = 1; level <= 30; ++level) {
        csv += std::to_string(level) + "," + std::to_string(level * 100) + "\n";
    }
    return csv;
}

TEST(ControlUtilLevel, ReportsTheFirstLevelWhoseThresholdIsAboveTheExperience) {
    loadLevels("level,exp\n1,100\n2,250\n3,400\n");
    struct Case {
        double exp;
        LevelResult expected;
    };
    // Experience equal to a threshold already belongs to the next level: 100 gives level 2 with 0
    // gained. The span is the distance between neighbouring thresholds, here 250 - 100 = 150, and
    // level 1 counts from 0.
    const Case cases[] = {
        {0, {1, 0, 100}},     {99.5, {1, 99.5, 100}}, {100, {2, 0, 150}},
        {249, {2, 149, 150}}, {250, {3, 0, 150}},
    };
    for (const Case& c : cases) {
        const LevelResult got = levelOf(c.exp);
        EXPECT_EQ(got.level, c.expected.level) << "exp " << c.exp;
        EXPECT_DOUBLE_EQ(got.into, c.expected.into) << "exp " << c.exp;
        EXPECT_DOUBLE_EQ(got.span, c.expected.span) << "exp " << c.exp;
    }
}

TEST(ControlUtilLevel, AtOrBeyondTheTopThresholdShowsTheHighestLevelFull) {
    loadLevels(thirtyLevels());
    for (double exp : {3000.0, 3001.0, 1e12}) {
        const LevelResult got = levelOf(exp);
        EXPECT_EQ(got.level, 30u) << "exp " << exp;
        EXPECT_EQ(got.into, 100.0) << "exp " << exp;
        EXPECT_EQ(got.span, 100.0) << "exp " << exp;
    }
    // One point below the top threshold the normal rule still holds: 2999 - 2900 = 99 of 100.
    EXPECT_EQ(levelOf(2999).level, 30u);
    EXPECT_EQ(levelOf(2999).into, 99.0);

    // The highest level comes from the loaded table and is not fixed at 30. The progress stops at
    // the last span, 300 - 100 = 200, although 5000 is far beyond it.
    loadLevels("level,exp\n1,100\n2,300\n");
    const LevelResult shortTable = levelOf(5000);
    EXPECT_EQ(shortTable.level, 2u);
    EXPECT_EQ(shortTable.into, 200.0);
    EXPECT_EQ(shortTable.span, 200.0);
}

TEST(ControlUtilLevel, WithoutALevelTableTheResultIsLevelOneAndEmpty) {
    loadLevels("");
    const LevelResult got = levelOf(50);
    EXPECT_EQ(got.level, 1u);
    EXPECT_EQ(got.into, 0.0);
    // The span is 1 and not 0, so a fraction computed as into / span comes out as 0 and not as
    // NaN.
    EXPECT_EQ(got.span, 1.0);
}

TEST(ControlUtilDan, RankFirstThenTheRatingFraction) {
    struct Case {
        float high;
        float low;
        float rating;
        unsigned rank;
        const char* dan;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Ranks 1 to 10 and 11 to 50 decide the name even with a rating of 0; ranks 0 and 51 fall
    // through to the rating. With high equal to low there is no range to divide by, and a rating
    // above it gives master while one at or below it gives bronze. Ratings outside the range take
    // the nearest end, and NaN takes the lowest name.
    const Case cases[] = {
        {1000, 0, 0, 1, "legendary"},  {1000, 0, 0, 10, "legendary"}, {1000, 0, 0, 11, "king"},
        {1000, 0, 0, 50, "king"},      {1000, 0, 1000, 51, "master"}, {1000, 0, 950, 0, "master"},
        {1000, 0, 900, 0, "diamonds"},  // 0.1f widens to just above 0.1
        {1000, 0, 700, 0, "platinum"}, {1000, 0, 500, 0, "gold"},     {1000, 0, 300, 0, "silver"},
        {1000, 0, 100, 0, "bronze"},   {1000, 0, 2000, 0, "master"},  {1000, 0, -5, 0, "bronze"},
        {500, 500, 600, 0, "master"},  {500, 500, 500, 0, "bronze"},  {500, 500, 400, 0, "bronze"},
        {1000, 0, nan, 0, "bronze"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControlUtil::getDan(c.high, c.low, c.rating, c.rank), c.dan)
            << c.high << " " << c.low << " " << c.rating << " rank " << c.rank;
    }
}

TEST(ControlUtilWeight, PicksTheUnitAtEachStepOfAThousand) {
    struct Case {
        double size;
        const char* unitKey;
        unsigned long value;
    };
    // The expected values fit size cubed over ten in milligrams, with the fraction cut off. A unit
    // is kept up to and including 100000 and the next one starts above that: size 100 gives
    // 1000000 / 10 = 100000 mg, while 101 gives 103030 mg, shown as 103 g. NaN and negative sizes
    // count as 0, and results too large for the type stop at its maximum.
    const Case cases[] = {
        {0, "milli_gram", 0},
        {100, "milli_gram", 100000},
        {101, "gram", 103},
        {1000, "gram", 100000},
        {1001, "kilogram", 100},
        {10000, "kilogram", 100000},
        {20000, "ton", 800},
        {100000, "ton", 100000},
        {200000, "kilo_ton", 800},
        {std::nan(""), "milli_gram", 0},
        {-50, "milli_gram", 0},
        {1e300, "kilo_ton", std::numeric_limits<unsigned long>::max()},
        {std::numeric_limits<double>::infinity(), "kilo_ton",
         std::numeric_limits<unsigned long>::max()},
    };
    for (const Case& c : cases) {
        std::string unit;
        // No case expects 12345, so a value that was never written is noticed.
        unsigned long value = 12345;
        ControlUtil::getUnitFormat(c.size, unit, value);
        EXPECT_EQ(unit, LocaleManager::instance().getText(c.unitKey)) << "size " << c.size;
        EXPECT_EQ(value, c.value) << "size " << c.size;
    }
}

TEST(ControlUtilWeight, TextFormPadsToNineColumns) {
    std::string unit;
    std::string text;
    ControlUtil::getUnitFormat(5, unit, text, true);  // 12.5 mg
    // The fraction is cut off, not rounded, and seven blanks plus two digits make the nine
    // columns.
    EXPECT_EQ(text, "       12");
    ControlUtil::getUnitFormat(5, unit, text, false);
    EXPECT_EQ(text, "12");
    ControlUtil::getUnitFormat(1e300, unit, text, false);
    EXPECT_EQ(text, std::to_string(std::numeric_limits<unsigned long>::max()));
}

TEST(ControlUtilName, NeedsSomethingBesidesBlanks) {
    EXPECT_FALSE(ControlUtil::checkPlayerName("   "));
    EXPECT_FALSE(ControlUtil::checkPlayerName(""));
    // Tabs and line breaks count as blanks too, while blanks around a visible character do no
    // harm.
    EXPECT_FALSE(ControlUtil::checkPlayerName("\t\r\n"));
    EXPECT_TRUE(ControlUtil::checkPlayerName(" a "));
}

class ControlUtilTouch : public EngineFixture {};

TEST_F(ControlUtilTouch, HitsTheContentBoxBordersIncludedInTheNodesOwnSpace) {
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    engine::Node* node = engine::Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    node->setContentSize(engine::Size(40, 20));
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The node stays at its parent's origin, so its centre is at (100, 50), and the parent's scale
    // turns 40 x 20 into 80 x 40. A hit test that ignored the scale would already fail at (140,
    // 70).
    parent->addChild(node);  // spans x 60..140, y 30..70 in the world
    engine::Touch* touch = engine::Touch::create(1, engine::Vec2(0, 0));
    struct Case {
        engine::Vec2 start;
        engine::Vec2 current;
        int useStart;
        bool inside;
    };
    // A useStart of 1 tests where the touch began and 0 where it is now; the two cases with the
    // same locations give opposite answers.
    const Case cases[] = {
        {{0, 0}, {100, 50}, 0, true},  {{0, 0}, {140, 70}, 0, true},
        {{0, 0}, {60, 30}, 0, true},   {{0, 0}, {140.5f, 50}, 0, false},
        {{100, 50}, {0, 0}, 1, true},  {{100, 50}, {0, 0}, 0, false},
        {{0, 0}, {100, 29}, 0, false},
    };
    for (const Case& c : cases) {
        touch->setLocations(c.start, c.start, c.current);
        EXPECT_EQ(ControlUtil::isTouchInside(node, touch, c.useStart), c.inside)
            << c.current.x << "," << c.current.y << " start " << c.useStart;
    }
    // A missing node or touch counts as outside.
    EXPECT_FALSE(ControlUtil::isTouchInside(nullptr, touch, 0));
    EXPECT_FALSE(ControlUtil::isTouchInside(node, nullptr, 0));
}

}  // namespace

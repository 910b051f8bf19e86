/*
 * Pins down the label's layout arithmetic: the content size and line breaks that follow from text,
 * font size, dimensions and outline. The tests create labels, read back size and lines, and drain
 * the release pool at the end. Two also change labels through setters, one of them counting
 * allocations around calls that leave the layout as it is.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/ReleasePool.h"
#include "support/AllocationCounter.h"

namespace {

// A width of zero in dimensions leaves the lines unwrapped, and a height of zero lets the height
// follow the line count.
struct MetricsCase {
    const char* name;
    std::string text;
    float fontSize;
    engine::Size dimensions;
    engine::Size expected;
    std::vector<std::string> lines;
};

TEST(Label, LaysOutTextWithTheDocumentedMetrics) {
    const std::string longText(50, 'x');
    // An ASCII character is half the font size wide, a wide one the full size, and a line is 1.25
    // times the font size high: at 20, abc gives 3 x 10 by 25. At 40, a width of 700 holds 35
    // characters, so 50 make two lines.
    const MetricsCase cases[] = {
        {"one line", "abc", 20, {}, {30, 25}, {"abc"}},
        {"empty", "", 20, {}, {0, 0}, {}},
        {"line feed", "a\nbcd", 10, {}, {15, 25}, {"a", "bcd"}},
        {"wide characters",
         "\xe4\xb8\xad\xe6\x96\x87",
         20,
         {},
         {40, 25},
         {"\xe4\xb8\xad\xe6\x96\x87"}},
        {"wraps at spaces", "aaaa bbbb cc", 10, {45, 0}, {45, 25}, {"aaaa bbbb", "cc"}},
        {"breaks a long word", "abcdefgh", 10, {20, 0}, {20, 25}, {"abcd", "efgh"}},
        {"fixed dimensions", "ab", 10, {100, 50}, {100, 50}, {"ab"}},
        {"toast wider than 700",
         longText,
         40,
         {700, 0},
         {700, 100},
         {std::string(35, 'x'), std::string(15, 'x')}},
    };
    for (const MetricsCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Label* label =
            engine::Label::createWithSystemFont(c.text, "Arial", c.fontSize, c.dimensions);
        EXPECT_EQ(label->getContentSize(), c.expected);
        EXPECT_EQ(label->getLines(), c.lines);
    }
    engine::ReleasePool::getInstance().drain();
}

TEST(Label, OutlineGrowsTheFreeSizeAndSettersLayOutAgain) {
    engine::Label* label = engine::Label::createWithTTF("ab", "fonts/font_default_0001.ttf", 10);
    EXPECT_TRUE(label->isTrueType());
    label->enableOutline(engine::Color4B::BLACK, 2);
    // Two characters of 5 plus 2 on both sides make 14; one line of 12.5 plus 4 makes 16.5.
    EXPECT_EQ(label->getContentSize(), engine::Size(14, 16.5f));
    label->setString("abcd");
    EXPECT_EQ(label->getContentSize(), engine::Size(24, 16.5f));
    label->setDimensions(10, 0);
    EXPECT_EQ(label->getStringNumLines(), 2u);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    engine::ReleasePool::getInstance().drain();
}

TEST(Label, UnchangedTextOrOutlineWidthCostsNoAllocationAndKeepsTheLayout) {
    const engine::Color4B red(255, 0, 0, 255);
    for (const std::string text : {"Ann", "Twenty characters \xe4\xb8\xad"}) {
        SCOPED_TRACE(text);
        engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", 32);
        label->enableOutline(engine::Color4B::BLACK, 2);
        const engine::Size laidOut = label->getContentSize();
        const std::vector<std::string> lines = label->getLines();

        // Counting starts after the lines were copied, since that copy may allocate itself.
        const AllocationCount count;
        label->setString(text);
        label->enableOutline(engine::Color4B::BLACK, 2);
        label->enableOutline(red, 2);
        EXPECT_EQ(count.made(), 0u);
        EXPECT_EQ(label->getContentSize(), laidOut);
        EXPECT_EQ(label->getLines(), lines);
        EXPECT_EQ(label->getOutlineColor(), red);

        label->enableOutline(red, 3);
        EXPECT_EQ(label->getContentSize(), engine::Size(laidOut.width + 2, laidOut.height + 2));
        label->setString(text + "!");
        // The wider outline added 1 on both sides, and the new character adds half of 32.
        EXPECT_EQ(label->getContentSize().width, laidOut.width + 2 + 16);
    }
    engine::ReleasePool::getInstance().drain();
}

}  // namespace

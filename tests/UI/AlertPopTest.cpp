// The message box: refused messages, the one-frame delay and its key, replacement, the layout of
// the box and its wrapping.
#include <gtest/gtest.h>

#include <string>

#include "UI/AlertPop.h"
#include "UI/OverlayFixture.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/LogCapture.h"

namespace {

// The first test expects this text for refused messages and its absence for shown ones, so it must
// match the logged line exactly.
constexpr const char* kRefused = "AlertPop::show : illegal content or countdown time";

class AlertPopTest : public OverlayFixture {
protected:
    static AlertPop& pop() { return AlertPop::instance(); }
    // The label of the one box on screen, or null.
    static engine::Label* shownLabel() {
        // Two boxes at once count as none, so an old box left beside a new one makes the text
        // checks fail.
        if (overlayNodes().size() != 1) {
            return nullptr;
        }
        for (engine::Node* child : overlayNodes().front()->getChildren()) {
            // Searches by type and not by position, so it also finds the label when there is no
            // backdrop before it.
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                return label;
            }
        }
        return nullptr;
    }
    // Gives an empty string when there is no single box, so a comparison fails cleanly instead of
    // reading through null.
    static std::string shownText() {
        const engine::Label* label = shownLabel();
        return label ? label->getString() : "";
    }
};

TEST_F(AlertPopTest, AnEmptyTextOrLessThanAHundredthOfASecondIsRefused) {
    struct Case {
        const char* text;
        float seconds;
        bool shown;
    };
    const Case cases[] = {
        {"", 2.0f, false},      {"Saved", 0.005f, false}, {"Saved", -1.0f, false},
        {"Saved", 0.01f, true}, {"Saved", 2.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" for " + std::to_string(c.seconds) + " s");
        // Removes the box of the case before, so the node count below tells about this case alone.
        pop().clear();
        LogCapture log;
        pop().show(c.text, c.seconds);
        // A step of zero seconds is still a frame: it builds the box without using up any of its
        // display time.
        step(0.0f);
        EXPECT_EQ(log.contains(kRefused), !c.shown);
        EXPECT_EQ(overlayNodes().size(), c.shown ? 1u : 0u);
    }
}

TEST_F(AlertPopTest, TheBoxIsBuiltOnTheNextFrameAndOnlyTheFirstMessageOfAFrameShows) {
    pop().show("First", 2.0f);
    // The second message of the same frame is dropped, not queued. The second step below would
    // bring it up if it were waiting.
    pop().show("Second", 2.0f);
    EXPECT_TRUE(overlayNodes().empty());
    step(0.016f);
    EXPECT_EQ(shownText(), "First");
    step(0.016f);
    EXPECT_EQ(shownText(), "First");
}

TEST_F(AlertPopTest, ANewMessageReplacesTheBoxAtOnceAndOutlivesTheOldOnesTime) {
    pop().show("Old", 1.0f);
    step(0.0f);
    step(0.5f);
    // The old box has run 0.5 of its 1 second here. The steps of 0.6 and 1.0 bring the new one to
    // 1.6 of its 2 seconds, still shown; the last 0.5 makes 2.1 and ends it.
    pop().show("New", 2.0f);
    step(0.0f);
    EXPECT_EQ(shownText(), "New");
    // When the old box's second would have ended.
    step(0.6f);
    EXPECT_EQ(shownText(), "New");
    step(1.0f);
    EXPECT_EQ(shownText(), "New");
    step(0.5f);
    EXPECT_TRUE(overlayNodes().empty());
    // Nothing is left to clear, so a later message shows as usual.
    pop().show("Later", 1.0f);
    step(0.0f);
    EXPECT_EQ(shownText(), "Later");
}

TEST_F(AlertPopTest, TheBoxIsABlackLabelOnANineSliceBackdropAtEightTenthsOfTheHeight) {
    pop().show("Saved", 2.0f);
    step(0.0f);
    ASSERT_EQ(overlayNodes().size(), 1u);
    engine::Node* box = overlayNodes().front();
    // Half of a width of 852, and 0.8 x 640 = 512 for the height.
    EXPECT_EQ(box->getPosition(), engine::Vec2(426, 512));
    ASSERT_EQ(box->getChildrenCount(), 2u);
    auto* backdrop = dynamic_cast<engine::Scale9Sprite*>(box->getChildren()[0]);
    auto* label = dynamic_cast<engine::Label*>(box->getChildren()[1]);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(label, nullptr);

    EXPECT_EQ(label->getFontSize(), 40.0f);
    EXPECT_EQ(label->getTextColor(), engine::Color4B::BLACK);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getDimensions(), engine::Size::ZERO);
    // Five letters of 20 make 100, and one line is 50 high.
    EXPECT_EQ(label->getContentSize(), engine::Size(100, 50));

    EXPECT_EQ(backdrop->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("alertBg.png"));
    // The shipped frame is 80 x 80.
    EXPECT_EQ(backdrop->getCapInsets(), engine::Rect(20, 20, 40, 40));
    // The backdrop is 30 larger than the text each way: 100 + 30 by 50 + 30.
    EXPECT_EQ(backdrop->getPreferredSize(), engine::Size(130, 80));
    EXPECT_EQ(backdrop->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(AlertPopTest, AMessageWiderThan700WrapsAndTheBackdropGrowsWithIt) {
    // 40 words of 20 wide with spaces of 20: 1580 wide on one line.
    std::string text;
    for (int word = 0; word < 40; ++word) {
        text += word ? " a" : "a";
    }
    pop().show(text, 2.0f);
    step(0.0f);
    engine::Label* label = shownLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getDimensions(), engine::Size(700, 0));
    // A line of 700 holds 35 characters of 20, which is 18 words and 17 spaces. The 40 words
    // therefore split into 18, 18 and 4, and three lines of 50 make the height of 150.
    EXPECT_EQ(label->getStringNumLines(), 3u);
    EXPECT_EQ(label->getContentSize(), engine::Size(700, 150));
    const auto* backdrop =
        dynamic_cast<engine::Scale9Sprite*>(overlayNodes().front()->getChildren()[0]);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getPreferredSize(), engine::Size(730, 180));

    // 35 letters of 20 are exactly 700 wide, which still fits: the label gets no fixed dimensions
    // and stays on one line.
    pop().show(std::string(35, 'a'), 2.0f);
    step(0.0f);
    EXPECT_EQ(shownLabel()->getDimensions(), engine::Size::ZERO);
    EXPECT_EQ(shownLabel()->getContentSize(), engine::Size(700, 50));
}

TEST_F(AlertPopTest, WithoutTheBackdropFrameTheMessageShowsAloneWithALogLine) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("alertBg.png");
    LogCapture log;
    pop().show("Saved", 1.0f);
    step(0.0f);
    EXPECT_EQ(shownText(), "Saved");
    EXPECT_EQ(overlayNodes().front()->getChildrenCount(), 1u);
    EXPECT_TRUE(log.contains("no sprite frame alertBg.png"));
    // The box must also end on time when it has no backdrop.
    step(1.0f);
    EXPECT_TRUE(overlayNodes().empty());
}

TEST_F(AlertPopTest, ClearingRemovesTheBoxAtOnce) {
    // Five seconds are far from over when clear() is called, and no frame runs after it, so only
    // clear() can have removed the box.
    pop().show("Saved", 5.0f);
    step(0.0f);
    pop().clear();
    EXPECT_TRUE(overlayNodes().empty());
}

}  // namespace

/*
 * Plays the part of the user and the keyboard for one edit box and checks its text, its labels and
 * what it tells its delegate. Taps enter through the GL view as real touches do, while typeText,
 * deleteBackward and pressReturn stand for the keyboard. The delegate turns each callback into a
 * string in one list, so a comparison checks both what was told and in which order. Text set by
 * code goes through setText, which changes the box without telling the delegate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/EditBoxDelegate.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "support/EngineFixture.h"

namespace {

using engine::EditBox;

// Each callback becomes one string. The return entry reads the text from the box at that moment,
// so it also shows that the text is already complete when the callback runs.
class RecordingDelegate : public engine::EditBoxDelegate {
public:
    void editBoxEditingBegan(EditBox*) override { calls.push_back("began"); }
    void editBoxEditingEnded(EditBox*) override { calls.push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        calls.push_back("changed " + text);
    }
    void editBoxReturn(EditBox* box) override { calls.push_back("return " + box->getText()); }
    std::vector<std::string> calls;
};

// A 300 x 46 box anchored at its lower-left corner at (100, 100).
class EditBoxTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        box = EditBox::create(engine::Size(300, 46), nullptr);
        // With the anchor at zero the box covers x from 100 to 400 and y from 100 to 146. The taps
        // at (150, 120) fall inside it and the one at (99, 120) falls just outside.
        box->setAnchorPoint(engine::Vec2::ZERO);
        box->setPosition(100, 100);
        box->setDelegate(&delegate);
        scene()->addChild(box);
    }

    // Begins and ends one touch at the same point, with no move between.
    void tap(engine::Vec2 at) {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        view->handleTouchesBegin({{1, at}});
        view->handleTouchesEnd({{1, at}});
    }

    EditBox* box = nullptr;
    RecordingDelegate delegate;
};

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    struct Case {
        int maxLength;
        std::vector<std::string> typed;
        std::string text;
    };
    // The limit applies to the whole text, not to each call: "日本" uses two of three places, so one
    // more character fits. "héll" is four characters in five bytes, and each four-byte UTF-8
    // sequence counts as one. A limit of 0 means no limit.
    const Case cases[] = {
        {4, {"héllo wörld"}, "héll"},
        {3, {"日本", "語テキスト"}, "日本語"},
        {8, {"Ann", "abcdefgh"}, "Annabcde"},
        {2,
         {"\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82"},
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x81"},
        {0, {"no limit at all here"}, "no limit at all here"},
    };
    for (const Case& typing : cases) {
        SCOPED_TRACE(typing.text);
        // The cases share one box, so the text of the previous case must go before typing starts.
        box->setText("");
        box->setMaxLength(typing.maxLength);
        for (const std::string& text : typing.typed) {
            box->typeText(text);
        }
        EXPECT_EQ(box->getText(), typing.text);
    }
}

TEST_F(EditBoxTest, TellsTheDelegateOfEditingTypingDeletingAndReturn) {
    box->setText("名前");
    tap({150, 120});
    EXPECT_TRUE(box->isEditing());
    // Deleting takes off a whole character: "名前" becomes "名", although the character removed is
    // three bytes long.
    box->deleteBackward();
    box->typeText("字x");
    box->pressReturn();
    EXPECT_FALSE(box->isEditing());
    // Typing two characters in one call gives one change. Return closes the editing first, so
    // "ended" comes before "return", and the setText at the start left no entry.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "changed 名", "changed 名字x",
                                                        "ended", "return 名字x"}));
}

TEST_F(EditBoxTest, KeyboardHooksBeginTheEditingThemselvesButNotOnADisabledBox) {
    // No tap came first, so the hook opens the editing itself and return closes it again. The text
    // is empty, which leaves "return " with nothing after the space.
    box->pressReturn();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "ended", "return "}));
    delegate.calls.clear();
    // A disabled box ignores the tap as well as the keyboard hooks, so no callback runs and the
    // text stays empty.
    box->setEnabled(false);
    tap({150, 120});
    box->typeText("x");
    box->pressReturn();
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, TapOutsideTheBoxAndTextSetByCodeTellNothing) {
    tap({99, 120});
    box->setText("set by code");
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(EditBoxTest, SingleLineInputDropsLineFeeds) {
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    // The carriage return is dropped along with the line feed, and the words on either side are
    // joined without a space.
    box->typeText("two\nlines\r");
    EXPECT_EQ(box->getText(), "twolines");
    box->setInputMode(EditBox::InputMode::ANY);
    // The mode acts on text as it is typed. Allowing line feeds now does not bring back those
    // dropped before.
    box->typeText("\nmore");
    EXPECT_EQ(box->getText(), "twolines\nmore");
}

TEST_F(EditBoxTest, ShowsThePlaceholderInItsColourWhileTheTextIsEmpty) {
    box->setPlaceHolder("your name");
    box->setPlaceholderFontColor(engine::Color3B::WHITE);
    box->setFontColor(engine::Color3B::BLACK);
    box->setFontSize(28);
    // Exactly one of the two labels shows at a time, and setText swaps them at once without a
    // frame step.
    EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());
    EXPECT_FALSE(box->getTextLabel()->isVisible());
    // The three-part colour reads back from the label as a four-part one with full opacity.
    EXPECT_EQ(box->getPlaceholderLabel()->getTextColor(), engine::Color4B::WHITE);
    box->setText("Ann");
    EXPECT_FALSE(box->getPlaceholderLabel()->isVisible());
    EXPECT_EQ(box->getTextLabel()->getString(), "Ann");
    EXPECT_EQ(box->getTextLabel()->getTextColor(), engine::Color4B::BLACK);
    EXPECT_EQ(box->getTextLabel()->getFontSize(), 28.0f);
    // The text starts at the inset from the left edge and sits at half the height of the box, 46 /
    // 2 = 23.
    EXPECT_EQ(box->getTextLabel()->getPosition(), engine::Vec2(EditBox::kTextInset, 23));
}

}  // namespace

// The portrait choice: the strip of six portraits, selection when a touch begins, the account's
// portrait, and "changeHead" whenever the page leaves the stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/LocaleManager.h"
#include "UI/UserHeadView.h"
#include "engine/SpriteFrameCache.h"
#include "support/DialogFixture.h"
#include "support/PostCounter.h"
#include "support/TouchWitness.h"
#include "support/WitnessedScreen.h"

namespace {

using Dialog = WitnessedScreen<UserHeadView>;
using Page = WitnessedScreen<HeadView>;

// The list of the layout: 820 x 180 at (16, 210) in the window, so portrait n (square
// (n - 1) x 180 to n x 180 of the strip) is centred at x = 16 + 180 n - 90 while unscrolled.
constexpr float kListLeft = 16;
constexpr float kListBottom = 210;
constexpr float kSquare = 180;

// Portraits are numbered from 1, as getSelectedHead() numbers them, with 0 for none. Portrait 3 is
// centred at 16 + 540 - 90 = 466. `scrolled` is the content offset, negative once the strip has
// moved left: portrait 6 at offset -260 is at 16 + 1080 - 90 - 260 = 746.
engine::Vec2 portraitAt(unsigned n, float scrolled = 0) {
    return engine::Vec2(kListLeft + kSquare * static_cast<float>(n) - kSquare / 2 + scrolled,
                        kListBottom + kSquare / 2);
}

// The strip's squares in order: each a background holding its selection frame, then its
// portrait.
std::vector<engine::Node*> squares(const HeadView* page) {
    return page->getScrollView()->getContainer()->getChildren();
}

// Returns the number of every square whose frame is visible, counted from 1. The list form lets a
// test see two marks at once, or none, where the page's own selection is a single number.
std::vector<unsigned> shownFrames(const HeadView* page) {
    std::vector<unsigned> shown;
    const std::vector<engine::Node*> all = squares(page);
    for (unsigned i = 0; i < all.size(); ++i) {
        if (all[i]->getChildren().at(0)->isVisible()) {
            shown.push_back(i + 1);
        }
    }
    return shown;
}

class UserHeadViewTest : public DialogFixture {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests use `dialog` and
    // `page` without checking them for null.
    void SetUp() override {
        DialogFixture::SetUp();
        dialog = Dialog::create();
        ASSERT_NE(dialog, nullptr);
        stage()->addChild(dialog);
        const std::vector<engine::Node*>& pages = dialog->member("m_showNode")->getChildren();
        ASSERT_EQ(pages.size(), 1u);
        page = dynamic_cast<HeadView*>(pages[0]);
        ASSERT_NE(page, nullptr);
    }

    // Reads the local account. What was sent to the server is checked separately through saves().
    std::string face() const { return accounts().getAccountInfo().info.main.face; }

    Dialog* dialog = nullptr;
    HeadView* page = nullptr;
};

TEST_F(UserHeadViewTest, OpensOnSixPortraitsOfTheListsHeightWithNoneMarked) {
    // The account already has portrait 3, yet no square is marked: the mark shows a choice made on
    // this page, not the current portrait.
    ASSERT_EQ(face(), "skin_default_0003.png");
    EXPECT_EQ(page->getSelectedHead(), 0u);
    EXPECT_TRUE(shownFrames(page).empty());
    auto* tab = dialog->member<engine::ControlButton>("m_headBtn");
    EXPECT_EQ(tab->getTitleForState(engine::Control::State::NORMAL), lang("head_portrait"));
    EXPECT_FALSE(tab->isEnabled());

    const std::vector<engine::Node*> all = squares(page);
    ASSERT_EQ(all.size(), 6u);
    // The strip is 1080 wide in a list of 820, so it can scroll by 260.
    EXPECT_EQ(page->getScrollView()->getContentSize(), engine::Size(6 * kSquare, kSquare));
    EXPECT_EQ(page->getScrollView()->getContentOffset(), engine::Vec2(0, 0));
    for (unsigned n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        engine::Node* square = all[n - 1];
        EXPECT_EQ(square->getPosition(), engine::Vec2(kSquare * n - kSquare / 2, kSquare / 2));
        auto* portrait = dynamic_cast<engine::Sprite*>(square->getChildren().at(1));
        ASSERT_NE(portrait, nullptr);
        const std::string frame = "skin_default_000" + std::to_string(n) + ".png";
        EXPECT_TRUE(portrait->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)));
        // The drawn width is 0.7 x 180 = 126, whatever the size of the source image.
        EXPECT_FLOAT_EQ(portrait->getContentSize().width * portrait->getScale(), 0.7f * kSquare);
    }
}

TEST_F(UserHeadViewTest, TheLastPortraitTappedIsTheOnlyOneMarkedAndBecomesTheAccountsAtOnce) {
    // Portrait 3 is the one the account has already. Choosing it is still stored, which is why two
    // saves are expected after the second tap.
    tap(portraitAt(3));
    EXPECT_EQ(shownFrames(page), std::vector<unsigned>{3});
    EXPECT_EQ(face(), "skin_default_0003.png");
    tap(portraitAt(5));
    EXPECT_EQ(shownFrames(page), std::vector<unsigned>{5});
    EXPECT_EQ(page->getSelectedHead(), 5u);
    EXPECT_EQ(face(), "skin_default_0005.png");
    ASSERT_EQ(saves().size(), 2u);
    EXPECT_EQ(saves().back().face, "skin_default_0005.png");
}

TEST_F(UserHeadViewTest, LoggedOutTheMarkMovesAndNothingIsStored) {
    // The mark belongs to the page and still follows the tap, but without a login neither the
    // local account nor the server gets the new portrait.
    hub()._gameStatus.onServerDisconnected();
    tap(portraitAt(5));
    EXPECT_EQ(shownFrames(page), std::vector<unsigned>{5});
    EXPECT_EQ(face(), "skin_default_0003.png");
    EXPECT_TRUE(saves().empty());
}

TEST_F(UserHeadViewTest, ADragThatStartsOnAPortraitSelectsItAndScrollsTheStrip) {
    const engine::Vec2 start = portraitAt(2);
    // The finger goes down at (286, 300) and moves 120 to the left. The selection is made as the
    // touch begins, so the scrolling that follows does not cancel it.
    drag({start, start + engine::Vec2(-60, 0), start + engine::Vec2(-120, 0)});
    EXPECT_EQ(page->getSelectedHead(), 2u);
    EXPECT_LT(page->getScrollView()->getContentOffset().x, 0);
}

TEST_F(UserHeadViewTest, ClosingPostsChangeHeadOnceWhetherOrNotAPortraitWasChosen) {
    const PostCounter changeHead("changeHead");
    // No portrait is tapped before closing, so the one post comes from the page leaving the stage
    // and not from a choice.
    tap(worldCentre(dialog->named("close")));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(changeHead.posts, 1);
}

TEST_F(UserHeadViewTest, TheDialogTakesEveryTouchFromTheScreensBelow) {
    // The dialog was put on the stage in SetUp(), so a witness added now would lie above it.
    // Taking the dialog off and adding it again after the witness puts it on top.
    dialog->removeFromParent();
    int heard = 0;
    addTouchWitness(stage(), [&heard] { ++heard; });
    stage()->addChild(dialog);
    // One point lies above the list, whose top edge is at 390, and one on a portrait, so both
    // empty ground and content are tried.
    tap(engine::Vec2(426, 500));
    tap(portraitAt(1));
    EXPECT_EQ(heard, 0);
}

// The page alone, with a witness below it that hears what the page leaves unclaimed.
class HeadViewTouchTest : public DialogFixture {};

TEST_F(HeadViewTouchTest, OnlyATouchThatBeginsOnAPortraitIsClaimed) {
    int heard = 0;
    addTouchWitness(stage(), [&heard] { ++heard; });
    Page* page = Page::create();
    ASSERT_NE(page, nullptr);
    stage()->addChild(page);
    // 820 - 1080 = -260, the offset at which the right edge of the strip meets that of the list.
    const float scrolledToEnd = 820 - 6 * kSquare;
    struct Case {
        const char* where;
        engine::Vec2 at;
        float offset;
        unsigned selected;
    };
    // Portrait 5 spans 736 to 916 in the window and the list ends at 836, so x = 830 hits its
    // visible part. The upper edges of a square do not belong to it: y = 390 is 210 + 180, and x =
    // 836 at offset -260 is 836 - 16 + 260 = 1080 on the strip, just past square 6.
    const Case cases[] = {
        {"on portrait 1", portraitAt(1), 0, 1},
        {"on portrait 5, cut by the list's edge", engine::Vec2(830, 300), 0, 5},
        {"above the list", engine::Vec2(200, 420), 0, 0},
        {"left of the list", engine::Vec2(10, 300), 0, 0},
        {"on the list's top border, above every square", engine::Vec2(200, 390), 0, 0},
        {"on portrait 6, scrolled into view", portraitAt(6, scrolledToEnd), scrolledToEnd, 6},
        {"on the list's right border past the last square", engine::Vec2(836, 300), scrolledToEnd,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Each case sets its own offset, so none depends on where the tap before left the strip.
        page->getScrollView()->setContentOffset(engine::Vec2(c.offset, 0));
        const unsigned before = page->getSelectedHead();
        const int heardBefore = heard;
        tap(c.at);
        const bool claimed = c.selected != 0;
        // A touch that misses every square must keep the earlier selection rather than reset it to
        // 0.
        EXPECT_EQ(page->getSelectedHead(), claimed ? c.selected : before);
        EXPECT_EQ(heard - heardBefore, claimed ? 0 : 1);
    }
}

}  // namespace

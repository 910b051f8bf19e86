// The settings dialog: its two tabs, the account page's fill and store link, the modal touch
// rule and the hall panel's notifications through the game tab.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "Data/LocaleManager.h"
#include "UI/AccountSettingView.h"
#include "UI/MusicLayer.h"
#include "UI/SettingView.h"
#include "engine/ControlButton.h"
#include "engine/SpriteFrameCache.h"
#include "support/DialogFixture.h"
#include "support/LogCapture.h"
#include "support/PostCounter.h"
#include "support/WitnessedScreen.h"

namespace {

using Dialog = WitnessedScreen<SettingView>;
using AccountPage = WitnessedScreen<AccountSettingView>;

std::string title(const AccountPage* page, const char* button) {
    return page->member<engine::ControlButton>(button)->getTitleForState(
        engine::Control::State::NORMAL);
}

// An account page whose store link is still being opened by an earlier press.
class StoreLinkInUse : public AccountSettingView {
public:
    static StoreLinkInUse* create() {
        auto* page = new (std::nothrow) StoreLinkInUse();
        // The nothrow form of new may give null, and the && keeps init() from being called on it.
        // finishCreate receives the pointer together with the outcome.
        return engine::finishCreate(page, page && page->init());
    }
    // Sets the flag by hand and calls the handler directly, because after an ordinary tap the flag
    // is already false again and the busy state couldn't be seen from outside.
    void pressDuringTheStoreCall() {
        _openingStore = true;
        onLikeClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    }
};

class SettingViewTest : public DialogFixture {
protected:
    Dialog* openDialog() {
        Dialog* dialog = Dialog::create();
        stage()->addChild(dialog);
        return dialog;
    }

    // The node holds one page at a time, so a tab press has to replace the old page and not add a
    // second one.
    static engine::Node* shownPage(const Dialog* dialog) {
        return onlyChild(dialog->member("m_showNode"));
    }

    // The button of the open tab is disabled, so this also tells which tab is showing.
    static bool enabled(const Dialog* dialog, const char* button) {
        return dialog->member<engine::ControlButton>(button)->isEnabled();
    }
};

TEST_F(SettingViewTest, OpensOnTheAccountTabAndEachTabPressShowsAFreshPage) {
    Dialog* dialog = openDialog();
    EXPECT_EQ(dialog->member<engine::ControlButton>("m_accountBtn")
                  ->getTitleForState(engine::Control::State::NORMAL),
              lang("account_setting"));
    EXPECT_EQ(dialog->member<engine::ControlButton>("m_gameBtn")
                  ->getTitleForState(engine::Control::State::NORMAL),
              lang("game_setting"));
    EXPECT_NE(dynamic_cast<AccountSettingView*>(shownPage(dialog)), nullptr);
    EXPECT_FALSE(enabled(dialog, "m_accountBtn"));
    EXPECT_TRUE(enabled(dialog, "m_gameBtn"));

    tap(dialog->centreOf("m_gameBtn"));
    EXPECT_NE(dynamic_cast<MusicLayer*>(shownPage(dialog)), nullptr);
    EXPECT_TRUE(enabled(dialog, "m_accountBtn"));
    EXPECT_FALSE(enabled(dialog, "m_gameBtn"));

    // The name changes while the game tab is open. Seeing it after the return proves that the
    // account page was built anew and not kept from before.
    accounts().setPlayerName("Pebble");
    tap(dialog->centreOf("m_accountBtn"));
    engine::Node* page = shownPage(dialog);
    ASSERT_NE(dynamic_cast<AccountSettingView*>(page), nullptr);
    EXPECT_TRUE(holdsText(page, "Pebble"));
    EXPECT_FALSE(enabled(dialog, "m_accountBtn"));
}

TEST_F(SettingViewTest, TheAccountPageShowsPortraitNameButtonsAndHints) {
    const AccountPage* page = AccountPage::create();
    ASSERT_NE(page, nullptr);
    const auto* icon = page->member<engine::Sprite>("m_icon");
    EXPECT_TRUE(shows(icon, "skin_default_0003.png"));
    // The width on screen is the picture's own width times its scale. It must come to 110, so the
    // scale has to follow the size of the picture.
    EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScale(), 110);
    EXPECT_EQ(page->member<engine::Label>("m_userName")->getString(), "Marble");
    EXPECT_EQ(title(page, "m_likeBtn"), lang("like"));
    EXPECT_EQ(title(page, "m_shareBtn"), lang("share"));
    EXPECT_EQ(title(page, "m_logoutBtn"), lang("logout"));
    const char* const hints[] = {"m_tips", "m_tip1", "m_tip2", "m_tip3", "m_tip4"};
    // The member names and the text keys are shifted by one: m_tips shows setting_tip1, m_tip1
    // shows setting_tip2, and so on up to m_tip4 with setting_tip5.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(page->member<engine::Label>(hints[i])->getString(),
                  lang("setting_tip" + std::to_string(i + 1)));
    }
    EXPECT_FALSE(page->isOpeningStore());
}

TEST_F(SettingViewTest, AnAccountWithoutPortraitShowsTheDefaultOneAtTheSameWidth) {
    accounts().setAccountPortrait("");
    const AccountPage* page = AccountPage::create();
    const auto* icon = page->member<engine::Sprite>("m_icon");
    EXPECT_TRUE(shows(icon, "skin_default_0001.png"));
    EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScale(), 110);
}

TEST_F(SettingViewTest, TheStoreLinkOpensOncePerPressAndNotWhileAPressIsStillOpeningIt) {
    AccountPage* page = AccountPage::create();
    stage()->addChild(page);
    LogCapture log;
    tap(page->centreOf("m_likeBtn"));
    // The second tap works because the flag is cleared again once the first press has been
    // handled. Two taps therefore give two log lines.
    tap(page->centreOf("m_likeBtn"));
    EXPECT_EQ(log.count("facebookJumpToStore"), 2u);
    EXPECT_FALSE(page->isOpeningStore());

    StoreLinkInUse* busy = StoreLinkInUse::create();
    // Drops the two lines of the taps above, so the count below belongs to the busy page alone.
    log.clear();
    busy->pressDuringTheStoreCall();
    EXPECT_EQ(log.count("facebookJumpToStore"), 0u);
}

TEST_F(SettingViewTest, TheDialogTakesEveryTouchFromTheLobbyBelow) {
    addLobbyBelow();
    // A first tap without the dialog shows that the lobby's button and listener do react. Without
    // this, unchanged counts later would prove nothing.
    tapLobbyBelow();
    ASSERT_EQ(lobbyBelow().pressed, 1);
    ASSERT_EQ(lobbyBelow().heard, 1);

    openDialog();
    tapLobbyBelow();
    // Both counts stay at 1: the button isn't pressed, and the plain listener doesn't hear the
    // touch either.
    EXPECT_EQ(lobbyBelow().pressed, 1);
    EXPECT_EQ(lobbyBelow().heard, 1);
}

TEST_F(SettingViewTest, TheGameTabHidesTheHallPanelUntilItsPageLeaves) {
    // The counters live across both turns of the loop, so they are set back to zero at the start
    // of each.
    PostCounter disabled("disableTips");
    PostCounter enabled("enableTips");
    struct Case {
        const char* leaving;
        const char* button;
    };
    for (const Case& c : {Case{"by the account tab", "m_accountBtn"}, Case{"by closing", ""}}) {
        SCOPED_TRACE(c.leaving);
        disabled.posts = enabled.posts = 0;
        Dialog* dialog = openDialog();
        // The dialog opens on the account tab, so nothing is posted until the game tab is pressed.
        EXPECT_EQ(disabled.posts, 0);
        tap(dialog->centreOf("m_gameBtn"));
        EXPECT_EQ(disabled.posts, 1);
        EXPECT_EQ(enabled.posts, 0);
        // An empty button name leads to the close control, which is found by its node name and not
        // as a member of the dialog.
        tap(*c.button ? dialog->centreOf(c.button) : worldCentre(dialog->named("close")));
        EXPECT_EQ(disabled.posts, 1);
        // One enabling post answers the one disabling post, whether the page is replaced by the
        // other tab or goes away with the dialog. A missing one would leave the hall panel hidden.
        EXPECT_EQ(enabled.posts, 1);
        dialog->removeFromParent();
    }
}

}  // namespace

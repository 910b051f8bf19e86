// The account page's share through the bridge's test class: the reward once per UTC day, the
// button while a share is under way, and answers that come after the page has gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "Platform/BridgeProbe.h"
#include "Platform/FacebookManager.h"
#include "UI/AccountSettingView.h"
#include "UI/SettingView.h"
#include "engine/ControlButton.h"
#include "engine/UserDefault.h"
#include "support/DialogFixture.h"
#include "support/ManualClock.h"
#include "support/TrackedNode.h"
#include "support/WitnessedScreen.h"

namespace {

using Page = WitnessedScreen<AccountSettingView>;
using Dialog = WitnessedScreen<SettingView>;

// Times are in milliseconds, so one day is 24 * 3,600,000 = 86,400,000.
constexpr std::uint64_t kHourMs = 3'600'000;
constexpr std::uint64_t kDayMs = 24 * kHourMs;
// A day number counted from the epoch, which is the clock's milliseconds divided by kDayMs. The
// tests expect this same number in the stored share day.
constexpr std::uint64_t kToday = 20000;

// Searches the tree below the node depth first and compares the title of the normal state exactly.
// A matching button is returned before its own children are looked at, and nullptr means that no
// button below the node has the title. The node itself is not tested.
engine::ControlButton* buttonTitled(const engine::Node* node, const std::string& title) {
    for (engine::Node* child : node->getChildren()) {
        auto* button = dynamic_cast<engine::ControlButton*>(child);
        if (button && button->getTitleForState(engine::Control::State::NORMAL) == title) {
            return button;
        }
        if (engine::ControlButton* found = buttonTitled(child, title)) {
            return found;
        }
    }
    return nullptr;
}

class AccountSettingShareTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        probe.reset();
    }

    // A share left pending is answered while this test's pages and counters still exist.
    void TearDown() override {
        // A code other than 0 ends the share as a failure, so the clean-up does not pay a reward.
        // It runs before the base class takes the stage down.
        FacebookManager::instance()._nativeCallback(1, "test over");
        DialogFixture::TearDown();
    }

    // Sends the answer through the Java test class, so that code and text cross the bridge as a
    // real result would, instead of calling the manager directly.
    void answerShare(int code, const std::string& message) const {
        JavaString text(message);
        probe.bridge().call("answerShare", "(ILjava/lang/String;)V", static_cast<jint>(code),
                            text.get());
    }

    Page* openPage() {
        Page* page = Page::create();
        stage()->addChild(page);
        return page;
    }

    static void share(const Page* page) { tap(page->centreOf("m_shareBtn")); }
    // The button is disabled from the press until the answer, so its state tells whether this page
    // is still waiting.
    static bool shareEnabled(const Page* page) {
        return page->member<engine::ControlButton>("m_shareBtn")->isEnabled();
    }
    // The fixture's account starts with 100 coins, and each reward adds 10.
    static std::uint64_t coins() { return accounts().getAccountInfo().money.pay_point; }
    // What the message box shows once the frame after the answer has built it.
    static std::string messageAfterAFrame() {
        // A frame of zero length builds the box without using up any of the time it stays on
        // screen.
        step(0.0f);
        return toastText();
    }
    static std::string rewardText() {
        return LocaleManager::instance().getTextWithParam("share_success_tip", {"10"});
    }
    // The default of 0 stands for no stored day, which is how a test sees that nothing was
    // written.
    static int storedDay() {
        return engine::UserDefault::getInstance().getIntegerForKey(
            GameConfig::instance()._userReferenceKey.shareDays.c_str(), 0);
    }

    BridgeProbe probe;
    // Noon of day 20000, well away from both midnights, so a test that leaves the clock alone
    // stays inside one day.
    ManualClock clock{kToday * kDayMs + 12 * kHourMs};
};

TEST_F(AccountSettingShareTest, TheFirstShareEverRewardsTenCoinsAndStoresTheDay) {
    Page* page = openPage();
    share(page);
    // The button must be off before any answer arrives, and no coins are paid for the press alone.
    EXPECT_FALSE(shareEnabled(page));
    EXPECT_EQ(probe.callCount("facebookShare"), 1);
    EXPECT_EQ(probe.lastArgument("facebookShare", 0), AccountSettingView::kShareTitle);
    EXPECT_EQ(probe.lastArgument("facebookShare", 1), AccountSettingView::kShareTagline);
    EXPECT_EQ(probe.lastArgument("facebookShare", 2), "Rondivel");
    EXPECT_EQ(coins(), 100u);

    answerShare(0, "shared");
    EXPECT_TRUE(shareEnabled(page));
    EXPECT_EQ(coins(), 110u);
    EXPECT_EQ(storedDay(), static_cast<int>(kToday));
    EXPECT_EQ(messageAfterAFrame(), rewardText());
    ASSERT_EQ(saves().size(), 1u);
    // The commas make the search match 110 as a whole field, so a longer number such as 1100 would
    // not pass.
    EXPECT_NE(saves()[0].userdata.find(",110,"), std::string::npos) << saves()[0].userdata;
}

// The stored day is compared for being different, not for being later. The cases share one page
// and one account, so each starts from the coins and the day that the case before it left, and
// their order matters.
TEST_F(AccountSettingShareTest, OnlyTheFirstShareOfAUtcDayIsRewarded) {
    Page* page = openPage();
    const std::uint64_t midnight = kToday * kDayMs;
    struct Case {
        const char* when;
        std::uint64_t at;
        std::uint64_t coins;
        std::uint64_t day;
        bool rewarded;
    };
    // Starting at 100 coins, day 19999 pays to 110 and day 20000 pays to 120. The third share
    // falls on day 20000 again and pays nothing. The clock set back to 23:00 of day 19999 differs
    // from the stored 20000, so it pays to 130.
    const Case cases[] = {
        {"23:59:59 the day before", midnight - 1000, 110, kToday - 1, true},
        {"00:00:01", midnight + 1000, 120, kToday, true},
        {"23:59:59 the same day", midnight + kDayMs - 1000, 120, kToday, false},
        {"a clock set back a day", midnight - kHourMs, 130, kToday - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        clock.set(c.at);
        share(page);
        answerShare(0, "shared");
        EXPECT_EQ(coins(), c.coins);
        EXPECT_EQ(storedDay(), static_cast<int>(c.day));
        EXPECT_TRUE(shareEnabled(page));
        EXPECT_EQ(messageAfterAFrame(), c.rewarded ? rewardText() : lang("share_success_tip1"));
    }
    // One save for each of the three rewarded cases; the share without a reward writes nothing.
    EXPECT_EQ(saves().size(), 3u);
}

TEST_F(AccountSettingShareTest, AFailedShareShowsItsMessageForTwoSecondsAndChangesNothingElse) {
    Page* page = openPage();
    share(page);
    answerShare(4, "cancelled");
    EXPECT_TRUE(shareEnabled(page));
    EXPECT_EQ(coins(), 100u);
    EXPECT_EQ(storedDay(), 0);
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(messageAfterAFrame(), "cancelled");
    // The two steps add up to 2.1 seconds: at 1.9 the message still stands, and at 2.1 it has
    // passed its two seconds.
    step(1.9f);
    EXPECT_EQ(toastText(), "cancelled");
    step(0.2f);
    EXPECT_EQ(toastText(), "");
}

// Covers answers that arrive before the share call returns. The page has to disable its button
// before it asks for the share, or the answer's enabling would be overwritten and the button would
// stay off.
TEST_F(AccountSettingShareTest, AnAnswerGivenAtOnceIsHandledInsideThePress) {
    Page* first = openPage();
    share(first);
    // A second page above the first: its share is refused at once while the first waits.
    Page* second = openPage();
    share(second);
    EXPECT_TRUE(shareEnabled(second));
    EXPECT_FALSE(shareEnabled(first));
    EXPECT_EQ(coins(), 100u);
    EXPECT_EQ(messageAfterAFrame(), FacebookManager::kBusyMessage);
    // The refused second share must not have replaced the waiting one, so this answer still
    // belongs to the first page and pays its reward.
    answerShare(0, "shared");
    EXPECT_TRUE(shareEnabled(first));
    EXPECT_EQ(coins(), 110u);

    // Java answering inside the share call.
    clock.advance(kDayMs);
    // The answer is written as the code, a bar and the message, and the test bridge sends it from
    // inside facebookShare. The clock has moved on a day, so the reward is due again and the coins
    // go from 110 to 120.
    probe.setAnswer("facebookShare", "0|shared");
    share(second);
    EXPECT_TRUE(shareEnabled(second));
    EXPECT_EQ(coins(), 120u);
}

// The reward belongs to the account and not to the page, so the answer has to pay, store the day
// and show its message without touching the page that started the share.
TEST_F(AccountSettingShareTest, AnAnswerAfterTheDialogClosedStillRewardsWithoutTheFreedPage) {
    Dialog* dialog = Dialog::create();
    stage()->addChild(dialog);
    engine::Node* page = dialog->member("m_showNode")->getChildren().at(0);
    bool pageFreed = false;
    // The tracked child goes when its parent does and sets the flag, which proves that the page is
    // really gone before the answer is sent.
    page->addChild(TrackedNode::create(pageFreed));
    tap(worldCentre(buttonTitled(page, lang("share"))));
    ASSERT_EQ(probe.callCount("facebookShare"), 1);

    tap(worldCentre(dialog->named("close")));
    step(0.016f);
    ASSERT_TRUE(pageFreed);
    answerShare(0, "shared");
    EXPECT_EQ(coins(), 110u);
    EXPECT_EQ(storedDay(), static_cast<int>(kToday));
    EXPECT_EQ(messageAfterAFrame(), rewardText());
}

// Switching tabs replaces the page, so the pending share belongs to a page that is no longer
// shown. The new page's button starts enabled and the late answer must leave it so, while the
// coins are still paid.
TEST_F(AccountSettingShareTest, TheGameTabAndBackGiveAFreshPageWhoseShareButtonIsEnabled) {
    Dialog* dialog = Dialog::create();
    stage()->addChild(dialog);
    engine::Node* content = dialog->member("m_showNode");
    engine::ControlButton* firstButton = buttonTitled(content, lang("share"));
    tap(worldCentre(firstButton));
    ASSERT_FALSE(firstButton->isEnabled());

    tap(dialog->centreOf("m_gameBtn"));
    tap(dialog->centreOf("m_accountBtn"));
    step(0.016f);
    // The button is looked up again because the first pointer belongs to the replaced page and
    // must not be used after the switch.
    engine::ControlButton* button = buttonTitled(content, lang("share"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());

    answerShare(0, "shared");
    EXPECT_EQ(coins(), 110u);
    EXPECT_TRUE(button->isEnabled());
}

}  // namespace

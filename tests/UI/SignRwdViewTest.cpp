// The daily sign-in dialog over a week of claims: which days show as claimed, claimable or to
// come, the claim button, the reward toast and the "isSigned" notice.
#include <gtest/gtest.h>

#include <string>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "UI/SignRwdCell.h"
#include "UI/SignRwdView.h"
#include "engine/GLView.h"
#include "support/Finger.h"
#include "support/LobbyFixture.h"
#include "support/ManualClock.h"
#include "support/PostCounter.h"
#include "support/TemporaryResourceRoot.h"
#include "support/TouchWitness.h"

namespace {

using engine::Control;

// Milliseconds, held by the fixture's clock so that the current day cannot change in the middle of
// a case.
constexpr std::uint64_t kNoon = 1'700'000'000'000;

// One letter per day: C claimed, T claimable today, - to come.
char stateOf(const SignRwdCell& cell) {
    // A claimed day and a day to come both show m_receivedBg, and m_receivedTip is what tells them
    // apart. The two receive nodes must be hidden as well, so a cell switched halfway does not
    // pass for claimed.
    if (cell.m_receivedTip->isVisible() && cell.m_receivedBg->isVisible() &&
        !cell.m_receiveSprite->isVisible() && !cell.m_receiveBg->isVisible()) {
        return 'C';
    }
    if (cell.m_receiveBg->isVisible() && cell.m_canReceive->isVisible() &&
        !cell.m_receivedBg->isVisible()) {
        return 'T';
    }
    if (cell.m_receivedBg->isVisible() && !cell.m_receivedTip->isVisible() &&
        !cell.m_canReceive->isVisible()) {
        return '-';
    }
    // A mixture of visible nodes that fits none of the three states. No expected string holds this
    // letter, so such a cell fails the comparison.
    return '?';
}

// Adds one letter per child of m_listNode, in child order. A child that is not a sign-in cell adds
// '!', so comparing the string also checks how many cells there are and that nothing else is in
// the list.
std::string statesOf(const SignRwdView& view) {
    std::string states;
    for (const engine::Node* child : view.m_listNode->getChildren()) {
        const auto* cell = dynamic_cast<const SignRwdCell*>(child);
        states += cell ? stateOf(*cell) : '!';
    }
    return states;
}

// One opening of the dialog, with an optional claim. The states are strings of seven letters, day
// 1 first.
struct Case {
    const char* name;
    // The running total, not the count of this week: 9 claims show as two claimed days, since 9 -
    // 7 = 2.
    std::uint32_t claims;
    bool signedToday;
    // The sign-in table, or null for the shipped one.
    const char* table;
    const char* before;
    bool claim;
    // Read only when `claim` is set; the other cases leave it empty.
    const char* after;
    // The amount the toast names; null when there is no toast.
    const char* toastAmount;
};

// The fourth cell then falls back to day 0, which with two claims shows as claimed: CCTC---.
const char kWithoutDay4[] =
    "day,type,amount\n1,1,100\n2,1,150\n3,1,200\n5,1,300\n6,1,400\n7,1,600\n";
// Day 1 has type 2 and the other days type 1. Claiming it gives no toast and no notice, and leaves
// the day claimable.
const char kNoMoneyFirst[] =
    "day,type,amount\n1,2,100\n2,1,150\n3,1,200\n4,1,250\n5,1,300\n"
    "6,1,400\n7,1,600\n";

// Seven claims occur twice, because signedToday decides what they show: the full week stays up on
// the day of the seventh claim, and a new week starts with day 1 on the next.
const Case kCases[] = {
    {"a new account", 0, false, nullptr, "T------", false, "", nullptr},
    {"the third claim", 2, false, nullptr, "CCT----", true, "CCC----", "200"},
    {"reopened after the third claim", 3, true, nullptr, "CCC----", false, "", nullptr},
    {"a table without day 4", 2, false, kWithoutDay4, "CCTC---", false, "", nullptr},
    {"the eighth claim", 7, false, nullptr, "T------", true, "C------", "100"},
    {"the tenth claim", 9, false, nullptr, "CCT----", true, "CCC----", "200"},
    {"reopened after the seventh claim", 7, true, nullptr, "CCCCCCC", false, "", nullptr},
    {"a claim of no money", 0, false, kNoMoneyFirst, "T------", true, "T------", nullptr},
};

class SignRwdViewTest : public LobbyFixture {
protected:
    // The configuration is a singleton and outlives the test, so a table loaded from a case's own
    // CSV would otherwise reach later tests.
    void TearDown() override {
        GameConfig::instance().dailySignTreasure.init();
        LobbyFixture::TearDown();
    }

    // Puts the last claim on today, or on yesterday when the next one is still open, so the run of
    // days is unbroken. With claims 2 and false, sign_day is today - 1; with no claims it is 0.
    static void giveClaims(std::uint32_t claims, bool signedToday) {
        AccountInfo account;
        account.sign_times = claims;
        const std::uint32_t today = AccountDataManager::getNowDays();
        account.sign_day = signedToday ? today : (claims == 0 ? 0 : today - 1);
        giveOwnAccount(account);
    }

    // The sign-in table from `csv`, or the shipped one for null.
    static void loadSignTable(const char* csv) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // after the failure.
        if (!csv) {
            ASSERT_TRUE(GameConfig::instance().dailySignTreasure.init());
            return;
        }
        // The temporary root lasts until the function returns, so init() has to read the table
        // before that.
        const TemporaryResourceRoot resources("signrwd");
        resources.write("configuration/Sign.csv", csv);
        ASSERT_TRUE(GameConfig::instance().dailySignTreasure.init());
    }

    static std::string toastFor(const char* amount) {
        return LocaleManager::instance().getTextWithParam("you_receive_rwd", {amount});
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so the fixture's own
    // steps run under it too.
    const ManualClock clock_{kNoon};
};

TEST_F(SignRwdViewTest, CellsButtonToastAndNoticeFollowTheClaimsOfTheWeek) {
    PostCounter signedNotices("isSigned");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        loadSignTable(c.table);
        giveClaims(c.claims, c.signedToday);
        // One counter serves the whole loop, so it starts again from zero for each case.
        signedNotices.posts = 0;

        SignRwdView* view = SignRwdView::create();
        ASSERT_NE(view, nullptr);
        stage()->addChild(view);
        EXPECT_EQ(statesOf(*view), c.before);
        EXPECT_EQ(view->m_rwdBtn->isEnabled(), !c.signedToday);
        if (c.claim) {
            view->m_rwdBtn->sendEvents(Control::EventType::TOUCH_UP_INSIDE);
            EXPECT_EQ(statesOf(*view), c.after);
        }
        // Separates a tap on the button from a claim that paid: the case without money taps too,
        // but expects no notice, no toast and a button that can still be pressed.
        const bool granted = c.toastAmount != nullptr;
        EXPECT_EQ(signedNotices.posts, granted ? 1 : 0);
        step(0.1f);
        EXPECT_EQ(toastText(), granted ? toastFor(c.toastAmount) : "");
        if (granted) {
            EXPECT_FALSE(view->m_rwdBtn->isEnabled());
            EXPECT_EQ(view->m_rwdBtn->getCurrentTitle(), lang("received"));
            // The first step took 0.1 s, so eight more reach 0.9 s and the next two 1.1 s. The
            // toast has to vanish between the two.
            step(0.1f, 8);
            EXPECT_EQ(toastText(), toastFor(c.toastAmount)) << "at 0.9 s";
            step(0.1f, 2);
            EXPECT_EQ(toastText(), "") << "at 1.1 s";
            // A second dialog starts from the account data alone, which shows that the claim was
            // recorded there and not just drawn in the first dialog.
            SignRwdView* reopened = SignRwdView::create();
            ASSERT_NE(reopened, nullptr);
            EXPECT_EQ(statesOf(*reopened), c.after) << "reopened on the same day";
            EXPECT_FALSE(reopened->m_rwdBtn->isEnabled());
        } else if (c.claim) {
            EXPECT_TRUE(view->m_rwdBtn->isEnabled()) << "nothing was claimed";
        }
        stage()->removeAllChildren();
        endFrame();
    }
}

// With no claims, day 3 is still to come, and it serves as the ordinary cell to compare the
// missing day with.
TEST_F(SignRwdViewTest, ADayMissingFromTheTableShowsAsDayZeroWithNothing) {
    loadSignTable(kWithoutDay4);
    giveClaims(0, false);
    SignRwdView* view = SignRwdView::create();
    ASSERT_NE(view, nullptr);
    const auto& cells = view->m_listNode->getChildren();
    ASSERT_EQ(cells.size(), 7u);
    const auto* fourth = static_cast<const SignRwdCell*>(cells[3]);
    EXPECT_EQ(fourth->m_dayNum->getString(),
              LocaleManager::instance().getTextWithParam("day_num", {"0"}));
    EXPECT_EQ(fourth->m_num->getString(), "0");
    const auto* third = static_cast<const SignRwdCell*>(cells[2]);
    EXPECT_EQ(third->m_num->getString(), "200");
    EXPECT_EQ(third->m_num->getTextColor(), engine::Color4B(111, 76, 10, 255));
    EXPECT_EQ(fourth->m_num->getTextColor(), engine::Color4B(130, 127, 119, 255));
    // The missing day still takes its place in the grid: the fourth cell ends the row at y 290 and
    // the fifth starts the next one at x 180, y 90.
    EXPECT_EQ(cells[3]->getPosition(), engine::Vec2(740, 290));
    EXPECT_EQ(cells[4]->getPosition(), engine::Vec2(180, 90));
}

TEST_F(SignRwdViewTest, TheDialogTakesEveryTouchAndTheCloseButtonRemovesIt) {
    giveClaims(0, false);
    bool reachedBelow = false;
    // Added before the dialog, so it lies below it and hears a touch only if the dialog lets it
    // through.
    addTouchWitness(stage(), [&] { reachedBelow = true; });
    SignRwdView* view = SignRwdView::create();
    ASSERT_NE(view, nullptr);
    stage()->addChild(view);
    finger::tap(engine::Vec2(5, 5));
    EXPECT_FALSE(reachedBelow);

    view->onCloseClick(nullptr, Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(view->getParent(), nullptr);
    // Repeats the first tap at the same point. That it arrives now shows the witness was
    // listening, and that it was the dialog which held the first tap back.
    finger::tap(engine::Vec2(5, 5));
    EXPECT_TRUE(reachedBelow);
}

}  // namespace

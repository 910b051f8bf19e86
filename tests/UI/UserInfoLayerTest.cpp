// The user dialog (its tabs, the modal touch rule, the close button) and its pages: the
// information page (name, portrait, level and bar, dan, rating, the portrait choice) and the
// career page (figures and the three sections).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Data/LocaleManager.h"
#include "UI/UserHeadView.h"
#include "UI/UserInfoLayer.h"
#include "UI/UserSkinEffectView.h"
#include "engine/ControlButton.h"
#include "engine/NotificationCenter.h"
#include "engine/SpriteFrameCache.h"
#include "support/DialogFixture.h"
#include "support/LogCapture.h"
#include "support/WitnessedScreen.h"

namespace {

using InfoPage = WitnessedScreen<UserInfoView>;
using CareerPage = WitnessedScreen<UserCareerView>;
using Dialog = WitnessedScreen<UserBGView>;

// Reads a label by its member name in the dialog document. The `template` keyword is required
// because the type of `page` depends on the parameter; without it the `<` after `member` would
// parse as less-than.
template <class Page>
std::string text(const Page* page, const char* member) {
    return page->template member<engine::Label>(member)->getString();
}

// The open helpers put a witnessed screen on the stage, which then keeps it alive and running, so
// the returned pointers hold until the screen is removed. Pages read the account when they are
// made: a test must set the account before opening one.
class UserInfoLayerTest : public DialogFixture {
protected:
    InfoPage* openInfo() {
        InfoPage* page = InfoPage::create();
        stage()->addChild(page);
        return page;
    }

    CareerPage* openCareer() {
        CareerPage* page = CareerPage::create();
        stage()->addChild(page);
        return page;
    }

    Dialog* openDialog(int tab) {
        // The first argument names the members to leave out of the document; the empty set builds
        // the dialog whole.
        Dialog* dialog = Dialog::create({}, tab);
        stage()->addChild(dialog);
        return dialog;
    }

    // The one page of the dialog, or null when it shows none (or several).
    static engine::Node* shownPage(const Dialog* dialog) {
        return onlyChild(dialog->member("m_showNode"));
    }

    static engine::ControlButton* button(const Dialog* dialog, const char* name) {
        return dialog->member<engine::ControlButton>(name);
    }

    // The enabled states of the information, career and skin buttons, as "yny".
    static std::string enabledTabs(const Dialog* dialog) {
        // The open tab is the one whose button is disabled, so "nyy" means information, "yny"
        // career and "yyn" skin effects, while "yyy" means that no tab is open.
        std::string states;
        for (const char* name : {"m_InfoBtn", "m_careerBtn", "m_skinEffectBtn"}) {
            states += button(dialog, name)->isEnabled() ? 'y' : 'n';
        }
        return states;
    }
};

enum class Page { None, Info, Career, SkinEffect };

// A null page also ends in None, because dynamic_cast of a null pointer gives null. Tests can thus
// pass the result of shownPage() straight in.
Page pageKind(const engine::Node* page) {
    if (dynamic_cast<const UserInfoView*>(page)) {
        return Page::Info;
    }
    if (dynamic_cast<const UserCareerView*>(page)) {
        return Page::Career;
    }
    if (dynamic_cast<const UserSkinEffectView*>(page)) {
        return Page::SkinEffect;
    }
    return Page::None;
}

TEST_F(UserInfoLayerTest, TheDialogOpensOnTheTabItIsGivenWithItsButtonDisabled) {
    struct Case {
        int tab;
        Page page;
        const char* enabled;
    };
    // Tab number 1 is the skin effect page, although its button comes third in the string. Numbers
    // that name no tab, on either side of the range, open the dialog with an empty page area and
    // all three buttons enabled.
    const Case cases[] = {
        {0, Page::Info, "nyy"},
        {1, Page::SkinEffect, "yyn"},
        {5, Page::None, "yyy"},
        {-1, Page::None, "yyy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        Dialog* dialog = openDialog(c.tab);
        ASSERT_NE(dialog, nullptr);
        // The count is needed beside the kind, since shownPage() gives null for several pages just
        // as for none.
        EXPECT_EQ(dialog->member("m_showNode")->getChildrenCount(), c.page == Page::None ? 0u : 1u);
        EXPECT_EQ(pageKind(shownPage(dialog)), c.page);
        EXPECT_EQ(enabledTabs(dialog), c.enabled);
        const auto titleOf = [dialog](const char* name) {
            return button(dialog, name)->getTitleForState(engine::Control::State::NORMAL);
        };
        EXPECT_EQ(titleOf("m_InfoBtn"), lang("information"));
        EXPECT_EQ(titleOf("m_careerBtn"), lang("record"));
        EXPECT_EQ(titleOf("m_skinEffectBtn"), lang("skin_effect"));
        // Each dialog is taken away before the next case, so that only one is on the stage at a
        // time.
        dialog->removeFromParent();
        step(0.016f);
    }
}

TEST_F(UserInfoLayerTest, EachTabPressShowsAFreshPageOfItsTabAlone) {
    // Tab 5 opens no page, so the first press meets an enabled button like the later ones. Career
    // comes twice in the list, to show that a tab can be opened again after another has replaced
    // it.
    Dialog* dialog = openDialog(5);
    struct Press {
        const char* button;
        Page page;
        const char* enabled;
    };
    const Press presses[] = {
        {"m_careerBtn", Page::Career, "yny"},
        {"m_InfoBtn", Page::Info, "nyy"},
        {"m_skinEffectBtn", Page::SkinEffect, "yyn"},
        {"m_careerBtn", Page::Career, "yny"},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.button);
        tap(dialog->centreOf(press.button));
        const engine::Node* page = shownPage(dialog);
        EXPECT_EQ(pageKind(page), press.page);
        // The null test guards isRunning(), as the failed EXPECT above would not end the loop.
        EXPECT_TRUE(page && page->isRunning());
        EXPECT_EQ(enabledTabs(dialog), press.enabled);
    }
    // The name changed since the information page was made: a new one shows the new name.
    accounts().setPlayerName("Pebble");
    tap(dialog->centreOf("m_InfoBtn"));
    engine::Node* info = shownPage(dialog);
    ASSERT_EQ(pageKind(info), Page::Info);
    EXPECT_TRUE(holdsText(info, "Pebble"));
    EXPECT_EQ(enabledTabs(dialog), "nyy");
}

TEST_F(UserInfoLayerTest, TheDialogTakesEveryTouchFromTheLobbyBelowWhileItsPageStillHearsIt) {
    // The first tap proves that the lobby's button and its plain listener both hear touches at
    // that spot. Only then do counts that stay at 1 under the dialog show that it held the touch
    // back.
    addLobbyBelow();
    tapLobbyBelow();
    ASSERT_EQ(lobbyBelow().pressed, 1);
    ASSERT_EQ(lobbyBelow().heard, 1);

    Dialog* dialog = openDialog(UserBGView::kInfoTab);
    tapLobbyBelow();
    EXPECT_EQ(lobbyBelow().pressed, 1);
    EXPECT_EQ(lobbyBelow().heard, 1);

    // The page lies above the dialog: its portrait still opens the choice, inside the dialog.
    const engine::Vec2 portrait = InfoPage::create()->centreOf("m_head");
    EXPECT_EQ(findA<UserHeadView>(dialog), nullptr);
    tap(portrait);
    EXPECT_NE(findA<UserHeadView>(shownPage(dialog)), nullptr);
    EXPECT_EQ(lobbyBelow().pressed, 1);
    EXPECT_EQ(lobbyBelow().heard, 1);
}

TEST_F(UserInfoLayerTest, TheCloseButtonRemovesTheDialogAndItsPageStopsObserving) {
    Dialog* dialog = openDialog(0);
    // Closing drops the stage's hold on the dialog. This extra reference keeps the dialog, and
    // with it the child page, alive so that both can still be read after the tap; the release
    // below gives it back.
    dialog->retain();
    auto* info = dynamic_cast<UserInfoView*>(shownPage(dialog));
    ASSERT_NE(info, nullptr);
    tap(worldCentre(dialog->named("close")));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(info->isRunning());
    dialog->release();
    step(0.016f);
    accounts().setAccountPortrait("skin_default_0006.png");
    // Nothing is expected here in so many words: a page that was still registered as an observer
    // would be called after its destruction.
    engine::NotificationCenter::getInstance()->postNotification("changeHead");
}

TEST_F(UserInfoLayerTest, TheInformationPageShowsTheAccount) {
    AccountInfo account = sampleAccount();
    account.info.main.elo = {2000, 1000, 1500, 0};
    setOwnAccount(account);
    const InfoPage* page = openInfo();
    EXPECT_EQ(text(page, "m_name"), "Marble");
    const auto* icon = page->member<engine::Sprite>("m_icon");
    EXPECT_TRUE(shows(icon, "skin_default_0003.png"));
    // The portrait is scaled to a width of 150 whatever the size of its frame, so the product is
    // compared and not the scale.
    EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScale(), 150);
    // 250 lies in level 2, from 100 to 300.
    EXPECT_EQ(text(page, "m_level"), "Lv.2");
    EXPECT_EQ(text(page, "m_rate"), "150/200");
    // The full bar is 400 wide: 150 of 200 points fill three quarters of it, which is 300. The
    // height of 26 stays.
    EXPECT_EQ(page->member("m_current")->getContentSize(), engine::Size(300, 26));
    EXPECT_EQ(text(page, "m_danLabel"), lang("dan"));
    EXPECT_EQ(text(page, "m_danName"), lang("gold"));
    EXPECT_TRUE(shows(page->member<engine::Sprite>("m_danIcon"), "dan_gold.png"));
    EXPECT_EQ(text(page, "m_elo"), "3000");
}

// The library's log lines must not carry the build machine's source folder.
TEST_F(UserInfoLayerTest, AMissingMemberIsLoggedWithItsSourceFileFromTheProjectRoot) {
    // The capture must start before the page is made, as the line is written during creation.
    // ElementsAre with one matcher also demands that it be the only line, while the line number is
    // left open so that edits to the source do not matter.
    LogCapture log;
    ASSERT_NE(InfoPage::create({"m_name"}), nullptr);
    EXPECT_THAT(log.texts(), ::testing::ElementsAre(::testing::StartsWith(
                                 "Classes/UI/UserInfoLayer.cpp function:onAssignCCBMemberVariable "
                                 "line:")));
}

TEST_F(UserInfoLayerTest, NameRatingAndLevelFollowTheirRules) {
    struct Case {
        const char* name;
        float rating;
        double exp;
        const char* shownName;
        const char* shownRating;
        const char* level;
        const char* rate;
        float bar;
    };
    // A rating is shown as an offset from 1500 without its fraction: 1500 - 20.7 = 1479.3 gives
    // "1479". Level n spans 100 n points, so level 2 runs from 100 to 300 and exactly 300 is
    // already the start of level 3. Level 30 starts at 43500 and is the last: at its end, 46500,
    // and for anything beyond, it stays at "3000/3000" with a full bar.
    const Case cases[] = {
        {"", 0, 250, "YOUR NAME", "1500", "Lv.2", "150/200", 300},
        {"Marble", -20.7f, 250.9, "Marble", "1479", "Lv.2", "150/200", 300},
        {"Marble", 0, 300, "Marble", "1500", "Lv.3", "0/300", 0},
        {"Marble", 0, 46500, "Marble", "1500", "Lv.30", "3000/3000", 400},
        {"Marble", 0, 1e12, "Marble", "1500", "Lv.30", "3000/3000", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.exp));
        AccountInfo account = sampleAccount();
        account.info.main.elo.elo = c.rating;
        account.info.main.exp = c.exp;
        setOwnAccount(account);
        // A login fills a missing name in; the page must still cope with none.
        accounts().setPlayerName(c.name);
        const InfoPage* page = openInfo();
        EXPECT_EQ(text(page, "m_name"), c.shownName);
        EXPECT_EQ(text(page, "m_elo"), c.shownRating);
        EXPECT_EQ(text(page, "m_level"), c.level);
        EXPECT_EQ(text(page, "m_rate"), c.rate);
        EXPECT_EQ(page->member("m_current")->getContentSize().width, c.bar);
    }
}

TEST_F(UserInfoLayerTest, TheBarIsFullWhenTheSpanIsEmptyOrNotFinite) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double into;
        double span;
        float width;
    };
    // Fractions are dropped before dividing: 150.9 of 200.9 counts as 150 of 200 and gives 300,
    // where the raw quotient would give about 300.4. For the same reason a span of 0.5 becomes 0
    // and fills the bar, as do infinite and NaN spans. A NaN progress over a good span gives an
    // empty bar.
    const Case cases[] = {
        {150, 200, 300}, {150.9, 200.9, 300}, {0, 300, 0},   {0.2, 0.5, 400},
        {5, 0, 400},     {5, infinity, 400},  {5, nan, 400}, {nan, 200, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserInfoView::experienceBarWidth(400, c.into, c.span), c.width)
            << c.into << "/" << c.span;
    }
}

TEST_F(UserInfoLayerTest, ATapOnThePortraitOpensThePortraitChoiceAndItsChoiceShowsOnClosing) {
    InfoPage* page = openInfo();
    engine::Node* choices = page->member("m_showNode");
    // A tap beside the portrait comes first, to show that the choice opens from the portrait and
    // not from the whole page.
    tap(page->centreOf("m_name"));
    EXPECT_EQ(choices->getChildrenCount(), 0u);
    tap(page->centreOf("m_head"));
    ASSERT_EQ(choices->getChildrenCount(), 1u);
    auto* choice = dynamic_cast<UserHeadView*>(choices->getChildren()[0]);
    ASSERT_NE(choice, nullptr);

    // Portrait 5 of the strip, then the dialog's close button.
    tap(engine::Vec2(826, 300));
    // Picking a portrait leaves the page as it was; the new one appears when the choice is closed.
    EXPECT_TRUE(shows(page->member<engine::Sprite>("m_icon"), "skin_default_0003.png"));
    tap(worldCentre(findNamed(choice, "close")));
    EXPECT_EQ(choices->getChildrenCount(), 0u);
    EXPECT_TRUE(shows(page->member<engine::Sprite>("m_icon"), "skin_default_0005.png"));
}

TEST_F(UserInfoLayerTest, ChangeHeadRefreshesTheInformationPageOnlyAndOnlyOnStage) {
    InfoPage* info = openInfo();
    const CareerPage* career = openCareer();
    // Changing the account alone is not announced here, so the notification is posted by hand.
    // Both pages started with portrait 3, and the career page keeps it because it does not follow
    // the notification.
    accounts().setAccountPortrait("skin_default_0006.png");
    engine::NotificationCenter::getInstance()->postNotification("changeHead");
    EXPECT_TRUE(shows(info->member<engine::Sprite>("m_icon"), "skin_default_0006.png"));
    EXPECT_TRUE(shows(career->member<engine::Sprite>("m_headIcon"), "skin_default_0003.png"));

    info->removeFromParent();
    step(0.016f);
    // The page is gone; a post must not reach it.
    engine::NotificationCenter::getInstance()->postNotification("changeHead");
}

TEST_F(UserInfoLayerTest, TheCareerPageShowsTheFiguresWithTheLargestWeightUnpadded) {
    AccountInfo account = sampleAccount();
    // The five figures differ from one another, so two labels swapped by mistake would fail the
    // checks below.
    account.info.achievement = {12, 3, 140, 9, 101};
    setOwnAccount(account);
    const CareerPage* page = openCareer();
    EXPECT_EQ(text(page, "m_gameCnt"), "12");
    EXPECT_EQ(text(page, "m_winCnt"), "3");
    EXPECT_EQ(text(page, "m_eatCnt"), "140");
    EXPECT_EQ(text(page, "m_killCnt"), "9");
    // 101 cubed over 10 is 103030 mg, shown in grams.
    EXPECT_EQ(text(page, "m_maxWeight"), "103" + lang("gram"));
    struct Caption {
        const char* member;
        const char* key;
    };
    const Caption captions[] = {
        {"m_gameCntLabel", "total_number_of_matches"},
        {"m_winCntLabel", "total_champion"},
        {"m_eatCntLabel", "total_player_number_of_phagocytic"},
        {"m_killCntLabel", "total_number_of_phagocytic"},
        {"m_maxWeightLabel", "maximum_weight"},
        {"m_danLabel", "dan"},
        {"m_label1", "game_data"},
        {"m_label2", "personal_honor"},
        {"m_label3", "game_record"},
    };
    for (const Caption& caption : captions) {
        EXPECT_EQ(text(page, caption.member), lang(caption.key)) << caption.member;
    }
    // Dan and rating are not set in this test; they come from the sample account.
    EXPECT_EQ(text(page, "m_danName"), lang("bronze"));
    EXPECT_EQ(text(page, "m_elo"), "1800");
    const auto* portrait = page->member<engine::Sprite>("m_headIcon");
    EXPECT_TRUE(shows(portrait, "skin_default_0003.png"));
    EXPECT_EQ(portrait->getScale(), 1.0f);
}

TEST_F(UserInfoLayerTest, OneSectionOpensAtATimeUnderItsHeader) {
    CareerPage* page = openCareer();
    // The header positions are measured from where the document puts the first one, which stays in
    // place in every layout. Headers lie 55 apart, an open section takes 350, and its content sits
    // 30 below its own header.
    const engine::Vec2 first = page->member("m_title1")->getPosition();
    const float x = first.x;
    const float y = first.y;
    const auto rotation = [page](const char* arrow) { return page->member(arrow)->getRotation(); };
    struct Layout {
        int open;
        float title2;
        float title3;
        float content;  // NaN: hidden
        float arrows[3];
    };
    // NaN stands for hidden content. It is not equal even to itself, so the check has to use
    // std::isnan.
    const float hidden = std::numeric_limits<float>::quiet_NaN();
    const auto expectLayout = [&](const Layout& layout) {
        EXPECT_EQ(page->getOpenSection(), layout.open);
        EXPECT_EQ(page->member("m_title1")->getPosition(), engine::Vec2(x, y));
        EXPECT_EQ(page->member("m_title2")->getPosition(), engine::Vec2(x, layout.title2));
        EXPECT_EQ(page->member("m_title3")->getPosition(), engine::Vec2(x, layout.title3));
        engine::Node* content = page->member("m_content");
        EXPECT_EQ(content->isVisible(), !std::isnan(layout.content));
        if (content->isVisible()) {
            EXPECT_EQ(content->getPosition(), engine::Vec2(0, layout.content));
        }
        EXPECT_FLOAT_EQ(rotation("m_state1"), layout.arrows[0]);
        EXPECT_FLOAT_EQ(rotation("m_state2"), layout.arrows[1]);
        EXPECT_FLOAT_EQ(rotation("m_state3"), layout.arrows[2]);
    };

    // The page opens with section 0 open; its arrow turns in 0.1 s.
    step(0.05f);
    // Half of the 0.1 s turn has passed, so the arrow stands at 90 of its 180 degrees.
    EXPECT_FLOAT_EQ(rotation("m_state1"), 90);
    step(0.05f);
    expectLayout({0, y - 55 - 350, y - 110 - 350, y - 30, {180, 0, 0}});

    tap(page->centreOf("m_click2"));
    step(0.1f);
    // With section 1 open, header 2 returns to y - 55 and only header 3 is pushed down, to y -
    // 460. The content moves with its header to y - 85. The 0.1 s step lets the closing and the
    // opening arrow both finish.
    expectLayout({1, y - 55, y - 110 - 350, y - 30 - 55, {0, 180, 0}});

    tap(page->centreOf("m_click2"));
    step(0.1f);
    // A tap on the open section closes it and opens no other, which getOpenSection() reports as
    // -1.
    expectLayout({-1, y - 55, y - 110, hidden, {0, 0, 0}});

    tap(page->centreOf("m_click3"));
    step(0.1f);
    // The last section has no header below it, so the headers stay as they are when all is closed.
    expectLayout({2, y - 55, y - 110, y - 30 - 110, {0, 0, 180}});

    // The caption is tapped here in place of the click area, to show that it works the same
    // header. It also covers going straight from the last section to the first.
    tap(page->centreOf("m_label1"));
    step(0.1f);
    expectLayout({0, y - 55 - 350, y - 110 - 350, y - 30, {180, 0, 0}});
}

}  // namespace

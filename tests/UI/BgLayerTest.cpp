// The lobby frame: name, level, portrait and sign-in mark from the own account, the dialogs its
// buttons open, the notifications it follows while on the stage, and the hub's tick.
#include <gtest/gtest.h>

#include <string>

#include "UI/BgLayer.h"
#include "UI/LoginScene.h"
#include "UI/MainLayer.h"
#include "UI/SettingView.h"
#include "UI/ShopView.h"
#include "UI/SignRwdView.h"
#include "UI/UserInfoLayer.h"
#include "UI/UserSkinEffectView.h"
#include "engine/NotificationCenter.h"
#include "support/LobbyFixture.h"
#include "support/ManualClock.h"
#include "support/WitnessedScreen.h"

namespace {

using engine::Control;

constexpr std::uint64_t kNoon = 1'700'000'000'000;

class BgLayerTest : public LobbyFixture {
protected:
    // A new lobby in the screen slot, as the screen switcher opens it.
    BgLayer* openLobby() {
        LoginScene* lobby = LoginScene::create();
        EXPECT_NE(lobby, nullptr);
        screens().addSceneBySlot(SceneSlot::MAIN, lobby, true);
        // Callers must check for null. The expectation above records a failed creation but does
        // not end the test.
        return lobby ? lobby->getFrame() : nullptr;
    }

    static void tap(const CCSafeObject<engine::ControlButton>& button) {
        // A failed assertion leaves this helper but not the calling test, which carries on with
        // its next line.
        ASSERT_TRUE(button);
        button->sendEvents(Control::EventType::TOUCH_UP_INSIDE);
    }

    // Looks at direct children, not at deeper descendants, which is enough because the dialogs
    // hang directly on the tips node.
    static std::size_t childrenTagged(const engine::Node* node, int tag) {
        std::size_t count = 0;
        for (const engine::Node* child : node->getChildren()) {
            count += child->getTag() == tag ? 1 : 0;
        }
        return count;
    }

    static AccountInfo accountWith(const std::string& face, double exp) {
        AccountInfo account;
        account.info.main.name = "Ann";
        account.info.main.face = face;
        account.info.main.exp = exp;
        return account;
    }

    // Constant, so time stands still during a test and the day number a test stores is the one the
    // lobby works out.
    const ManualClock clock_{kNoon};
};

TEST_F(BgLayerTest, ThePortraitIsTheAccountsOrTheDefaultAndAlwaysFiftyWide) {
    struct Case {
        const char* face;
        const char* frame;
    };
    const Case cases[] = {{"", "skin_default_0001.png"},
                          {"skin_default_0002.png", "skin_default_0002.png"},
                          {"panel_bg.png", "panel_bg.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("face \"") + c.face + "\"");
        giveOwnAccount(accountWith("placeholder", 0));
        // Replaces the placeholder face before the lobby opens, so the frame has to show what the
        // account holds at that moment. An empty face gives the default picture.
        hub()._accountDataManager.setAccountPortrait(c.face);
        BgLayer* frame = openLobby();
        ASSERT_NE(frame, nullptr);
        const engine::Sprite* portrait = frame->m_userPortrait.get();
        EXPECT_TRUE(shows(portrait, c.frame));
        // The picture is scaled to a width of 50 whatever its own size, with the same factor for
        // the height to keep its proportions. An image 100 wide, for example, would get a scale of
        // 0.5.
        EXPECT_FLOAT_EQ(portrait->getContentSize().width * portrait->getScaleX(), 50.0f);
        EXPECT_FLOAT_EQ(portrait->getScaleY(), portrait->getScaleX());
        EXPECT_EQ(portrait->getAnchorPoint(), engine::Vec2(0, 0.5f));
        EXPECT_EQ(frame->m_userNameLabel->getString(), "Ann");
    }
}

// Just below the top threshold the level is already 30, and reaching or passing it must not lead
// to a level 31. No experience at all gives level 1.
TEST_F(BgLayerTest, TheLevelFollowsTheWholeExperience) {
    struct Case {
        double exp;
        const char* shown;
    };
    // The top threshold is 46,500: there and beyond the top level is shown.
    const Case cases[] = {{0, "Lv.1"}, {46'499.9, "Lv.30"}, {46'500, "Lv.30"}, {1e9, "Lv.30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        giveOwnAccount(accountWith("", c.exp));
        BgLayer* frame = openLobby();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->m_level->getString(), c.shown);
    }
}

TEST_F(BgLayerTest, TheInformationAndSignInButtonsKeepOneDialogEach) {
    BgLayer* frame = openLobby();
    ASSERT_NE(frame, nullptr);
    engine::Node* dialogs = frame->m_tipsNode.get();

    tap(frame->m_infoBtn);
    tap(frame->m_infoBtn);
    EXPECT_EQ(childrenTagged(dialogs, BgLayer::kUserInfoTag), 1u);
    // The skin button shares the tag of the information button, so the count stays at 1. The
    // dialog is the same kind of view, opened on the other tab.
    tap(frame->m_skinBtn);
    ASSERT_EQ(childrenTagged(dialogs, BgLayer::kUserInfoTag), 1u);
    auto* info = dynamic_cast<UserBGView*>(dialogs->getChildByTag(BgLayer::kUserInfoTag));
    ASSERT_NE(info, nullptr);
    EXPECT_NE(findA<UserSkinEffectView>(info), nullptr)
        << "the skin tab replaced the information tab";
    EXPECT_EQ(findA<UserInfoView>(info), nullptr);

    tap(frame->m_signBtn);
    tap(frame->m_signBtn);
    EXPECT_EQ(childrenTagged(dialogs, BgLayer::kSignInTag), 1u);
    EXPECT_NE(dynamic_cast<SignRwdView*>(dialogs->getChildByTag(BgLayer::kSignInTag)), nullptr);

    // Unlike the dialogs above, a second tap here adds a second page. The pages are counted by
    // type, not by tag.
    tap(frame->m_musicBtn);
    tap(frame->m_musicBtn);
    std::size_t settings = 0;
    for (engine::Node* child : dialogs->getChildren()) {
        settings += dynamic_cast<SettingView*>(child) ? 1 : 0;
    }
    EXPECT_EQ(settings, 2u) << "settings pages are not kept to one";
    EXPECT_EQ(dialogs->getChildren().front(), frame->getLoginPanel()) << "the panel lies below";
}

TEST_F(BgLayerTest, TheShopButtonReplacesTheLobby) {
    BgLayer* frame = openLobby();
    ASSERT_NE(frame, nullptr);
    // The lobby gives up its slot to the shop here, so the frame pointer is not used after this
    // tap.
    tap(frame->m_shopBtn);
    engine::Node* shown = currentScreen();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ShopView*>(shown->getChildren().front()), nullptr);
    endFrame();
}

TEST_F(BgLayerTest, TheTipNotificationsScaleTheSamePanelAndTheSignedOneHidesTheMark) {
    BgLayer* frame = openLobby();
    ASSERT_NE(frame, nullptr);
    MainLayer* panel = frame->getLoginPanel();
    ASSERT_NE(panel, nullptr);
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();

    // Disabling comes first so that the scale of 1 checked later is a real change. The panel is
    // shrunk to 0 instead of being removed, which is why pointer and parent are still the same
    // afterwards.
    center->postNotification("disableTips");
    EXPECT_EQ(panel->getScale(), 0.0f);
    center->postNotification("enableTips");
    EXPECT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(frame->getLoginPanel(), panel);
    EXPECT_EQ(panel->getParent(), frame->m_tipsNode.get());

    // The mark has to be visible beforehand, otherwise its being hidden afterwards would prove
    // nothing about the notification.
    ASSERT_TRUE(frame->m_signTip->isVisible()) << "nothing claimed today";
    center->postNotification("isSigned");
    EXPECT_FALSE(frame->m_signTip->isVisible());
}

TEST_F(BgLayerTest, TheSignInMarkShowsOnlyWhileTodaysRewardWaits) {
    AccountInfo signedToday;
    // Taken from the same day count the account manager uses, under the stopped clock, so the
    // reward counts as claimed today.
    signedToday.sign_day = AccountDataManager::getNowDays();
    signedToday.sign_times = 1;
    giveOwnAccount(signedToday);
    BgLayer* frame = openLobby();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->m_signTip->isVisible());
}

TEST_F(BgLayerTest, ThePortraitChangesOnlyWhileTheLobbyIsOnTheStage) {
    giveOwnAccount(accountWith("skin_default_0002.png", 0));
    BgLayer* frame = openLobby();
    ASSERT_NE(frame, nullptr);
    // The empty node put in the slot below displaces the lobby. The extra reference keeps the
    // frame alive so its portrait can still be read, and it is given back once that is done.
    frame->retain();
    screens().addSceneBySlot(SceneSlot::MAIN, engine::Node::create(), true);
    hub()._accountDataManager.setAccountPortrait("skin_default_0003.png");
    engine::NotificationCenter::getInstance()->postNotification("changeHead");
    // The account already holds the third picture and the notification has gone out, yet the frame
    // keeps the second: off the stage it no longer follows.
    EXPECT_TRUE(shows(frame->m_userPortrait.get(), "skin_default_0002.png"));
    frame->release();
    endFrame();

    frame = openLobby();
    ASSERT_NE(frame, nullptr);
    // The account is changed before the notification is posted, because the post carries just a
    // name and the frame has to fetch the new face itself.
    hub()._accountDataManager.setAccountPortrait("panel_bg.png");
    engine::NotificationCenter::getInstance()->postNotification("changeHead");
    EXPECT_TRUE(shows(frame->m_userPortrait.get(), "panel_bg.png"));
    EXPECT_FLOAT_EQ(
        frame->m_userPortrait->getContentSize().width * frame->m_userPortrait->getScaleX(), 50.0f);
}

TEST_F(BgLayerTest, TheLobbyTicksTheHubEveryFrame) {
    ASSERT_NE(openLobby(), nullptr);
    const HubTickProbe probe;
    // Two frames make 0.4 s, which is too short for the hub to answer. The third brings 0.6 s and
    // the answer, so the time of single frames must add up in the hub.
    step(0.2f, 2);
    EXPECT_FALSE(probe.answered());
    step(0.2f);
    EXPECT_TRUE(probe.answered());
}

}  // namespace

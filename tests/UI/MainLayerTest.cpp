// The hall panel: the nickname box, the random name, the placeholder server list, and the battle
// and team buttons that store the nickname while logged in.
#include <gtest/gtest.h>

#include <string>

#include "Data/LocaleManager.h"
#include "Server/ClientMessages.h"
#include "UI/BgLayer.h"
#include "UI/ControlUtil.h"
#include "UI/ListCell.h"
#include "UI/LoginScene.h"
#include "UI/MainLayer.h"
#include "UI/TeamPlayView.h"
#include "UI/WorldScene.h"
#include "support/LobbyFixture.h"
#include "support/LogCapture.h"
#include "support/TrackedNode.h"
#include "support/WitnessedScreen.h"

namespace {

using engine::Control;

// Each test arranges the account first and opens the panel second, since the name box is filled
// when the panel is made. It then works the controls and reads the outcome from the hub's account
// data, the toast, the current screen or the messages the fake server recorded.
class MainLayerTest : public LobbyFixture {
protected:
    // The panel of a new lobby in the screen slot.
    MainLayer* openPanel() {
        // The panel is reached through a whole lobby, so its buttons have a real screen slot to
        // replace. EXPECT is used because googletest's ASSERT macros need a void function; a
        // failure can therefore return null, and callers assert on the result before using it.
        LoginScene* lobby = LoginScene::create();
        EXPECT_NE(lobby, nullptr);
        screens().addSceneBySlot(SceneSlot::MAIN, lobby, true);
        MainLayer* panel = lobby ? lobby->getFrame()->getLoginPanel() : nullptr;
        EXPECT_NE(panel, nullptr);
        return panel;
    }

    // The unnamed buttons are found by their layout names.
    static void tapNamed(engine::Node* root, const std::string& name) {
        engine::Node* found = findNamed(root, name);
        ASSERT_NE(found, nullptr) << name;
        // The cast is unchecked, so the name must belong to a control. A failed ASSERT above
        // leaves only this helper, and the calling test runs on.
        static_cast<engine::Control*>(found)->sendEvents(Control::EventType::TOUCH_UP_INSIDE);
    }

    static std::string ownName() {
        return hub()._accountDataManager.getAccountInfo().info.main.name;
    }

    static void namedAccount(const std::string& name) {
        AccountInfo account;
        account.info.main.uid = 0;
        account.info.main.name = name;
        giveOwnAccount(account);
    }
};

TEST_F(MainLayerTest, TheBoxShowsTheAccountsNameOrARandomOne) {
    namedAccount("Ann");
    MainLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_editBox, nullptr);
    EXPECT_EQ(panel->m_editBox->getText(), "Ann");
    EXPECT_EQ(panel->m_editBox->getParent(), panel->m_nameNode);
    EXPECT_EQ(panel->m_editBox->getMaxLength(), 8);
    EXPECT_EQ(panel->m_editBox->getPlaceHolder(), lang("set_name_hint"));
    EXPECT_EQ(panel->m_teamTip->getString(), lang("team_mode"));
    EXPECT_EQ(panel->m_start_game_btn->getTitleForState(Control::State::NORMAL),
              lang("start_game"));

    // An empty stored name makes the next panel draw one. The draw is not predictable, so only its
    // validity is checked. The new lobby takes the slot of the first, whose panel must not be used
    // after this.
    hub()._accountDataManager.setPlayerName("");
    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(ControlUtil::checkPlayerName(panel->m_editBox->getText()));
}

TEST_F(MainLayerTest, ABlankNameIsReplacedByARandomOneAfterAToastOfTwoSeconds) {
    // A stored name that no random draw gives, so the draw cannot look like a stored one.
    namedAccount("Ann");
    MainLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    engine::EditBox* box = panel->m_editBox;
    // Clearing first leaves two spaces, a tab and a space as the whole text, which counts as blank
    // although it is not empty.
    box->setText("");
    box->typeText("  \t ");
    LogCapture log;
    box->pressReturn();
    EXPECT_TRUE(ControlUtil::checkPlayerName(box->getText()));
    EXPECT_TRUE(log.contains("the text = " + box->getText()));
    EXPECT_EQ(ownName(), "Ann") << "the name is stored only by the start buttons";

    // The clock stands at 0.1 s here, at 1.9 s after the next 18 steps and at 2.1 s after two
    // more, so the two-second limit is bracketed with a step to spare on either side and rounding
    // in the sums cannot matter.
    step(0.1f);
    EXPECT_EQ(toastText(), lang("empty_name"));
    step(0.1f, 18);
    EXPECT_EQ(toastText(), lang("empty_name"));
    step(0.1f, 2);
    EXPECT_EQ(toastText(), "");

    box->setText("Bo");
    box->pressReturn();
    step(0.1f);
    EXPECT_EQ(box->getText(), "Bo");
    EXPECT_EQ(toastText(), "") << "a good name raises no toast";
}

TEST_F(MainLayerTest, TheBoxKeepsEightTypedCharactersAndTheRandomButtonReplacesThem) {
    MainLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    engine::EditBox* box = panel->m_editBox;
    // The box opens with a name in it, which would use up part of the eight characters; once
    // emptied it takes ten typed letters and drops "ij".
    box->setText("");
    box->typeText("abcdefghij");
    EXPECT_EQ(box->getText(), "abcdefgh");
    tapNamed(panel, "refresh");
    EXPECT_NE(box->getText(), "abcdefgh");
    EXPECT_TRUE(ControlUtil::checkPlayerName(box->getText()));
}

TEST_F(MainLayerTest, TheDropDownTogglesOneTableOfFourTestRowsFromTheTop) {
    MainLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->m_droplistNode->isVisible());
    EXPECT_EQ(panel->m_tableView, nullptr) << "made on first opening";

    tapNamed(panel, "dropDown");
    EXPECT_TRUE(panel->m_droplistNode->isVisible());
    engine::TableView* table = panel->m_tableView;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getParent(), panel->m_infoList);
    ASSERT_EQ(table->getNumberOfCells(), 4u);
    // Starts far above the rows so that the first comparison holds; y grows upwards, so a lower
    // row has a smaller one.
    float previousY = 1e9f;
    for (std::size_t row = 0; row < 4; ++row) {
        auto* cell = dynamic_cast<ListCell*>(table->cellAtIndex(row));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->m_cellNameLabel->getString(), "test");
        EXPECT_LT(cell->getPositionY(), previousY) << "row " << row << " lies below the one before";
        previousY = cell->getPositionY();
    }

    tapNamed(panel, "dropDown");
    EXPECT_FALSE(panel->m_droplistNode->isVisible());
    tapNamed(panel, "dropDown");
    EXPECT_TRUE(panel->m_droplistNode->isVisible());
    // The same pointer and still four cells: reopening shows the table made the first time and
    // does not append the rows again.
    EXPECT_EQ(panel->m_tableView, table);
    EXPECT_EQ(table->getNumberOfCells(), 4u);
}

TEST_F(MainLayerTest, StartingABattleStoresTheNameOnlyWhileLoggedIn) {
    for (const bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        namedAccount("Ann");
        if (loggedIn) {
            hub()._gameStatus.onServerLogined();
        }
        MainLayer* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        panel->m_editBox->setText("Zed");
        panel->m_start_game_btn->sendEvents(Control::EventType::TOUCH_UP_INSIDE);
        EXPECT_EQ(ownName(), loggedIn ? "Zed" : "Ann");
        EXPECT_NE(dynamic_cast<WorldScene*>(currentScreen()), nullptr);
        EXPECT_TRUE(hub()._gameStatus.running());
        endFrame();
        // The hub outlives the round. Without ending the game, running() would already be true in
        // the second round and prove nothing; disconnecting undoes the login.
        hub()._gameStatus.onClientEndGame();
        hub()._gameStatus.onServerDisconnected();
    }
}

TEST_F(MainLayerTest, TheTeamButtonOpensTheTeamLobbyAndAsksForTheTeam) {
    FakeServerStub& server = connect();
    hub()._gameStatus.onServerLogined();
    MainLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    bool panelGone = false;
    // The tracked node goes when the panel goes and sets the flag then, which shows the panel's
    // end without reading its freed memory.
    panel->addChild(TrackedNode::create(panelGone));
    panel->m_editBox->setText("Ann");
    const std::uint64_t self = hub()._accountDataManager.getAccountInfo().info.main.uid;

    panel->m_teamBtn->sendEvents(Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(ownName(), "Ann");
    auto* team = dynamic_cast<TeamPlayView*>(currentScreen());
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->getTeamName(), "Ann");
    EXPECT_EQ(team->m_teamName->getString(), "Ann(1/5)") << "the leader alone";
    ASSERT_EQ(team->m_listNode->getChildrenCount(), 1u);
    EXPECT_TRUE(team->m_startBtn->isVisible()) << "led by the player " << self;
    const auto creates = server.recordsOf<game::c2s_team_create>();
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].name, "Ann");

    // The panel is checked only after a frame has passed, when the replaced lobby has been
    // released.
    step(0.016f);
    EXPECT_TRUE(panelGone) << "the lobby went with the slot";
}

TEST_F(MainLayerTest, TheTeamButtonWhileLoggedOutKeepsTheNameAndStillOpensTheTeamLobby) {
    namedAccount("Ann");
    MainLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->m_editBox->setText("Zed");
    panel->m_teamBtn->sendEvents(Control::EventType::TOUCH_UP_INSIDE);
    // The typed "Zed" is not stored while logged out, and the team takes its name from the
    // account, hence "Ann" in both checks.
    EXPECT_EQ(ownName(), "Ann");
    auto* team = dynamic_cast<TeamPlayView*>(currentScreen());
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->getTeamName(), "Ann");
}

}  // namespace

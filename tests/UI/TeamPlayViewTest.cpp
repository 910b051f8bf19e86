// The team lobby: its rows as the team changes, the leader's buttons and member pop-up, the
// rename in the own row, and the team errors that return to the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/LocaleManager.h"
#include "Server/MessageTypes.h"
#include "TeamFixture.h"
#include "UI/LoginScene.h"
#include "UI/TeamInviteView.h"
#include "UI/TeamPlayCell.h"
#include "UI/TeamPlayCellTemp.h"
#include "UI/TeamPlayView.h"
#include "UI/WorldScene.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Utf8.h"
#include "support/Finger.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"
#include "support/TouchWitness.h"

namespace {

namespace type = game::message_type;

// The uid every test logs in with. A team led by it gives the lobby its leader's view, and a team
// led by another uid gives the member's view.
constexpr std::uint64_t kSelf = 9;
// The height of the layout's member list.
constexpr float kListHeight = 440.0f;

class TeamPlayViewTest : public TeamFixture {
protected:
    // Each test starts logged in as "Me", uid 9. A test that needs the logged-out state drops the
    // connection itself.
    void SetUp() override {
        TeamFixture::SetUp();
        logIn(player(kSelf, "Me"));
    }

    // The lobby opened with `team`, as the hall or the banner opens it.
    TeamPlayView* open(const TeamInfo& team) {
        TeamPlayView* view = TeamPlayView::create(team);
        screens().addSceneBySlot(SceneSlot::MAIN, view, true);
        return view;
    }
    // The member list is left empty on purpose: for a team led by the own account the lobby still
    // shows one row and counts it, giving "Me(1/5)". An empty list under another leader gives no
    // row and "(0/5)".
    TeamPlayView* openOwnTeam() { return open(TeamInfo{kSelf, "Me", {}}); }
    TeamPlayView* openTeamOf(std::uint64_t leader, std::vector<game::account_info_main> members) {
        // The name is built from the leader's uid, so a team of leader 5 with three members is
        // titled "Team5(3/5)".
        return open(TeamInfo{leader, "Team" + std::to_string(leader), std::move(members)});
    }

    // Returns the rows in the child order of the list node, and the tests index into that order.
    // The pointers are good until the next team record, which rebuilds the rows, so call this
    // again after a deliver().
    static std::vector<TeamPlayCell*> rows(const TeamPlayView* view) {
        std::vector<TeamPlayCell*> cells;
        for (engine::Node* child : view->m_listNode->getChildren()) {
            // A child of another type is kept as a null entry, so the size still equals the number
            // of children and a stray node shows up in the size checks.
            cells.push_back(dynamic_cast<TeamPlayCell*>(child));
        }
        return cells;
    }
    // Gives null both when the root has no children and when its first child is something else. It
    // looks at the first child alone, so a test that must rule out a second pop-up has to count
    // the children as well.
    static TeamPlayCellTemp* popup(const TeamPlayView* view) {
        const auto& children = view->m_rootNode->getChildren();
        return children.empty() ? nullptr : dynamic_cast<TeamPlayCellTemp*>(children.front());
    }
    // Heights of the rows below the list's top edge.
    static std::vector<float> rowDepths(const TeamPlayView* view) {
        // Node positions grow upwards while the list reads downwards, so the height is subtracted:
        // a row at y = 390 has the depth 440 - 390 = 50, and the next one at y = 310 has 130.
        std::vector<float> depths;
        for (const TeamPlayCell* row : rows(view)) {
            depths.push_back(kListHeight - row->getPositionY());
        }
        return depths;
    }

    // One entry for each account save since the requests were last cleared, in sending order, so
    // the size tells how many saves went out and the content tells which name each carried.
    std::vector<std::string> namesSaved() {
        std::vector<std::string> names;
        for (const auto& update : saves()) {
            names.push_back(update.name);
        }
        return names;
    }
};

TEST_F(TeamPlayViewTest, ATeamMadeInTheHallShowsTheLeaderAloneWithTheLeadersButtons) {
    TeamPlayView* view = openOwnTeam();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_teamName->getString(), "Me(1/5)");
    // 50 is the depth of the leader's place at the top of the list.
    EXPECT_EQ(rowDepths(view), std::vector<float>{50});
    EXPECT_EQ(rows(view)[0]->m_playerName->getString(), "Me");
    EXPECT_TRUE(view->m_startBtn->isVisible());
    EXPECT_TRUE(view->m_inviteBtn->isVisible());
    EXPECT_TRUE(view->m_add->isVisible());
    EXPECT_EQ(view->m_startBtn->getTitleForState(engine::Control::State::NORMAL),
              lang("start_game"));
}

TEST_F(TeamPlayViewTest, AJoinedTeamHidesTheLeadersButtonsAndTheOtherRowsButtons) {
    // The own account stands between the leader and another member, so rows 0 and 2 are other
    // people's and row 1 is the own one.
    TeamPlayView* view = openTeamOf(5, {player(5, "Ann"), player(kSelf, "Me"), player(6, "Bob")});
    EXPECT_EQ(view->m_teamName->getString(), "Team5(3/5)");
    EXPECT_FALSE(view->m_startBtn->isVisible());
    EXPECT_FALSE(view->m_inviteBtn->isVisible());
    EXPECT_FALSE(view->m_add->isVisible());
    const std::vector<TeamPlayCell*> shown = rows(view);
    ASSERT_EQ(shown.size(), 3u);
    // The leader's row is checked with the ordinary member's: a member who does not lead gets no
    // button on either.
    for (const TeamPlayCell* row : {shown[0], shown[2]}) {
        EXPECT_FALSE(row->m_extBtn->isVisible()) << row->m_playerName->getString();
        EXPECT_FALSE(row->m_btnIcon->isVisible());
        EXPECT_FALSE(row->m_editNickName->isVisible());
    }
    EXPECT_TRUE(shown[1]->m_editNickName->isVisible()) << "the own row renames";
    ASSERT_NE(shown[1]->m_editBox, nullptr);
    EXPECT_EQ(shown[1]->m_editBox->getText(), "Me");
}

// The depth depends on the role and not on the list index: the leader takes 50, and the others
// follow at 130, 210 and so on, 80 apart, in the order of the list.
TEST_F(TeamPlayViewTest, RowsStandBelowTheLeadersRowInListOrder) {
    struct Case {
        const char* name;
        std::vector<game::account_info_main> members;
        std::vector<float> depths;
        const char* count;
    };
    // In "leader last" the depths still come out as 50, 130, so the leader's row is also first
    // among the children. Without a leader the top place stays empty and the rows begin at 130. A
    // second entry for the leader adds no row, yet the title counts list entries and says 2.
    const Case cases[] = {
        {"leader first", {player(5, "Ann"), player(6, "Bob")}, {50, 130}, "(2/5)"},
        {"leader last", {player(6, "Bob"), player(5, "Ann")}, {50, 130}, "(2/5)"},
        {"no leader", {player(6, "Bob"), player(7, "Cid")}, {130, 210}, "(2/5)"},
        {"leader twice", {player(5, "Ann"), player(5, "Ann")}, {50}, "(2/5)"},
        {"nobody", {}, {}, "(0/5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeamPlayView* view = openTeamOf(5, c.members);
        EXPECT_EQ(rowDepths(view), c.depths);
        EXPECT_EQ(view->m_teamName->getString(), std::string("Team5") + c.count);
    }
}

TEST_F(TeamPlayViewTest, ATeamUpdateFromTheServerRebuildsTheRows) {
    TeamPlayView* view = openOwnTeam();
    // The served record replaces what the lobby was opened with, its name included, so the title
    // goes from "Me(1/5)" to "Team9(2/5)".
    serveTeam(kSelf, {player(kSelf, "Me"), player(6, "Bob")});
    deliver();
    EXPECT_EQ(view->m_teamName->getString(), "Team9(2/5)");
    ASSERT_EQ(rows(view).size(), 2u);
    EXPECT_EQ(rows(view)[1]->m_playerName->getString(), "Bob");
    EXPECT_TRUE(rows(view)[1]->m_extBtn->isVisible()) << "the leader may remove him";
}

TEST_F(TeamPlayViewTest, TheLeadersMemberPopupMovesBetweenRowsAndASecondTapClosesIt) {
    TeamPlayView* view =
        openTeamOf(kSelf, {player(kSelf, "Me"), player(6, "Bob"), player(7, "Cid")});
    const std::vector<TeamPlayCell*> shown = rows(view);
    // The heights are taken before the first tap, as the pop-up is expected to stand at the height
    // of the row whose button opened it.
    const float bob = shown[1]->getPositionY();
    const float cid = shown[2]->getPositionY();

    tap(shown[1]->m_extBtn.get());
    ASSERT_NE(popup(view), nullptr);
    EXPECT_EQ(popup(view)->getUid(), 6u);
    EXPECT_EQ(popup(view)->getPositionY(), bob);
    // A tap on another row while a pop-up is open moves it in one step, with no closing tap
    // between.
    tap(shown[2]->m_extBtn.get());
    ASSERT_NE(popup(view), nullptr);
    EXPECT_EQ(popup(view)->getUid(), 7u);
    // The count proves that Bob's pop-up was removed and does not lie hidden behind Cid's, which
    // popup() alone could not tell.
    EXPECT_EQ(view->m_rootNode->getChildrenCount(), 1u);
    EXPECT_EQ(view->getPopupRowPosition(), cid);
    // The same row again: its height equals the remembered one, so the tap closes the pop-up and
    // resets the height to kNoPopup.
    tap(shown[2]->m_extBtn.get());
    EXPECT_EQ(popup(view), nullptr);
    EXPECT_EQ(view->getPopupRowPosition(), TeamPlayView::kNoPopup);
}

// The rebuild removes the pop-up but leaves its row height remembered. The next tap at that height
// is therefore taken as the closing tap and merely clears it, and the tap after that opens the
// pop-up again.
TEST_F(TeamPlayViewTest, ARebuildClosesThePopupAndTheNextTapOnThatRowOnlyForgetsIt) {
    TeamPlayView* view = openTeamOf(kSelf, {player(kSelf, "Me"), player(6, "Bob")});
    tap(rows(view)[1]->m_extBtn.get());
    ASSERT_NE(popup(view), nullptr);
    // The same two members are served, so Bob's new row stands at the height of the old one and
    // matches the remembered value.
    serveTeam(kSelf, {player(kSelf, "Me"), player(6, "Bob")});
    deliver();
    EXPECT_EQ(popup(view), nullptr);
    tap(rows(view)[1]->m_extBtn.get());
    EXPECT_EQ(popup(view), nullptr);
    tap(rows(view)[1]->m_extBtn.get());
    EXPECT_NE(popup(view), nullptr);
}

TEST_F(TeamPlayViewTest, ThePopupsBootButtonAsksToRemoveThatMember) {
    TeamPlayView* view = openTeamOf(kSelf, {player(kSelf, "Me"), player(6, "Bob")});
    tap(rows(view)[1]->m_extBtn.get());
    TeamPlayCellTemp* shown = popup(view);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_bootBtn->getCurrentTitle(), lang("quit_team"));
    EXPECT_EQ(shown->m_remarkBtn->getCurrentTitle(), lang("remark_name"));
    // The remark button must send no kick and must leave the pop-up in place, since the boot
    // button is tapped next through the same pointer.
    tap(shown->m_remarkBtn.get());
    EXPECT_TRUE(stub().recordsOf<game::c2s_team_kick>().empty());
    tap(shown->m_bootBtn.get());
    const auto kicks = stub().recordsOf<game::c2s_team_kick>();
    ASSERT_EQ(kicks.size(), 1u);
    EXPECT_EQ(kicks[0].uid, 6u);
    // The kick is a request. The lobby does not remove the row by itself but waits for the server
    // to send the changed team.
    EXPECT_EQ(rows(view).size(), 2u) << "until the server's next team record";
}

TEST_F(TeamPlayViewTest, TeamErrorsOneAndThreeReturnToTheLobbyAndOthersChangeNothing) {
    struct Case {
        std::uint32_t code;
        bool toLobby;
    };
    for (const Case& c : {Case{1, true}, Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.code);
        TeamPlayView* view = openOwnTeam();
        serveTeamError(c.code);
        deliver();
        if (c.toLobby) {
            EXPECT_NE(dynamic_cast<LoginScene*>(currentScreen()), nullptr);
        } else {
            // Comparing with the pointer, not the type, also rules out that a new lobby was opened
            // in place of the old one.
            EXPECT_EQ(currentScreen(), view);
        }
        endFrame();
    }
}

// The error text holds the mark "[0]" where the team's name goes. The finished toast is limited to
// 199 characters, so a short name appears whole and a 300-character one fills the toast exactly to
// the limit.
TEST_F(TeamPlayViewTest, ABrokenUpTeamsToastCarriesTheTeamsNameCutAt199Characters) {
    struct Case {
        std::string team;
        bool whole;
    };
    const Case cases[] = {{"Lions", true}, {std::string(300, 'x'), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team.size());
        open(TeamInfo{kSelf, c.team, {}});
        serveTeamError(3);
        deliver();
        // The toast is read after one more frame has run.
        frames(1);
        const std::string toast = toastText();
        EXPECT_NE(dynamic_cast<LoginScene*>(currentScreen()), nullptr);
        EXPECT_EQ(toast.find("[0]"), std::string::npos);
        if (c.whole) {
            EXPECT_NE(toast.find(c.team), std::string::npos) << toast;
        } else {
            EXPECT_EQ(toast.size(), 199u);
        }
    }
}

// The character takes three bytes in UTF-8. In a text made of it alone, a cut at 199 bytes would
// keep 66 whole characters and one byte of the next (66 x 3 + 1), so the limit has to count
// characters. The length is measured in characters here for the same reason.
TEST_F(TeamPlayViewTest, TheCutNeverSplitsACharacter) {
    std::string team;
    for (int i = 0; i < 300; ++i) {
        team += "\u961f";
    }
    open(TeamInfo{kSelf, team, {}});
    serveTeamError(3);
    deliver();
    frames(1);
    EXPECT_EQ(engine::utf8::length(toastText()), 199u);
}

TEST_F(TeamPlayViewTest, EnteringSwitchesTheBannerOffAndLeavingSwitchesItOn) {
    // The flag is set first, so that finding it off afterwards can be the work of the lobby alone.
    invites().setDisplayFlag(true);
    openOwnTeam();
    EXPECT_FALSE(invites().getDisplayFlag());
    screens().addSceneBySlot(SceneSlot::MAIN, LoginScene::create(), true);
    EXPECT_TRUE(invites().getDisplayFlag());
}

TEST_F(TeamPlayViewTest, TheLobbyTakesEveryTouchWhileItIsOnTheStage) {
    TeamPlayView* view = openOwnTeam();
    ASSERT_NE(view, nullptr);
    int heardBelow = 0;
    engine::Node* witness = addTouchWitness(stage(), [&] { ++heardBelow; });
    // The negative order puts the witness below the lobby. Added later with the default order, it
    // would lie above and hear the touch first.
    stage()->reorderChild(witness, -1);
    finger::tap(engine::Vec2(5, 5));
    EXPECT_EQ(heardBelow, 0);

    // The control half of the test: with the lobby gone the same tap reaches the witness, which
    // shows that the silence before came from the lobby and not from a witness that hears nothing.
    view->removeFromParent();
    finger::tap(engine::Vec2(5, 5));
    EXPECT_EQ(heardBelow, 1);
}

TEST_F(TeamPlayViewTest, TheLobbyPumpsTheHubEveryFrame) {
    TeamPlayView* view = openOwnTeam();
    game::s2c_team_info team;
    team.leader_uid = kSelf;
    team.name = "Renamed";
    // The record is handed straight to the hub and no deliver() follows. The new title can then
    // appear only if the lobby itself drives the hub while the frames run.
    hub().onTeamInfo(team);
    answerAccounts({player(kSelf, "Me")});
    frames(2);
    EXPECT_EQ(view->m_teamName->getString(), "Renamed(1/5)");
}

TEST_F(TeamPlayViewTest, StartOpensTheBattleAndCloseLeavesTheTeamForTheLobby) {
    TeamPlayView* view = openOwnTeam();
    tap(view->m_startBtn.get());
    EXPECT_NE(dynamic_cast<WorldScene*>(currentScreen()), nullptr);
    // The battle request goes out once, and the count of leave requests at the end of the test
    // shows that starting does not leave the team.
    EXPECT_EQ(stub().countOf(type::c2s_new_game), 1u);
    endFrame();

    openOwnTeam();
    // The handler is called directly with a null sender, so it must not use the control it is
    // given.
    dynamic_cast<TeamPlayView*>(currentScreen())->onCloseClick(nullptr, {});
    EXPECT_NE(dynamic_cast<LoginScene*>(currentScreen()), nullptr);
    EXPECT_EQ(stub().countOf(type::c2s_team_leave), 1u);
}

TEST_F(TeamPlayViewTest, TheInviteButtonOpensTheDialogOverTheLobby) {
    TeamPlayView* view = openOwnTeam();
    tap(view->m_inviteBtn.get());
    ASSERT_EQ(view->m_showNode->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<TeamInviteView*>(view->m_showNode->getChildren().front()), nullptr);
}

TEST_F(TeamPlayViewTest, TheOwnRowsButtonGivesAGeneratedNameStoredOnlyWhileLoggedIn) {
    // The logged-in pass has to come first, because the disconnect in the second pass is not
    // undone.
    for (const bool loggedIn : {true, false}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        if (!loggedIn) {
            hub()._gameStatus.onServerDisconnected();
        }
        // Drops the requests of the login, and of the pass before, so that namesSaved() counts
        // this pass alone.
        stub().clearRequests();
        TeamPlayCell* own = rows(openOwnTeam())[0];
        // On the own row this button generates a name, while on another member's row the leader
        // gets the pop-up from it.
        tap(own->m_extBtn.get());
        const std::string generated = own->m_editBox->getText();
        EXPECT_NE(generated, "Me");
        EXPECT_EQ(namesSaved(),
                  loggedIn ? std::vector<std::string>{generated} : std::vector<std::string>{});
        own->m_editBox->setText("Neo");
        own->m_editBox->pressReturn();
        // Logged in, the generated name and "Neo" make two saves. Logged out, both names reach the
        // edit box but none is sent.
        EXPECT_EQ(namesSaved().size(), loggedIn ? 2u : 0u);
        endFrame();
    }
}

TEST_F(TeamPlayViewTest, ABlankNameIsReplacedByAGeneratedOneWhichIsStored) {
    TeamPlayCell* own = rows(openOwnTeam())[0];
    stub().clearRequests();
    own->m_editBox->setText("   ");
    own->m_editBox->pressReturn();
    const std::string generated = own->m_editBox->getText();
    EXPECT_FALSE(generated.empty());
    EXPECT_NE(generated, "   ");
    // A single save with the generated name: the blank text itself is not sent before it is
    // replaced.
    EXPECT_EQ(namesSaved(), std::vector<std::string>{generated});
    frames(1);
    EXPECT_EQ(toastText(), lang("empty_name"));
}

// The replacement layout binds m_teamName to a sprite, which is the wrong kind, and names no other
// member. The lobby must still be created, log the mismatch, and get through its handlers with
// those members unset.
TEST_F(TeamPlayViewTest, DocumentsWithoutTheMembersLeaveThemAloneAndLogWrongKinds) {
    TemporaryResourceRoot resources("teamplayview");
    resources.write("layout/TeamPlayView.json",
                    R"({"root": {"type": "Node", "children": [
                        {"type": "Sprite", "member": "m_teamName"}]}})");
    // The capture has to exist before the view is created, since the mismatch is logged while the
    // layout is being read.
    LogCapture log;
    TeamPlayView* view = openTeamOf(5, {player(5, "Ann"), player(6, "Bob")});
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(log.contains("Classes/UI/TeamPlayView function:onAssignCCBMemberVariable"));
    // The handlers are called directly because this layout has no buttons or rows to tap.
    view->toggleMemberPopup(0, 6);
    view->onInviteClick(nullptr, {});
    serveTeam(5, {player(5, "Ann")});
    deliver();
    // Code 2 is used because it leaves the lobby open. Codes 1 and 3 would replace the screen, and
    // the final check could not hold.
    serveTeamError(2);
    deliver();
    EXPECT_EQ(currentScreen(), view);
}

}  // namespace

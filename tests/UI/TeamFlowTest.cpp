// Whole team games against the fake connection: a leader makes a team, invites, is joined and
// starts; an invited player accepts from the banner and is taken into the battle by the server.
#include <gtest/gtest.h>

#include "Server/MessageTypes.h"
#include "TeamFixture.h"
#include "UI/BgLayer.h"
#include "UI/LoginScene.h"
#include "UI/MainLayer.h"
#include "UI/TeamInviteCell.h"
#include "UI/TeamInviteView.h"
#include "UI/TeamPlayView.h"
#include "UI/WorldScene.h"

namespace {

namespace type = game::message_type;

// The uid shows up again in texts and keys below, as in "Team9" and the invitation key "9".
constexpr std::uint64_t kLeader = 9;
constexpr std::uint64_t kFriend = 5;

using TeamFlowTest = TeamFixture;

// The leader's side from login to battle. The team's name first comes from the player's own, and
// changes to the server's once the team message has been delivered.
TEST_F(TeamFlowTest, ALeaderCreatesATeamInvitesIsJoinedAndStarts) {
    logIn(player(kLeader, "Lea"));
    screens().onLoadingFinished();
    auto* hall = dynamic_cast<LoginScene*>(currentScreen());
    ASSERT_NE(hall, nullptr);
    tap(hall->getFrame()->getLoginPanel()->m_teamBtn);
    auto* lobby = dynamic_cast<TeamPlayView*>(currentScreen());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(stub().countOf(type::c2s_team_create), 1u);
    EXPECT_EQ(lobby->m_teamName->getString(), "Lea(1/5)");
    EXPECT_FALSE(invites().getDisplayFlag());

    tap(lobby->m_inviteBtn.get());
    auto* dialog = dynamic_cast<TeamInviteView*>(lobby->m_showNode->getChildren().at(0));
    ASSERT_NE(dialog, nullptr);
    // The list brings uids alone; the name for the row comes with the account record answered
    // next.
    game::s2c_random_online_list online;
    online.list = {kFriend};
    hub().onFoundOnlineUser(online);
    answerAccounts({player(kFriend, "Ann")});
    // One frame of 0.25 s is enough here, because the hub ticks twice as often while the dialog is
    // open.
    frames(1);
    auto* row = dynamic_cast<TeamInviteCell*>(dialog->getTableView()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    tap(row->m_unselect.get());
    tap(dialog->m_inviteBtn.get());
    const auto sent = stub().recordsOf<game::c2s_team_invite>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].uid, kFriend);

    serveTeam(kLeader, {player(kLeader, "Lea"), player(kFriend, "Ann")});
    // Sending the invitation has closed the dialog, so the hub is back to a tick every 0.5 s,
    // which takes two frames.
    frames(2);
    EXPECT_EQ(lobby->m_teamName->getString(), "Team9(2/5)");

    tap(lobby->m_startBtn.get());
    EXPECT_NE(dynamic_cast<WorldScene*>(currentScreen()), nullptr);
    EXPECT_EQ(stub().countOf(type::c2s_new_game), 1u);
    EXPECT_FALSE(invites().getDisplayFlag());
}

// The invited side: the banner replaces the dialog, and the battle starts on the server's message
// without a tap on a start button.
TEST_F(TeamFlowTest, AnInvitedPlayerAcceptsFromTheBannerAndTheServerStartsTheGame) {
    logIn(player(kFriend, "Ann"));
    screens().onLoadingFinished();
    pushInvitation(player(kLeader, "Lea"));
    deliver();
    frames(1);
    ASSERT_EQ(invites().getCurrentKey(), "9");
    // Looks for the accept button by its tag inside the banner's last child.
    tap(invites().getBanner()->getChildren().back()->getChildByTag(InviteManager::kYesTag));
    const auto accepts = stub().recordsOf<game::c2s_team_accept>();
    ASSERT_EQ(accepts.size(), 1u);
    EXPECT_EQ(accepts[0].uid, kLeader);

    // The team message must echo the token of the accept just sent, so it is read from the
    // recorded message and not made up.
    serveTeam(kLeader, {player(kLeader, "Lea"), player(kFriend, "Ann")}, accepts[0].token);
    deliver();
    auto* lobby = dynamic_cast<TeamPlayView*>(currentScreen());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->m_teamName->getString(), "Team9(2/5)");
    EXPECT_FALSE(lobby->m_startBtn->isVisible()) << "only the leader starts";
    EXPECT_EQ(invites().getBanner(), nullptr);

    hub().onTeamStart({});
    frames(1);
    EXPECT_NE(dynamic_cast<WorldScene*>(currentScreen()), nullptr);
    // Exactly one request for a new game, although it was the server that started it.
    EXPECT_EQ(stub().countOf(type::c2s_new_game), 1u);
}

}  // namespace

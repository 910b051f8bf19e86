// The team invitation dialog over the team lobby: its two lists, the rows' status and ticks,
// tick-all, and the invitations it sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "Server/MessageTypes.h"
#include "TeamFixture.h"
#include "UI/LoginScene.h"
#include "UI/TeamInviteCell.h"
#include "UI/TeamInviteView.h"
#include "UI/TeamPlayView.h"
#include "engine/UserDefault.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

namespace {

namespace type = game::message_type;

// The own player, who also leads the team, so the lobby offers the invite button.
constexpr std::uint64_t kSelf = 9;

class TeamInviteViewTest : public TeamFixture {
protected:
    // The login comes before the lobby, whose team names this player as leader. The stored recent
    // teammates are emptied, because a list saved by another test would otherwise fill the recent
    // tab.
    void SetUp() override {
        TeamFixture::SetUp();
        logIn(player(kSelf, "Me"));
        engine::UserDefault::getInstance().setStringForKey(recentKey(), "");
        lobby_ = TeamPlayView::create(TeamInfo{kSelf, "Me", {}});
        screens().addSceneBySlot(SceneSlot::MAIN, lobby_, true);
    }

    // Points into the configuration's own string, so it is valid for as long as that string is
    // left unchanged.
    static const char* recentKey() {
        return GameConfig::instance()._userReferenceKey.recentTeammates.c_str();
    }

    // The leader's invite button opens the dialog.
    TeamInviteView* openDialog() {
        tap(lobby_->m_inviteBtn.get());
        const auto& shown = lobby_->m_showNode->getChildren();
        // Null when the tap opened nothing, or when the topmost child is not the invitation
        // dialog.
        return shown.empty() ? nullptr : dynamic_cast<TeamInviteView*>(shown.back());
    }
    // The dialog is opened first, so that its request is waiting when the answer comes.
    TeamInviteView* openDialogWith(const std::vector<game::account_info_main>& online) {
        TeamInviteView* dialog = openDialog();
        serveOnline(online);
        return dialog;
    }

    // The server proposes `players` as online, the answer reaching the dialog in the next tick.
    void serveOnline(const std::vector<game::account_info_main>& players) {
        // Three steps make one answer: the uids, the records behind them, and the hub's tick that
        // hands both to the dialog.
        game::s2c_random_online_list list;
        for (const game::account_info_main& record : players) {
            list.list.push_back(record.uid);
        }
        hub().onFoundOnlineUser(list);
        answerAccounts(players);
        deliver();
    }
    // The stored recent teammates are `players`, whose records the server gives.
    void switchToRecent(TeamInviteView* dialog,
                        const std::vector<game::account_info_main>& players) {
        // The uids are joined by commas without blanks, so players 7 and 8 would be stored as
        // "7,8". The string is written before the tap, so that the tab finds it when it opens.
        std::string stored;
        for (const game::account_info_main& record : players) {
            stored += (stored.empty() ? "" : ",") + std::to_string(record.uid);
        }
        engine::UserDefault::getInstance().setStringForKey(recentKey(), stored);
        tap(dialog->m_recentBtn.get());
        answerAccounts(players);
        deliver();
    }

    // Uses a player's place in the list as the index of the table cell. Gives null for a uid that
    // is not listed or has no cell, so a test that follows the pointer must have served that
    // player first.
    static TeamInviteCell* rowOf(const TeamInviteView* dialog, std::uint64_t uid) {
        const auto& listed = dialog->getListedPlayers();
        for (std::size_t index = 0; index < listed.size(); ++index) {
            if (listed[index].uid == uid) {
                return dynamic_cast<TeamInviteCell*>(dialog->getTableView()->cellAtIndex(index));
            }
        }
        return nullptr;
    }
    // The uids in the order in which the invitations were sent, which the test of ascending order
    // relies on.
    std::vector<std::uint64_t> invited() {
        std::vector<std::uint64_t> uids;
        for (const auto& invite : stub().recordsOf<game::c2s_team_invite>()) {
            uids.push_back(invite.uid);
        }
        return uids;
    }

    TeamPlayView* lobby_ = nullptr;
};

// The button of the open tab is the disabled one. Its title is therefore read for the disabled
// state, while the invite button's is read as the current title.
TEST_F(TeamInviteViewTest, OpensOnTheOnlineTabAskingForOnlinePlayers) {
    TeamInviteView* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->m_onlineBtn->isEnabled());
    EXPECT_TRUE(dialog->m_recentBtn->isEnabled());
    EXPECT_FALSE(dialog->m_select->isVisible());
    EXPECT_EQ(dialog->m_nameLabel->getString(), lang("user_name"));
    EXPECT_EQ(dialog->m_onlineBtn->getTitleForState(engine::Control::State::DISABLED),
              lang("online_player"));
    EXPECT_EQ(dialog->m_inviteBtn->getCurrentTitle(), lang("send_invitation"));
    EXPECT_EQ(stub().countOf(type::c2s_random_online_list), 1u);
}

TEST_F(TeamInviteViewTest, InputStaysOffUntilTheListArrives) {
    openDialog();
    EXPECT_FALSE(inputEnabled());
    // A frame does bring a tick of the hub with the dialog open, so input stays off for want of an
    // answer and not for want of a tick.
    frames(1);
    EXPECT_FALSE(inputEnabled()) << "the hub's tick brought no answer";
    serveOnline({player(5, "Ann")});
    EXPECT_TRUE(inputEnabled());
}

// The team error leads back to the login scene while the list is still awaited. Input has to
// return with the dialog's departure, since the answer that would have restored it does not come.
TEST_F(TeamInviteViewTest, LeavingTheStageWithAListAwaitedGivesInputBack) {
    openDialog();
    ASSERT_FALSE(inputEnabled());
    serveTeamError(1);
    deliver();
    EXPECT_NE(dynamic_cast<LoginScene*>(currentScreen()), nullptr);
    EXPECT_TRUE(inputEnabled());
}

TEST_F(TeamInviteViewTest, AListThatTimesOutGivesInputBack) {
    // The clock is set up before the dialog opens, so that the request and the timeout are
    // measured on the same time.
    ManualClock clock(1'700'000'000'000);
    openDialog();
    // One millisecond past the limit; the tick that follows is what notices it.
    clock.advance(GameConfig::instance().accountQueryTimeoutMs + 1);
    deliver();
    EXPECT_TRUE(inputEnabled());
}

// The own record stands between two others, so dropping it must keep the order of the rest. The
// table has to agree with the list, with two cells for two players.
TEST_F(TeamInviteViewTest, TheOnlineListShowsEveryoneButTheOwnPlayer) {
    TeamInviteView* dialog =
        openDialogWith({player(5, "Ann"), player(kSelf, "Me"), player(6, "Bob")});
    std::vector<std::string> names;
    for (const game::account_info_main& listed : dialog->getListedPlayers()) {
        names.push_back(listed.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(dialog->getTableView()->getNumberOfCells(), 2u);
    ASSERT_NE(rowOf(dialog, 6), nullptr);
    EXPECT_EQ(rowOf(dialog, 6)->m_playerName->getString(), "Bob");
}

// Each status is tried with and without a tick. A tick passed in for a player who is not online
// must not show, which is why the expectation combines both conditions.
TEST_F(TeamInviteViewTest, ARowShowsItsStatusAndOnlyAnOnlinePlayerCanBeTicked) {
    struct Case {
        std::uint32_t status;
        const char* textKey;
        const char* light;
        bool tickable;
    };
    const Case cases[] = {
        {0, "off_line", "prompt_gray.png", false},     {1, "on_line", "prompt_green.png", true},
        {2, "free_style", "prompt_red.png", false},    {3, "team_contest", "prompt_red.png", false},
        {4, "ready_to_play", "prompt_red.png", false},
    };
    // The empty list is enough: the dialog is needed here as the owner passed to setData, and the
    // rows are made by hand.
    TeamInviteView* dialog = openDialogWith({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        for (const bool ticked : {false, true}) {
            LogCapture log;
            TeamInviteCell* row = TeamInviteCell::create();
            row->setData(player(5, "Ann", c.status), dialog, ticked);
            EXPECT_EQ(row->m_state->getString(), lang(c.textKey));
            EXPECT_TRUE(shows(row->m_stateIcon.get(), c.light));
            EXPECT_EQ(row->m_unselect->isVisible(), c.tickable);
            EXPECT_EQ(row->m_select->isVisible(), c.tickable && ticked);
            // This text is logged for status 0 and must be absent for the others. The capture is
            // made anew in each round, so an earlier row cannot account for it.
            EXPECT_EQ(log.contains("-------0"), c.status == 0);
        }
    }
}

// What stays is the part that depends on the status. The name does change to Bob, but the status
// text and the tick are still Ann's, because 7 matches no known status.
TEST_F(TeamInviteViewTest, AnUnknownStatusLeavesTheRowAsItWas) {
    TeamInviteView* dialog = openDialogWith({});
    TeamInviteCell* row = TeamInviteCell::create();
    row->setData(player(5, "Ann", 1), dialog, true);
    row->setData(player(6, "Bob", 7), dialog, false);
    EXPECT_EQ(row->m_playerName->getString(), "Bob");
    EXPECT_EQ(row->m_state->getString(), lang("on_line"));
    EXPECT_TRUE(row->m_select->isVisible());
}

// Ticks belong to uids and not to rows, so Bob's outlives the lists being replaced twice. Cid was
// listed in between but not ticked, and gets no invitation.
TEST_F(TeamInviteViewTest, ATickSurvivesASwitchToRecentAndBackAndIsInvited) {
    const std::vector<game::account_info_main> online = {player(5, "Ann"), player(6, "Bob")};
    TeamInviteView* dialog = openDialogWith(online);
    tap(rowOf(dialog, 6)->m_unselect.get());
    EXPECT_TRUE(rowOf(dialog, 6)->m_select->isVisible());
    EXPECT_FALSE(rowOf(dialog, 5)->m_select->isVisible());

    switchToRecent(dialog, {player(7, "Cid")});
    EXPECT_TRUE(dialog->m_onlineBtn->isEnabled());
    EXPECT_FALSE(dialog->m_recentBtn->isEnabled());
    ASSERT_EQ(dialog->getListedPlayers().size(), 1u);
    EXPECT_EQ(dialog->getListedPlayers()[0].uid, 7u);

    tap(dialog->m_onlineBtn.get());
    // Coming back to the tab needs a fresh answer from the server before there are rows to look
    // at.
    serveOnline(online);
    EXPECT_TRUE(rowOf(dialog, 6)->m_select->isVisible());
    tap(dialog->m_inviteBtn.get());
    EXPECT_EQ(invited(), std::vector<std::uint64_t>{6});
    EXPECT_EQ(lobby_->m_showNode->getChildrenCount(), 0u) << "closed";
}

// The box stays visible under the tick, so a second tap on it reaches the row and takes the tick
// away. Bob's status 2 hides his box, and the tap lands where it would have been.
TEST_F(TeamInviteViewTest, ASecondTapOnATickBoxUnticksAndAnOfflineRowIgnoresTaps) {
    TeamInviteView* dialog = openDialogWith({player(5, "Ann"), player(6, "Bob", 2)});
    tap(rowOf(dialog, 5)->m_unselect.get());
    tap(rowOf(dialog, 5)->m_unselect.get());
    tap(rowOf(dialog, 6)->m_unselect.get());
    EXPECT_TRUE(dialog->getTickedPlayers().empty());
    EXPECT_FALSE(rowOf(dialog, 5)->m_select->isVisible());
    EXPECT_FALSE(rowOf(dialog, 6)->m_select->isVisible());
}

// Bob's status 3 keeps him out of tick-all, which leaves 5 and 7. The second tap clears the whole
// set, and the rows have to follow it both times.
TEST_F(TeamInviteViewTest, TickAllTicksTheOnlinePlayersListedAndASecondTickAllClearsThem) {
    TeamInviteView* dialog =
        openDialogWith({player(5, "Ann"), player(6, "Bob", 3), player(7, "Cid")});
    tap(dialog->m_unselect.get());
    EXPECT_TRUE(dialog->m_select->isVisible());
    EXPECT_EQ(dialog->getTickedPlayers(), (std::set<std::uint64_t>{5, 7}));
    EXPECT_TRUE(rowOf(dialog, 7)->m_select->isVisible()) << "the rows show it";
    EXPECT_FALSE(rowOf(dialog, 6)->m_select->isVisible());
    tap(dialog->m_unselect.get());
    EXPECT_FALSE(dialog->m_select->isVisible());
    EXPECT_TRUE(dialog->getTickedPlayers().empty());
    EXPECT_FALSE(rowOf(dialog, 5)->m_select->isVisible());
}

// The players are listed and ticked in the order 30, 4, 12. The ticked uids are kept in an ordered
// set, so the invitations leave as 4, 12, 30.
TEST_F(TeamInviteViewTest, InvitationsGoOutInAscendingUidAndCloseTheDialog) {
    TeamInviteView* dialog =
        openDialogWith({player(30, "Ann"), player(4, "Bob"), player(12, "Cid")});
    for (const std::uint64_t uid : {30, 4, 12}) {
        tap(rowOf(dialog, uid)->m_unselect.get());
    }
    tap(dialog->m_inviteBtn.get());
    EXPECT_EQ(invited(), (std::vector<std::uint64_t>{4, 12, 30}));
    EXPECT_EQ(lobby_->m_showNode->getChildrenCount(), 0u);
}

// A player is ticked before closing; without one there would be nothing to send in the first
// place.
TEST_F(TeamInviteViewTest, CloseSendsNothing) {
    TeamInviteView* dialog = openDialogWith({player(5, "Ann")});
    tap(rowOf(dialog, 5)->m_unselect.get());
    dialog->onCloseClick(nullptr, {});
    EXPECT_TRUE(invited().empty());
    EXPECT_EQ(lobby_->m_showNode->getChildrenCount(), 0u);
}

TEST_F(TeamInviteViewTest, WithTheLobbyBelowTheHubTicksTwiceAsOften) {
    // Only its address matters, as the key under which the callback is registered and later
    // removed.
    int ownerTag = 0;
    // A set, because with a tick in every second frame two errors arrive together and must count
    // as one delivery.
    std::set<unsigned> framesDelivered;
    unsigned frame = 0;
    hub()._teamDataManager.RegisterTeamErrorCallback(
        &ownerTag, [&](const game::s2c_team_error&) { framesDelivered.insert(frame); });
    auto errorsPerFrame = [&] {
        framesDelivered.clear();
        // Runs on the outer variable, which the callback reads to learn the current frame.
        for (frame = 0; frame < 4; ++frame) {
            // Error 2 leaves the lobby on the stage, so the dialog can still be opened for the
            // second measurement.
            serveTeamError(2);
            frames(1);
        }
        return framesDelivered.size();
    };
    EXPECT_EQ(errorsPerFrame(), 2u) << "the lobby alone: a tick every 0.5 s";
    openDialogWith({});
    EXPECT_EQ(errorsPerFrame(), 4u) << "with the dialog: 4 ticks in 1 s";
    // The callback refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    hub()._teamDataManager.UnregisterTeamErrorCallback(&ownerTag);
}

}  // namespace

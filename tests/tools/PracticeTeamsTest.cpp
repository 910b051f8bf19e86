// The practice server's teams: who hears what for each request, and every refusal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/practice/PracticeTeams.h"

namespace {

using Texts = std::vector<std::string>;

// The value, 115964116996, needs more than 32 bits. A token cut to 32 bits on its way back would
// read 4 and fail the comparisons.
constexpr std::uint64_t kAcceptToken = (27ull << 32) | 4;

// Lists uids in the order given, so the tests also pin the order of members: {2, 3} gives "[2,3]"
// and an empty list gives "[]".
std::string ids(const std::vector<std::uint64_t>& uids) {
    std::string text = "[";
    for (const std::uint64_t uid : uids) {
        // The opening bracket already counts as one character, so a size above 1 means a uid has
        // been written and a comma is due.
        text += (text.size() > 1 ? "," : "") + std::to_string(uid);
    }
    return text + "]";
}

// "uid info leader name [members] token", "uid error code token" or "uid push inviter".
Texts texts(const PracticeTeams::Notices& notices) {
    // One text per notice, in the order the teams returned them. Comparing whole lists therefore
    // checks who hears something, in what order, and that nobody else does.
    Texts out;
    for (const PracticeTeams::Notice& notice : notices) {
        std::string text = std::to_string(notice.uid);
        // The message holds one alternative at a time, so at most one branch adds text. A message
        // of another kind would leave the bare uid, which matches no expected text.
        if (const auto* info = std::get_if<game::s2c_team_info>(&notice.message)) {
            text += " info " + std::to_string(info->leader_uid) + " " + info->name + " " +
                    ids(info->member) + " " + std::to_string(info->token);
        } else if (const auto* error = std::get_if<game::s2c_team_error>(&notice.message)) {
            text += " error " + std::to_string(error->error) + " " + std::to_string(error->token);
        } else if (const auto* push = std::get_if<game::s2c_team_push>(&notice.message)) {
            text += " push " + std::to_string(push->uid);
        }
        out.push_back(text);
    }
    return out;
}

// Each kind of request carries its own token, 6 here and 8 for a kick, so an answer shows which
// request it belongs to.
game::c2s_team_invite invite(std::uint64_t uid) { return game::c2s_team_invite{{uid, 6}}; }
game::c2s_team_accept accept(std::uint64_t inviter) {
    return game::c2s_team_accept{{inviter, kAcceptToken}};
}
game::c2s_team_kick kick(std::uint64_t uid) { return game::c2s_team_kick{{uid, 8}}; }

// Account 1 leads team "t" with 2 and 3 as members.
class TeamOfThree : public ::testing::Test {
protected:
    // The order matters: the team must exist before its leader can invite, and each account needs
    // its invitation before it accepts. The notices are dropped here, so a test compares only what
    // its own requests return.
    TeamOfThree() {
        teams_.create(1, game::c2s_team_create{"t", 5});
        for (const std::uint64_t member : {2, 3}) {
            teams_.invite(1, invite(member), true);
            teams_.accept(member, accept(1));
        }
    }

    PracticeTeams teams_;
};

// The one who asks gets its own token back and the others get 0. On the accept, account 2 sees
// kAcceptToken and the leader 0. An invite that succeeds is told to the invitee alone.
TEST(PracticeTeams, TheLeaderCreatesInvitesAndTheInviteeJoins) {
    PracticeTeams teams;
    EXPECT_EQ(texts(teams.create(1, game::c2s_team_create{"t", 5})), Texts{"1 info 1 t [] 5"});
    EXPECT_EQ(texts(teams.invite(1, invite(2), true)), Texts{"2 push 1"});
    EXPECT_EQ(texts(teams.accept(2, accept(1))),
              (Texts{"1 info 1 t [2] 0", "2 info 1 t [2] " + std::to_string(kAcceptToken)}));
    // teamOf gives 0 for an account in no team, so without this check the equality below would
    // also hold if neither had a team.
    EXPECT_NE(teams.teamOf(1), 0u);
    EXPECT_EQ(teams.teamOf(2), teams.teamOf(1));
}

TEST_F(TeamOfThree, AKickedMemberHearsItIsInNoTeamAndTheRestSeeTheTeam) {
    // The leader's answer echoes the kick's token 8, the remaining member is told with token 0,
    // and the kicked account comes last with error 1, the code that a leave from no team also
    // gets.
    EXPECT_EQ(texts(teams_.kick(1, kick(2))),
              (Texts{"1 info 1 t [3] 8", "3 info 1 t [3] 0", "2 error 1 0"}));
    EXPECT_EQ(teams_.teamOf(2), 0u);
}

TEST_F(TeamOfThree, AMemberLeavesQuietlyAndTheRestSeeTheTeam) {
    // The leaver's token 9 appears in no notice, because the leaver gets no answer; leader and
    // remaining member both see token 0.
    EXPECT_EQ(texts(teams_.leave(3, 9)), (Texts{"1 info 1 t [2] 0", "2 info 1 t [2] 0"}));
    EXPECT_EQ(teams_.teamOf(3), 0u);
}

TEST_F(TeamOfThree, TheLeaderLeavingBreaksTheTeamUpAndItsInvitationsLapse) {
    // This invitation is still open when the leader goes, so the accept at the end can show that
    // it ended with the team.
    teams_.invite(1, invite(4), true);
    // Each member is told with error 3, which sets a break-up apart from a kick, error 1, and from
    // a refusal, error 2.
    EXPECT_EQ(texts(teams_.leave(1, 9)), (Texts{"2 error 3 0", "3 error 3 0"}));
    EXPECT_EQ(teams_.teamOf(1), 0u);
    EXPECT_EQ(teams_.teamOf(2), 0u);
    EXPECT_EQ(texts(teams_.accept(4, accept(1))),
              Texts{"4 error 2 " + std::to_string(kAcceptToken)});
}

// The cases share one team and run in order, so a refusal must change nothing: a request that went
// through by mistake would also upset the cases after it.
TEST_F(TeamOfThree, RequestsThatCannotBeMetAreRefused) {
    struct Case {
        const char* what;
        std::function<PracticeTeams::Notices(PracticeTeams&)> request;
        std::string answer;
    };
    // The uid is left out because the case puts its own in front.
    const std::string refusedAccept = "error 2 " + std::to_string(kAcceptToken);
    const Case cases[] = {
        {"a second team",
         [](PracticeTeams& t) {
             return t.create(2, {"u", 7});
         },
         "2 error 2 7"},
        {"an invitee offline", [](PracticeTeams& t) { return t.invite(1, invite(9), false); },
         "1 error 2 6"},
        {"an invite by a member", [](PracticeTeams& t) { return t.invite(2, invite(9), true); },
         "2 error 2 6"},
        {"an invite of oneself", [](PracticeTeams& t) { return t.invite(1, invite(1), true); },
         "1 error 2 6"},
        {"an invitee in a team", [](PracticeTeams& t) { return t.invite(1, invite(2), true); },
         "1 error 2 6"},
        {"an invite by one in no team",
         [](PracticeTeams& t) { return t.invite(9, invite(8), true); }, "9 error 2 6"},
        {"an accept without invitation", [](PracticeTeams& t) { return t.accept(9, accept(1)); },
         "9 " + refusedAccept},
        {"a kick by a member", [](PracticeTeams& t) { return t.kick(2, kick(3)); }, "2 error 2 8"},
        {"a kick of one outside", [](PracticeTeams& t) { return t.kick(1, kick(9)); },
         "1 error 2 8"},
        {"a kick of the leader", [](PracticeTeams& t) { return t.kick(1, kick(1)); },
         "1 error 2 8"},
        {"a leave from no team", [](PracticeTeams& t) { return t.leave(9, 4); }, "9 error 1 4"},
    };
    // Each refusal is a single notice, to the one who asked, with the token of its request.
    for (const Case& c : cases) {
        EXPECT_EQ(texts(c.request(teams_)), Texts{c.answer}) << c.what;
    }
    // Account 9 turns up in many of the refused requests as asker or as target, and must still be
    // in no team after them.
    EXPECT_EQ(teams_.teamOf(9), 0u);
}

TEST_F(TeamOfThree, AFullTeamTakesNoMoreMembersUntilOneLeaves) {
    teams_.invite(1, invite(4), true);
    teams_.accept(4, accept(1));
    // Account 5 is invited while there is still room, but accepts only after account 6 has taken
    // the last place.
    teams_.invite(1, invite(5), true);
    teams_.invite(1, invite(6), true);
    teams_.accept(6, accept(1));  // four members besides the leader
    // A full team refuses at both ends: the leader's new invite here, and the accept of an earlier
    // invitation below.
    EXPECT_EQ(texts(teams_.invite(1, invite(7), true)), Texts{"1 error 2 6"});
    EXPECT_EQ(texts(teams_.accept(5, accept(1))),
              Texts{"5 error 2 " + std::to_string(kAcceptToken)});

    teams_.leave(4, 0);
    // The refused accept did not use up the invitation, so the same request now succeeds without a
    // new invite. The five notices go to the leader and to members 2, 3, 6 and 5.
    EXPECT_EQ(texts(teams_.accept(5, accept(1))).size(), 5u);
    EXPECT_EQ(teams_.teamOf(5), teams_.teamOf(1));
}

}  // namespace

/*
 * Plays the server for the team tests by building its messages and handing them to the hub.
 * Messages that name players carry uids alone, so the helpers send the matching account records
 * right after them. Most of this only queues an answer; the screens hear it in a later tick of the
 * hub. The connection made in SetUp records what the client sends, and lastAcceptToken reads from
 * it.
 */
#include "TeamFixture.h"

#include "UI/LoadingPop.h"
#include "support/Finger.h"
#include "support/WitnessedScreen.h"

void TeamFixture::SetUp() {
    LobbyFixture::SetUp();
    // The banner and the spinner are singletons, so what an earlier test left in them is cleared
    // before connecting.
    invites().rebuild();
    LoadingPop::instance().clear();
    server_ = &connect();
}

void TeamFixture::TearDown() {
    logIn(game::account_info_main{});
    LobbyFixture::TearDown();
}

void TeamFixture::tap(const engine::Node* node) { finger::tap(worldCentre(node)); }

game::account_info_main TeamFixture::player(std::uint64_t uid, const std::string& name,
                                            std::uint32_t status, const std::string& face) {
    game::account_info_main record;
    record.uid = uid;
    record.name = name;
    record.status = status;
    record.face = face;
    return record;
}

void TeamFixture::logIn(const game::account_info_main& self) {
    game::s2c_login_account answer;
    answer.token = "token";
    answer.info.main = self;
    hub()._accountDataManager.onLoginAccount(answer);
    hub()._gameStatus.onServerLogined();
}

void TeamFixture::answerAccounts(const std::vector<game::account_info_main>& records) {
    game::s2c_account_info answer;
    answer.main_info = records;
    hub().onAccountInfo(answer);
}

void TeamFixture::pushInvitation(const game::account_info_main& inviter) {
    game::s2c_team_push push;
    push.uid = inviter.uid;
    hub().onTeamPush(push);
    answerAccounts({inviter});
}

void TeamFixture::serveTeam(std::uint64_t leader,
                            const std::vector<game::account_info_main>& members,
                            std::uint64_t token) {
    game::s2c_team_info team;
    team.leader_uid = leader;
    team.name = "Team" + std::to_string(leader);
    team.token = token;
    for (const game::account_info_main& member : members) {
        // The leader travels in leader_uid and is left out of the member list, though the leader's
        // record is still answered below.
        if (member.uid != leader) {
            team.member.push_back(member.uid);
        }
    }
    hub().onTeamInfo(team);
    answerAccounts(members);
}

void TeamFixture::serveTeamError(std::uint32_t code, std::uint64_t token) {
    game::s2c_team_error error;
    error.error = code;
    error.token = token;
    hub().onTeamError(error);
}

std::uint64_t TeamFixture::lastAcceptToken() {
    const auto accepts = stub().recordsOf<game::c2s_team_accept>();
    // Gives 0 when no accept has been sent.
    return accepts.empty() ? 0 : accepts.back().token;
}

// The team screens as each test finds them: the lobby's stage with a fake connection, a fresh
// invitation banner and no spinner, and the server's part played by the test: team and account
// messages handed to the hub as the connection would, their answers reaching the screens in the
// hub's next half-second tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Server/GameRecords.h"
#include "UI/InviteManager.h"
#include "support/FakeServerStub.h"
#include "support/LobbyFixture.h"

class TeamFixture : public LobbyFixture {
protected:
    // A frame of the engine: exactly representable, so that timers count down to exact zeros.
    static constexpr float kFrame = 0.25f;

    void SetUp() override;
    // The own account goes back to uid 0.
    void TearDown() override;

    static InviteManager& invites() { return ISingleton<InviteManager>::instance(); }
    // Steps the engine `count` frames of `dt`: updates, actions, the release pool.
    static void frames(int count, float dt = kFrame) { step(dt, count); }
    // A touch that begins and ends at the middle of `node`.
    static void tap(const engine::Node* node);
    // One half-second tick of the hub, in which answers reach the screens.
    static void deliver() { hub().onInterval(0.5f); }

    static game::account_info_main player(std::uint64_t uid, const std::string& name,
                                          std::uint32_t status = 1, const std::string& face = "");
    // Logs in with `self` as the own record, as the server's answer to the login does.
    static void logIn(const game::account_info_main& self);
    // The server answers the account queries asked so far with `records`.
    static void answerAccounts(const std::vector<game::account_info_main>& records);
    // `inviter` invites the player; the banner's listener hears it at the next delivery.
    static void pushInvitation(const game::account_info_main& inviter);
    // The server reports the team of `leader`, named "Team<leader>", whose `members` include
    // the leader's record, echoing `token`; the records are answered too.
    static void serveTeam(std::uint64_t leader, const std::vector<game::account_info_main>& members,
                          std::uint64_t token = 0);
    static void serveTeamError(std::uint32_t code, std::uint64_t token = 0);

    FakeServerStub& stub() { return *server_; }
    // The token of the last accept sent.
    std::uint64_t lastAcceptToken();

private:
    FakeServerStub* server_ = nullptr;
};

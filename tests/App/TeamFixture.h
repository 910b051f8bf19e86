// The team screens as each test finds them: the screen switcher and the data hub at rest with a
// fake connection, a design view of 852 x 640 with the lobby's atlases, a fresh invitation
// banner, and the server's part played by the test: team and account messages delivered as the
// connection would, answered queries handed over in the hub's next tick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "Server/GameRecords.h"
#include "UI/InviteManager.h"

class TeamFixture : public HubFixture {
protected:
    // A frame of the engine: exactly representable, so that timers count down to exact zeros.
    static constexpr float kFrame = 0.25f;

    void SetUp() override;

    static InviteManager& invites() { return ISingleton<InviteManager>::instance(); }
    // Steps the engine `count` frames of `dt`: updates, actions, the release pool.
    static void frames(int count, float dt = kFrame);
    // A touch that begins and ends at the middle of `node`.
    static void tap(const engine::Node* node);
    // One half-second tick of the hub, in which answers reach the screens.
    static void deliver();

    static game::account_info_main player(std::uint64_t uid, const std::string& name,
                                          std::uint32_t status = 1, const std::string& face = "");
    // Logs in as `self`, as the server's answer to the login does.
    void logIn(const game::account_info_main& self);
    // The server answers the account queries asked so far with `records`.
    void answerAccounts(const std::vector<game::account_info_main>& records);
    // `inviter` invites the player; the banner's listener hears it at the next delivery.
    void pushInvitation(const game::account_info_main& inviter);
    // The token of the last accept sent.
    std::uint64_t lastAcceptToken();

    // The text of the message box on screen; "" when none shows.
    static std::string toastText();
    static bool inputEnabled();
};

// The stage of the goods screens: the lobby fixture's screen switcher, atlases, tables and
// settled hub, started on a fake connection that records what the own account sends, with an
// own account arranged by the test (balances, owned goods, look) and touches injected through
// the view.
#pragma once

#include <string>
#include <vector>

#include "Server/ClientMessages.h"
#include "Server/GameRecords.h"
#include "engine/Types.h"
#include "support/LobbyFixture.h"

class GoodsFixture : public LobbyFixture {
protected:
    struct Account {
        game::money money;
        // Owned goods ids joined with "|".
        std::string owned;
        game::player_skin look;
    };

    void SetUp() override;

    static AccountDataManager& account() { return hub()._accountDataManager; }

    // Makes `wanted` the own account and forgets what the account sent meanwhile.
    void arrangeAccount(const Account& wanted);
    static void logIn();
    // The records the account sent to the server since the last arrangement.
    std::vector<game::c2s_update_account> accountSaves() const;

    // One finger put down at `from`, moved through `path` and lifted at its last point.
    static void touch(const engine::Vec2& from, const std::vector<engine::Vec2>& path = {});
    // The world point of a node's centre.
    static engine::Vec2 centreOf(const engine::Node* node);

    FakeServerStub* stub_ = nullptr;
};

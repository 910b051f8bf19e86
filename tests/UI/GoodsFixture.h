// The stage of the goods screens: the lobby fixture's screen switcher, atlases, tables and
// settled hub, started on a fake connection that records what the own account sends, with an
// own account arranged by the test (balances, owned goods, look) and the shop opened as the
// lobby opens it.
#pragma once

#include <string>

#include "Server/GameRecords.h"
#include "support/LobbyFixture.h"

class ShopView;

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
    // A new shop in the screen slot, as the lobby's shop button puts it there.
    static ShopView* openShop();

    FakeServerStub* stub_ = nullptr;
};

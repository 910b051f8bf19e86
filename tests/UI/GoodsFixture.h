// The stage of the goods screens: the overlay fixture's running root scene, both sprite
// atlases, the goods table, and the data hub's own account arranged by the test (balances,
// owned goods, look, login) with a connection that records what the account sends. Touches are
// injected through the view.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Data/DataManager.h"
#include "GameManager.h"
#include "Server/GameRecords.h"
#include "UI/OverlayFixture.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "support/FakeServerStub.h"

class GoodsFixture : public OverlayFixture {
protected:
    struct Account {
        game::money money;
        // Owned goods ids joined with "|".
        std::string owned;
        game::player_skin look;
    };

    void SetUp() override;
    void TearDown() override;

    static DataManager& hub() { return ISingleton<DataManager>::instance(); }
    static AccountDataManager& account() { return hub()._accountDataManager; }
    static GameManager& screens() { return ISingleton<GameManager>::instance(); }
    static engine::Node* slot(SceneSlot which) { return screens().getSlot(which); }

    // Makes `wanted` the own account, as a reload from the server does, and forgets what the
    // account sent meanwhile.
    void arrangeAccount(const Account& wanted);
    static void logIn();
    static void logOut();
    // The records the account sent to the server since the last arrangement.
    std::vector<game::c2s_update_account> accountSaves() const;

    // One finger put down at `from`, moved through `path` and lifted at its last point.
    static void touch(const engine::Vec2& from, const std::vector<engine::Vec2>& path = {});
    // The world point of a node's centre.
    static engine::Vec2 centreOf(const engine::Node* node);
    static bool shows(const engine::Sprite* sprite, const std::string& frameName);
    // The text of the message box on screen, "" without one.
    static std::string toastText();

    std::shared_ptr<FakeServerStub> stub_ = std::make_shared<FakeServerStub>();
};

// The lobby's dialogs on a fresh engine: the screen switcher's root scene running with both slots
// empty, the lobby and skin atlases in the sprite-frame cache, a key-value store of its own for
// each test (a fresh installation), silence, the voice switch on, no message on screen, and the
// hub's own account as the test sets it, logged in, its saves recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Data/DataManager.h"
#include "support/EngineFixture.h"
#include "support/FakeServerStub.h"

class LobbyFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Where the lobby's screens go: the screen slot.
    static engine::Node* stage();
    // The text of the message box on screen, "" when there is none.
    static std::string shownMessage();

    static DataManager& hub() { return ISingleton<DataManager>::instance(); }
    static AccountDataManager& accounts() { return hub()._accountDataManager; }
    // A record with a name, a portrait, experience, a rating, a career and 100 coins; uid 0,
    // the own uid of a hub that never logged in.
    static game::account_info sampleAccount();
    // Makes `account` the own record, as the server's answer to a refresh does, and forgets the
    // saves that made.
    void setOwnAccount(const game::account_info& account);
    std::vector<game::c2s_update_account> saves() const;

    // Touches through the view, in world points: a tap, and a finger that passes every point
    // of `path` in turn.
    static void tap(const engine::Vec2& at);
    static void drag(const std::vector<engine::Vec2>& path);

    std::shared_ptr<FakeServerStub> stub_ = std::make_shared<FakeServerStub>();

private:
    std::string previousStore_;
    std::string store_;
};

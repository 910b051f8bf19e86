// The lobby's dialogs as a test finds them: the lobby fixture's stage, plus a key-value store of
// its own for each test (a fresh installation), silence, the voice switch on, and the hub
// started on a fake connection, logged in, with a sample account whose saves are recorded.
#pragma once

#include <string>
#include <vector>

#include "Data/AccountInfo.h"
#include "engine/Types.h"
#include "support/LobbyFixture.h"

class DialogFixture : public LobbyFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static AccountDataManager& accounts() { return hub()._accountDataManager; }
    // Named "Marble", portrait 3, 250 experience, a rating and a career, red, 100 coins.
    static AccountInfo sampleAccount();

    // Touches through the view, in world points: a tap, and a finger that passes every point
    // of `path` in turn.
    static void tap(const engine::Vec2& at);
    static void drag(const std::vector<engine::Vec2>& path);

    // What reaches the lobby below a dialog: presses of its button, and touches that nothing
    // above claimed.
    struct LobbyBelow {
        int pressed = 0;
        int heard = 0;
    };
    // Puts the lobby's button and a witness of unclaimed touches on the stage, below what is
    // added later.
    void addLobbyBelow();
    // A tap on the lobby's button and one on an empty corner of the stage.
    static void tapLobbyBelow();
    const LobbyBelow& lobbyBelow() const { return lobbyBelow_; }

private:
    LobbyBelow lobbyBelow_;
    std::string previousStore_;
    std::string store_;
};

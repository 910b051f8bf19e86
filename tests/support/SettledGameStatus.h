// Brings a game state back to its start through the state's own transitions: no game, alive,
// no team start, in the foreground, disconnected and logged out, no count-down running.
#pragma once

#include <limits>

#include "Data/GameStatus.h"

inline void settleGameStatus(GameStatus& state) {
    state.onClientEndGame();
    state.onClientManualRebirth();
    state.onClientTeamStart();
    state.onClientEnterForeground();
    state.onServerDisconnected();
    state.count4reconnect(std::numeric_limits<float>::max());
}

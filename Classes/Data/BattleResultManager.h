// The result of the last game (final ranking, experience) for the result screen and the
// ranking list, and the experience the player gained in it. The network thread sets the
// result, the main thread reads it.
#pragma once

#include <mutex>

#include "Data/AccountInfo.h"
#include "Server/ServerMessages.h"

class BattleResultManager {
public:
    // Keeps `time_left`, `exp` and the ranking (the own entry last).
    void setResult(const game::s2c_end_game& message);
    game::s2c_end_game getResult() const;
    // Empties the ranking and zeroes the figures; the experience gained stays.
    void reset();

    // Main thread only. The gain is negative when the experience went down.
    void setImprovement(const AccountInfo& before, const AccountInfo& after);
    double getGainExp() const { return _gainExp; }

private:
    game::s2c_end_game _result;
    double _gainExp = 0;
    mutable std::mutex _mutex;
};

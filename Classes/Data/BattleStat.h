// What one game adds to the own account's career counters (AccountDataManager::updateBattleStat).
#pragma once

#include <cstdint>

struct BattleStat {
    double exp = 0;
    bool win = false;
    std::uint64_t eat_count = 0;
    std::uint64_t kill_count = 0;
    double max_weight = 0;
};

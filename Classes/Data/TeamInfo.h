// A team as the screens see it: its leader, its name and the short records of its members.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Server/GameRecords.h"

struct TeamInfo {
    std::uint64_t leader = 0;
    std::string name;
    // The leader's record first, then the members' in the server's order.
    std::vector<game::account_info_main> members;
};

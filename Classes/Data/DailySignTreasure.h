// The seven-day sign-in rewards ("res/configuration/Sign.csv").
#pragma once

#include <cstdint>

#include "Util/contiguous_hash.h"

// Spelled so: the name is part of the interface other screens use.
struct DailySignTreatureItem {
    std::uint32_t day = 0;
    std::uint32_t type = 0;  // 1: money, credited to pay_point
    std::uint32_t amount = 0;
};

class DailySignTreasure {
public:
    using table_t = contiguous_hash<chash_map_config_t<unsigned, DailySignTreatureItem>>;

    // Refills the table; false (and an empty table) when the file cannot be read.
    bool init();
    const table_t& getData() const { return _data; }

private:
    table_t _data;
};

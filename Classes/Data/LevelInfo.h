// The level table: total experience at which each level ends ("res/configuration/LevelInfo.csv").
#pragma once

#include <cstdint>

#include "Util/contiguous_hash.h"

struct LevelInfoItem {
    std::uint32_t level = 0;
    double exp = 0.0;
};

class LevelInfo {
public:
    using table_t = contiguous_hash<chash_map_config_t<unsigned, LevelInfoItem>>;

    // Refills the table; false (and an empty table) when the file cannot be read.
    bool init();
    const table_t& getData() const { return _data; }

private:
    table_t _data;
};

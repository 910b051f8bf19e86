// The goods of the in-game-money shop ("res/configuration/MallItem.csv"), keyed by goods id.
#pragma once

#include <cstdint>
#include <string>

#include "Server/GameRecords.h"
#include "Util/contiguous_hash.h"

// The kinds of goods, as the table's kind column gives them.
enum GoodsKind : std::uint32_t {
    GoodsHalo = 1,
    GoodsTrail = 2,
    GoodsSpore = 3,
    GoodsSkin = 4,
};

struct MallItem {
    std::string id;
    std::string name;        // localised
    std::uint32_t kind = 0;  // 1 halo, 2 ghost trail, 3 spore, 4 player skin
    game::money price;
};

class MallList {
public:
    using table_t = contiguous_hash<chash_map_config_t<std::string, MallItem>>;

    // Refills the table in ascending id order; false (and an empty table) when the file
    // cannot be read.
    bool init();
    const table_t& getData() const { return _data; }

private:
    table_t _data;
};

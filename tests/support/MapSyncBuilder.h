// Builds world-sync deltas for the snapshot tests: a view of 852 x 640 world units centred at
// (500, 500), then whatever objects, updates, removals and chart rows a test adds; and the
// server's new game that such a world starts.
#pragma once

#include <cstdint>

#include "Server/ServerMessages.h"

class MapSyncBuilder {
public:
    static constexpr std::uint32_t kBall = 1;
    static constexpr std::uint32_t kVirus = 2;
    static constexpr std::uint32_t kSnack = 3;
    static constexpr std::uint32_t kWeight = 4;
    // A palette colour, which the cache stores unchanged.
    static constexpr std::uint32_t kRed = 0xFF0000FFu;

    explicit MapSyncBuilder(std::uint64_t time) {
        sync_.time = time;
        view(500, 500, 852, 640);
        sync_.map_scale = 1;
    }

    MapSyncBuilder& view(float x, float y, float w, float h) {
        sync_.sight_center_x = x;
        sync_.sight_center_y = y;
        sync_.sight_w = w;
        sync_.sight_h = h;
        return *this;
    }
    MapSyncBuilder& mapScale(float scale) {
        sync_.map_scale = scale;
        return *this;
    }
    MapSyncBuilder& weight(float weight) {
        sync_.weight = weight;
        return *this;
    }
    MapSyncBuilder& add(std::uint32_t id, std::uint32_t type, float x, float y, float r,
                        std::uint32_t player = 0, std::uint32_t color = kRed) {
        sync_.add.push_back(game::map_object{id, player, type, color, x, y, r});
        return *this;
    }
    MapSyncBuilder& update(std::uint32_t id, float x, float y, float r = 0) {
        sync_.update.push_back(game::map_object_update{id, x, y, r});
        return *this;
    }
    MapSyncBuilder& remove(std::uint32_t id) {
        sync_.remove.push_back(id);
        return *this;
    }
    MapSyncBuilder& rank(std::uint32_t id, std::uint32_t place, std::uint32_t count = 0) {
        sync_.rank.push_back(game::rank_item{id, place, count});
        return *this;
    }
    MapSyncBuilder& selfRank(std::uint32_t id, std::uint32_t place, std::uint32_t count = 0) {
        sync_.self_rank = game::rank_item{id, place, count};
        return *this;
    }
    MapSyncBuilder& teammates(unsigned count) {
        sync_.teammate.assign(count, game::teammate_info{1, 2});
        return *this;
    }

    MapSyncBuilder& teammate(float x, float y) {
        sync_.teammate.push_back(game::teammate_info{x, y});
        return *this;
    }

    operator const game::s2c_map_sync&() const { return sync_; }

private:
    game::s2c_map_sync sync_;
};

// The server's new game of player 7, "me": a 6000 x 6000 world, 120 s left, and its first world
// synced at `syncTime` with the own weight 10.
inline game::s2c_new_game newGameMessage(std::uint64_t syncTime) {
    game::s2c_new_game message;
    message.time_left = 120;
    message.map_w = 6000;
    message.map_h = 6000;
    message.self = game::player_info{7, "me", 0, {}};
    message.info = MapSyncBuilder(syncTime).weight(10);
    return message;
}

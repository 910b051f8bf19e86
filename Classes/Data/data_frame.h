// One full world snapshot as the snapshot cache builds it from the server's deltas, and as the
// battle, the geometry and the speed estimate read it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Server/GameRecords.h"

namespace client {

// Positions are world units in a world that wraps around; radii are world units.
struct data_frame {
    using object_map = std::map<std::uint32_t, game::map_object>;

    float sight_center_x = 0;  // the camera, in world units
    float sight_center_y = 0;
    float sight_w = 0;  // the view's size in world units
    float sight_h = 0;
    float scale_x = 0;  // pixels per world unit: visible width / sight_w
    float scale_y = 0;
    float map_scale = 0;
    float weight = 0;  // the own total weight
    // The sync's server milliseconds; in the cache's current frame, the playback clock.
    std::uint64_t time = 0;
    std::uint64_t receive_time = 0;  // local wall-clock milliseconds at reception
    object_map snacks;               // pellets, type 3
    object_map viruses;              // type 2
    object_map weights;              // ejected weights, type 4
    object_map other_balls;          // player balls of other players (and unknown types)
    object_map self_balls;           // player balls of the own player
    std::vector<game::teammate_info> teammates;
    std::map<std::uint32_t, game::rank_item> ranks;  // the live chart, keyed by place
    game::rank_item self_rank;
};

}  // namespace client

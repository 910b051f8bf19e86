// The message records the game server sends: one `s2c_` record per message type (see
// Server/MessageTypes.h), each listing its fields once, in wire order, for Server/adata.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Server/GameRecords.h"
#include "Server/adata.h"

namespace game {

// Answer to the login request.
struct s2c_login_account {
    std::string token;
    std::string error;
    std::string server_tag;
    account_info info;
    money property;
    std::uint64_t time = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("token", r.token);
        f("error", r.error);
        f("server_tag", r.server_tag);
        f("info", r.info);
        f.removed("discarded", adata::removed_records{});
        f("property", r.property);
        f("time", r.time);
    }
};

// The change of the world since the previous world message, as the own player sees it.
struct s2c_map_sync {
    float sight_center_x = 0;
    float sight_center_y = 0;
    float sight_w = 0;
    float sight_h = 0;
    float weight = 0;
    float map_scale = 0;
    std::uint64_t time = 0;
    std::vector<map_object> add;
    std::vector<map_object_update> update;
    std::vector<std::uint32_t> remove;
    std::vector<rank_item> rank;
    rank_item self_rank;  // taken only when its `rank` is not 0
    std::vector<teammate_info> teammate;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("sight_center_x", r.sight_center_x);
        f("sight_center_y", r.sight_center_y);
        f("sight_w", r.sight_w);
        f("sight_h", r.sight_h);
        f("weight", r.weight);
        f("map_scale", r.map_scale);
        f("time", r.time);
        f("add", r.add);
        f("update", r.update);
        f("remove", r.remove);
        f("rank", r.rank);
        f("self_rank", r.self_rank);
        f("teammate", r.teammate);
    }
};

// A game starts for the client as a player; `info` is its first world state.
struct s2c_new_game {
    float time_left = 0;
    std::int32_t map_w = 0;
    std::int32_t map_h = 0;
    std::string room;
    player_info self;
    s2c_map_sync info;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f.removed("self_id", adata::removed_u32{});
        f("time_left", r.time_left);
        f("map_w", r.map_w);
        f("map_h", r.map_h);
        f("room", r.room);
        f("self", r.self);
        f("info", r.info);
    }
};

// Players the client asked about.
struct s2c_player_info {
    std::vector<player_info> info;
    std::vector<game::team_info> team_info;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("info", r.info);
        f("team_info", r.team_info);
    }
};

// One action event: `type` 1 silent, 2 split, 3 emit, 4 bomb, 5 eat.
struct s2c_action {
    std::uint32_t type = 0;
    std::uint32_t other = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("type", r.type);
        f("other", r.other);
    }
};

// The game is over: the final ranking (own row last) and the experience gained.
struct s2c_end_game {
    float time_left = 0;
    std::vector<rank_item_ex> rank;
    double exp = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("time_left", r.time_left);
        f("rank", r.rank);
        f("exp", r.exp);
    }
};

// Answer to an account query: short records, then full records.
struct s2c_account_info {
    std::vector<account_info_main> main_info;
    std::vector<account_info> info;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("main_info", r.main_info);
        f("info", r.info);
    }
};

// Another player invites the client into a team.
struct s2c_team_push {
    std::uint64_t uid = 0;
    std::uint64_t token = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("uid", r.uid);
        f("token", r.token);
    }
};

// The state of the client's team; `token` echoes the request it answers.
struct s2c_team_info {
    std::uint64_t leader_uid = 0;
    std::string name;
    std::vector<std::uint64_t> member;
    std::uint64_t token = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("leader_uid", r.leader_uid);
        f("name", r.name);
        f("member", r.member);
        f("token", r.token);
    }
};

// A team request failed; `token` echoes the request.
struct s2c_team_error {
    std::uint32_t error = 0;
    std::uint64_t token = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("error", r.error);
        f("token", r.token);
    }
};

// Ids of accounts that are online.
struct s2c_random_online_list {
    std::vector<std::uint64_t> list;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("list", r.list);
    }
};

// The team's game begins.
struct s2c_team_start : empty_record {};

// Answer to a purchase; `error` 0 is success.
struct s2c_buy_item {
    std::uint64_t token = 0;
    std::uint32_t error = 0;
    std::string id;
    std::uint32_t count = 0;
    money cost;
    money current;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("token", r.token);
        f("error", r.error);
        f("id", r.id);
        f("count", r.count);
        f("cost", r.cost);
        f("current", r.current);
    }
};

// The goods an account owns.
struct s2c_property_info {
    std::uint64_t token = 0;
    std::uint64_t uid = 0;
    std::vector<property_item> list;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("token", r.token);
        f("uid", r.uid);
        f("list", r.list);
    }
};

// The client starts watching a game.
struct s2c_new_observe {
    float time_left = 0;
    std::int32_t map_w = 0;
    std::int32_t map_h = 0;
    std::string room;
    std::uint32_t self = 0;
    s2c_map_sync info;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("time_left", r.time_left);
        f("map_w", r.map_w);
        f("map_h", r.map_h);
        f("room", r.room);
        f("self", r.self);
        f("info", r.info);
    }
};

// An event while the client watches a game.
struct s2c_new_observe_notify {
    std::uint64_t uid = 0;
    std::uint32_t id = 0;
    std::uint32_t event = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("uid", r.uid);
        f("id", r.id);
        f("event", r.event);
    }
};

}  // namespace game

// The nested records of the game protocol: world objects, chart rows, skins, players and accounts.
// Plain values; each lists its fields once, in wire order, for the codec of Server/adata.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Server/adata.h"

namespace game {

// Base of the records that have no fields: their frame is always 00 02.
struct empty_record {
    template <class Self, class Fields>
    static void adata_fields(Self&, Fields&) {}
};

// Three balances of in-game money; also the price of a goods item.
struct money {
    std::uint64_t pay_point = 0;
    std::uint64_t social_point = 0;
    std::uint64_t battle_point = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("pay_point", r.pay_point);
        f("social_point", r.social_point);
        f("battle_point", r.battle_point);
    }
};

// One object of the world as it is added: type 1 player ball, 2 virus, 3 snack, 4 ejected weight.
struct map_object {
    std::uint32_t id = 0;
    std::uint32_t player_id = 0;
    std::uint32_t type = 0;
    std::uint32_t color = 0;
    float x = 0;
    float y = 0;
    float r = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& o, Fields& f) {
        f("id", o.id);
        f("player_id", o.player_id);
        f("type", o.type);
        f("color", o.color);
        f("x", o.x);
        f("y", o.y);
        f("r", o.r);
    }
};

// New position and radius of an object added before; a radius of 0 means unchanged.
struct map_object_update {
    std::uint32_t id = 0;
    float x = 0;
    float y = 0;
    float r = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& o, Fields& f) {
        f("id", o.id);
        f("x", o.x);
        f("y", o.y);
        f("r", o.r);
    }
};

// One entry of the live top chart; in a team game `id` is the team's.
struct rank_item {
    std::uint32_t id = 0;
    std::uint32_t rank = 0;
    std::uint32_t count = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("id", r.id);
        f("rank", r.rank);
        f("count", r.count);
    }
};

struct teammate_info {
    float x = 0;
    float y = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("x", r.x);
        f("y", r.y);
    }
};

struct team_info {
    std::uint32_t id = 0;
    std::string name;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("id", r.id);
        f("name", r.name);
    }
};

// One owned goods item.
struct property_item {
    std::string id;
    std::uint32_t count = 0;
    std::uint64_t expire_time = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("id", r.id);
        f("count", r.count);
        f("expire_time", r.expire_time);
    }
};

// Career counters of an account.
struct achievement_info {
    std::uint64_t game_count = 0;
    std::uint64_t win_count = 0;
    std::uint64_t eat_count = 0;
    std::uint64_t kill_count = 0;
    double max_weight = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("game_count", r.game_count);
        f("win_count", r.win_count);
        f("eat_count", r.eat_count);
        f("kill_count", r.kill_count);
        f("max_weight", r.max_weight);
    }
};

// An account's rating with its bounds and its place in the rating list.
struct elo_info {
    float high = 0;
    float low = 0;
    float elo = 0;
    std::uint32_t rank = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("high", r.high);
        f("low", r.low);
        f("elo", r.elo);
        f("rank", r.rank);
    }
};

// A player's appearance: an RGBA colour (0 when none is chosen) and five resource names.
struct player_skin {
    std::uint32_t color = 0;
    std::string name;
    std::string temp;  // carried unchanged
    std::string weight;
    std::string halo;
    std::string trail;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("color", r.color);
        f("name", r.name);
        f("temp", r.temp);
        f("weight", r.weight);
        f("halo", r.halo);
        f("trail", r.trail);
    }
};

// A player of the current game; `id` is the `player_id` of the player's objects.
struct player_info {
    std::uint32_t id = 0;
    std::string name;
    std::uint32_t team_id = 0;
    player_skin skin;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("id", r.id);
        f("name", r.name);
        f("team_id", r.team_id);
        f("skin", r.skin);
    }
};

// One row of the final ranking of a game.
struct rank_item_ex {
    std::uint32_t id = 0;
    std::uint64_t uid = 0;
    std::string name;
    std::uint32_t rank = 0;
    float weight = 0;
    std::uint32_t kill = 0;
    player_skin skin;
    std::uint32_t team = 0;
    std::string team_name;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("id", r.id);
        f("uid", r.uid);
        f("name", r.name);
        f("rank", r.rank);
        f("weight", r.weight);
        f("kill", r.kill);
        f("skin", r.skin);
        f("team", r.team);
        f("team_name", r.team_name);
    }
};

// The short account record.
struct account_info_main {
    std::uint64_t uid = 0;
    std::string name;
    std::string face;
    std::uint32_t status = 0;
    double exp = 0;
    elo_info elo;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("uid", r.uid);
        f("name", r.name);
        f("face", r.face);
        f("status", r.status);
        f("exp", r.exp);
        f.removed("elo_delete", adata::removed_f64{});
        f("elo", r.elo);
    }
};

// The full account record; `userdata` is a text the data hub decodes into further fields.
struct account_info {
    account_info_main main;
    achievement_info achievement;
    std::string nickname;
    std::string custom_face;
    std::string userdata;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("main", r.main);
        f("achievement", r.achievement);
        f("nickname", r.nickname);
        f.removed("account", adata::removed_string{});
        f("custom_face", r.custom_face);
        f("userdata", r.userdata);
        f.removed("elo_score", adata::removed_f64{});
    }
};

}  // namespace game

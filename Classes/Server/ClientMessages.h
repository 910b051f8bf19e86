// The request records the client sends: one `c2s_` record per request type (see
// Server/MessageTypes.h), each listing its fields once, in wire order, for Server/adata.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Server/GameRecords.h"
#include "Server/adata.h"

namespace game {

// The login; `version` is always 3, `token` the stored login token, empty while none is stored.
struct c2s_login_account {
    std::string token;
    std::uint32_t version = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("token", r.token);
        f("version", r.version);
    }
};

// A size in whole points: the visible screen inside the new-game request.
struct c2s_screen_size {
    std::uint32_t w = 0;
    std::uint32_t h = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("w", r.w);
        f("h", r.h);
    }
};

// Enter a battle, or enter it again after dying.
struct c2s_new_game {
    std::string name;
    c2s_screen_size size;
    player_skin skin;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("name", r.name);
        f("size", r.size);
        f("skin", r.skin);
    }
};

// The virtual stick: direction in radians (0 right, pi/2 up) and deflection relative to the
// stick radius. Its body is always 10 bytes, and a failing write of its floats names no field.
struct stick_vector {
    static constexpr bool adata_traced = false;

    float angle = 0;
    float speed = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("angle", r.angle);
        f("speed", r.speed);
    }
};

struct c2s_player_move : stick_vector {};
struct c2s_player_split : stick_vector {};
struct c2s_player_emit : stick_vector {};

// Ask for players' names, teams and skins.
struct c2s_player_info {
    std::vector<std::uint32_t> id_list;
    std::vector<std::uint32_t> team_id_list;  // never filled by the client

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("id_list", r.id_list);
        f("team_id_list", r.team_id_list);
    }
};

// Ask for short records (`uid_main_list`) or full records (`uid_list`) of accounts.
struct c2s_account_info {
    std::vector<std::uint64_t> uid_main_list;
    std::vector<std::uint64_t> uid_list;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("uid_main_list", r.uid_main_list);
        f("uid_list", r.uid_list);
    }
};

struct c2s_team_create {
    std::string name;
    std::uint64_t token = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("name", r.name);
        f("token", r.token);
    }
};

struct c2s_team_leave {
    std::uint64_t token = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("token", r.token);
    }
};

// An account and the request token the server echoes; an accept's token carries 27 in its high
// word and the accept sequence number in its low word.
struct team_member_request {
    std::uint64_t uid = 0;
    std::uint64_t token = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("uid", r.uid);
        f("token", r.token);
    }
};

struct c2s_team_invite : team_member_request {};
struct c2s_team_kick : team_member_request {};
struct c2s_team_accept : team_member_request {};

// The own account's editable fields; `custom_face` is always left empty.
struct c2s_update_account {
    std::string nickname;
    std::string face;
    std::string custom_face;
    std::string userdata;
    std::string name;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("nickname", r.nickname);
        f("face", r.face);
        f("custom_face", r.custom_face);
        f("userdata", r.userdata);
        f("name", r.name);
    }
};

struct c2s_random_online_list : empty_record {};
struct c2s_end_game : empty_record {};

struct c2s_buy_item {
    std::uint64_t token = 0;
    std::string id;
    money cost;
    std::uint32_t count = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("token", r.token);
        f("id", r.id);
        f("cost", r.cost);
        f("count", r.count);
    }
};

struct c2s_property_info {
    std::uint64_t token = 0;
    std::uint64_t uid = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("token", r.token);
        f("uid", r.uid);
    }
};

struct c2s_new_observe {
    std::uint64_t uid = 0;
    std::uint32_t id = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("uid", r.uid);
        f("id", r.id);
    }
};

}  // namespace game

// Server messages of every kind with realistic contents, and their frames: the common input of
// the frame-layer tests, the benchmark and the fuzzer's initial corpus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Server/MessageTypes.h"
#include "Server/ServerMessages.h"
#include "support/RecordTestTools.h"

namespace frame_test {

namespace id = game::message_type;

using Bytes = std::vector<std::uint8_t>;

// The object count sets the length of both add and update and so the size of the message; all else
// but the time is fixed.
inline game::s2c_map_sync mapSync(std::uint32_t objects, std::uint64_t time) {
    game::s2c_map_sync sync;
    sync.sight_center_x = 1200.5f;
    sync.sight_center_y = 800.25f;
    sync.sight_w = 852;
    sync.sight_h = 640;
    sync.weight = 35.5f;
    sync.map_scale = 1.25f;
    sync.time = time;
    for (std::uint32_t i = 0; i < objects; ++i) {
        // Values vary with the index but repeat on every run: for i = 31 the first four are 1031,
        // 3, 4 and 0xFF00011E, and the last is 11.
        sync.add.push_back(game::map_object{1000 + i, i % 7, 1 + i % 4, 0xFF0000FFu + i,
                                            float(i) * 3.5f, float(i) * 1.5f, 10.0f + i % 30});
        // These numbers start at 500 and the added ones at 1000, so the two ranges stay apart up
        // to 500 objects.
        sync.update.push_back(game::map_object_update{500 + i, float(i), float(i) * 2, 0});
    }
    // Mixes encoded widths: 1 and 2 fit in the head byte, 300 needs two value bytes and 70000
    // three.
    sync.remove = {1, 2, 300, 70000};
    for (std::uint32_t rank = 1; rank <= 10; ++rank) {
        sync.rank.push_back(game::rank_item{rank * 11, rank, 0});
    }
    sync.self_rank = game::rank_item{7, 12, 0};
    sync.teammate = {game::teammate_info{10, 20}};
    return sync;
}

// Only the uid and the name depend on the argument, so account(77) is named player77 and accounts
// with different uids can be told apart.
inline game::account_info account(std::uint64_t uid) {
    game::account_info info;
    info.main.uid = uid;
    info.main.name = "player" + std::to_string(uid);
    info.main.face = "4000001";
    info.main.status = 1;
    info.main.exp = 12345.5;
    info.main.elo = game::elo_info{1600, 1400, 1500, 42};
    info.achievement = game::achievement_info{120, 40, 3000, 250, 1800.5};
    info.nickname = "nick";
    // 150 characters pass the 128 step, so the string's length no longer fits in a single byte.
    info.userdata = std::string(150, 'u');
    return info;
}

inline game::player_skin skin() {
    game::player_skin s;
    s.color = 0x33CC66FF;
    s.name = "4000002";
    s.weight = "3000001";
    s.halo = "1000003";
    s.trail = "2000001";
    return s;
}

// One frame of every server message kind, in type order.
inline std::vector<Bytes> everyServerFrame() {
    using record_test::frameOf;
    game::s2c_login_account login;
    login.token = "token-of-the-session";
    login.server_tag = "s1";
    login.info = account(77);
    login.property = game::money{100, 200, 300};
    // Above 2^40, so this value takes six bytes.
    login.time = 1700000000000ull;

    game::s2c_new_game newGame;
    newGame.time_left = 300;
    newGame.map_w = 6000;
    newGame.map_h = 6000;
    newGame.room = "room-1";
    newGame.self = game::player_info{7, "me", 0, skin()};
    newGame.info = mapSync(20, 1);

    game::s2c_player_info players;
    // The third value alternates between 0 and 1, which splits the eight players into two groups
    // of four.
    for (std::uint32_t i = 0; i < 8; ++i) {
        players.info.push_back(game::player_info{i, "p" + std::to_string(i), i % 2, skin()});
    }

    game::s2c_end_game end;
    end.time_left = 0;
    for (std::uint32_t i = 1; i <= 10; ++i) {
        end.rank.push_back(game::rank_item_ex{i, 1000 + i, "p", i, 50.0f * i, i, skin(), 0, ""});
    }
    end.exp = 250;

    game::s2c_account_info accounts;
    // The two lists hold different accounts, 1 and 2 in short form and 3 in full, so a mix-up
    // between them would show.
    accounts.main_info = {account(1).main, account(2).main};
    accounts.info = {account(3)};

    game::s2c_team_info team;
    team.leader_uid = 1;
    team.name = "team";
    team.member = {1, 2, 3};
    // Sets bits in both halves of the 64-bit value, so losing the upper 32 bits would leave just
    // 1.
    team.token = (27ull << 32) | 1;

    game::s2c_buy_item buy;
    buy.id = "4000001";
    buy.count = 1;
    buy.cost = game::money{0, 10, 0};
    buy.current = game::money{100, 190, 300};

    game::s2c_property_info property;
    property.uid = 77;
    property.list = {game::property_item{"4000001", 1, 0}, game::property_item{"1000003", 2, 99}};

    game::s2c_new_observe observe;
    observe.room = "room-2";
    observe.info = mapSync(5, 2);

    // The type is passed as a plain number, so the compiler does not notice a body paired with the
    // wrong constant. A new message kind needs its own entry here, at its place in type order.
    return {
        frameOf(login, id::s2c_login_account),
        frameOf(newGame, id::s2c_new_game),
        frameOf(mapSync(40, 3), id::s2c_map_sync),
        frameOf(players, id::s2c_player_info),
        frameOf(game::s2c_action{2, 7}, id::s2c_action),
        frameOf(end, id::s2c_end_game),
        frameOf(accounts, id::s2c_account_info),
        frameOf(game::s2c_team_push{5, 9}, id::s2c_team_push),
        frameOf(team, id::s2c_team_info),
        frameOf(game::s2c_team_error{3, 9}, id::s2c_team_error),
        frameOf(game::s2c_random_online_list{{1, 2, 300, 1ull << 40}}, id::s2c_random_online_list),
        frameOf(game::s2c_team_start{}, id::s2c_team_start),
        frameOf(buy, id::s2c_buy_item),
        frameOf(property, id::s2c_property_info),
        frameOf(observe, id::s2c_new_observe),
        frameOf(game::s2c_new_observe_notify{5, 6, 1}, id::s2c_new_observe_notify),
    };
}

// A team-info frame of `length` bytes (at least 12), its name making up the length; a length
// that the size fields' widths skip gives the next shorter frame.
inline Bytes teamInfoFrameOf(std::size_t length) {
    game::s2c_team_info team;
    // The subtraction is unsigned: a length below 12 would wrap round to a huge count.
    team.name.assign(length - 12, 'n');
    // The first guess may be too long, because the size fields widen as the name grows, so
    // characters are dropped until the frame fits. Going from 127 to 128 characters adds a byte to
    // the name's length as well, so the frame grows by at least two and one total is skipped.
    while (record_test::frameOf(team, id::s2c_team_info).size() > length) {
        team.name.pop_back();
    }
    return record_test::frameOf(team, id::s2c_team_info);
}

// Frames are joined without separators, since each header gives the length of its body. An empty
// list gives an empty stream.
inline Bytes joined(const std::vector<Bytes>& frames) {
    Bytes stream;
    for (const Bytes& frame : frames) {
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

}  // namespace frame_test

// Message type ids of the frame header: one per server message and per request record.
#pragma once

#include <cstdint>

namespace game {
namespace message_type {

// Types of received frames. visitMessage() selects the record and the receiver operation by them,
// so a new one needs a case there and must fall within a range of is_server_message().
constexpr std::uint32_t s2c_login_account = 1;
constexpr std::uint32_t s2c_new_game = 160;
constexpr std::uint32_t s2c_map_sync = 161;
constexpr std::uint32_t s2c_player_info = 162;
constexpr std::uint32_t s2c_action = 163;
constexpr std::uint32_t s2c_end_game = 164;
constexpr std::uint32_t s2c_account_info = 166;
constexpr std::uint32_t s2c_team_push = 167;
constexpr std::uint32_t s2c_team_info = 168;
constexpr std::uint32_t s2c_team_error = 169;
constexpr std::uint32_t s2c_random_online_list = 170;
constexpr std::uint32_t s2c_team_start = 171;
constexpr std::uint32_t s2c_buy_item = 174;
constexpr std::uint32_t s2c_property_info = 175;
constexpr std::uint32_t s2c_new_observe = 176;
constexpr std::uint32_t s2c_new_observe_notify = 177;

// Types of sent frames, which NetClient passes to MessageData::encode(). None of them satisfies
// is_server_message(), so a received frame carrying one is logged and its body skipped.
constexpr std::uint32_t c2s_login_account = 2;
constexpr std::uint32_t c2s_screen_size = 16;
constexpr std::uint32_t c2s_new_game = 17;
constexpr std::uint32_t c2s_player_info = 18;
constexpr std::uint32_t c2s_player_move = 19;
constexpr std::uint32_t c2s_player_split = 20;
constexpr std::uint32_t c2s_player_emit = 21;
constexpr std::uint32_t c2s_account_info = 23;
constexpr std::uint32_t c2s_team_create = 24;
constexpr std::uint32_t c2s_team_leave = 25;
constexpr std::uint32_t c2s_team_invite = 26;
constexpr std::uint32_t c2s_team_accept = 27;
constexpr std::uint32_t c2s_random_online_list = 28;
constexpr std::uint32_t c2s_update_account = 29;
constexpr std::uint32_t c2s_team_kick = 30;
constexpr std::uint32_t c2s_end_game = 31;
constexpr std::uint32_t c2s_buy_item = 33;
constexpr std::uint32_t c2s_property_info = 34;
constexpr std::uint32_t c2s_new_observe = 35;

// The types the client decodes: 1, 160 to 164, 166 to 171 and 174 to 177. 165 is not one.
constexpr bool is_server_message(std::uint32_t type) {
    // The ranges are bounded by the first and last constant of each run, so an id added after the
    // end of a run is refused until the bound is changed. For example, 172 is above s2c_team_start
    // (171) and below s2c_buy_item (174), so the result is false.
    return type == s2c_login_account || (type >= s2c_new_game && type <= s2c_end_game) ||
           (type >= s2c_account_info && type <= s2c_team_start) ||
           (type >= s2c_buy_item && type <= s2c_new_observe_notify);
}

}  // namespace message_type
}  // namespace game

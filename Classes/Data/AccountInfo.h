// The player's account as the client knows it: the server's account record plus the fields the
// client keeps inside its user-data string (appearance, owned goods, sign-in state, money).
#pragma once

#include <cstdint>
#include <string>

#include "Server/GameRecords.h"

struct AccountInfo {
    game::account_info info;
    // `color` 0 while none is chosen; `temp` is carried, never set by the client.
    game::player_skin skin;
    // Carried from the user-data string and written back; meaningful to the server only.
    bool flag_1 = false;
    bool flag_2 = false;
    std::string server_tag;
    // Ids of the owned goods joined with "|".
    std::string properties;
    // Day number (whole days since the Unix epoch) of the last claimed sign-in reward; 0 = never.
    std::uint32_t sign_day = 0;
    std::uint32_t sign_times = 0;
    game::money money;
};

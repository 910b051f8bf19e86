// One server action (split, eject, bomb, eat) waiting for the played-back world to reach it.
#pragma once

#include <cstdint>

namespace client {

struct action_data {
    // Server milliseconds: the time of the newest world sync received before the action.
    std::uint64_t time = 0;
    // The action's `ActionType`: 1 no sound, 2 split, 3 eject, 4 bomb, 5 eat.
    std::uint32_t type = 0;
    // The message's `other` field.
    std::uint32_t value = 0;
};

}  // namespace client

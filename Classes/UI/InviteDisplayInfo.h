// What the team invitation banner shows of one inviter.
#pragma once

#include <string>

struct InviteDisplayInfo {
    std::string name;
    // A skin id or a sprite-frame name.
    std::string face;
    // The portrait's sprite frame; empty when it comes from `face`.
    std::string frame;
};

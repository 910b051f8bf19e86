// The outcome of accepting a team invitation.
#pragma once

#include "Data/TeamInfo.h"

struct TeamAcceptResult {
    // 0 = joined; otherwise the server's team error code.
    unsigned result = 0;
    // Empty unless joined.
    TeamInfo team;
};

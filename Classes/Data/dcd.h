// One event of the diagnostic log, and the event types the client writes.
#pragma once

#include <cstdint>

enum DcdType : std::uint32_t {
    DcdNewGameReceived = 1,
    DcdWorldSyncReceived = 2,  // value: the sync's server time
    DcdPlayerInfoReceived = 3,
    DcdEndGameReceived = 4,  // during a running game only
    DcdNewGameSent = 241,
    DcdMoveSent = 242,
    DcdSplitSent = 243,
    DcdEmitSent = 244,
    DcdPlayerInfoRequestSent = 245,
    DcdLoginSent = 247,
    DcdConnected = 254,
    DcdDisconnected = 255,
};

struct dcd {
    // Wall-clock milliseconds since the Unix epoch when the event was written.
    std::uint64_t time = 0;
    std::uint32_t type = 0;
    std::uint64_t value = 0;
};

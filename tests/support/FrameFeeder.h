// Feeds a byte stream to a receive buffer the way the connection does: reads of at most a given
// size, never more than the buffer offers, each followed by a decode.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Server/MessageData.h"

namespace frame_test {

// False as soon as a decode reports a broken stream; the rest is not fed.
inline bool feedFrames(MessageData& frames, const std::uint8_t* bytes, std::size_t length,
                       std::size_t readSize) {
    std::size_t offset = 0;
    while (offset < length) {
        const std::size_t n = std::min({readSize, frames.readSpace(), length - offset});
        std::memcpy(frames.readPosition(), bytes + offset, n);
        frames.onRead(static_cast<unsigned int>(n));
        offset += n;
        if (!frames.decode()) {
            return false;
        }
    }
    return true;
}

}  // namespace frame_test

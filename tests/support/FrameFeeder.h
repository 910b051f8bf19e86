// Feeds a byte stream to a receive buffer the way the connection does: reads of at most a given
// size, never more than the buffer offers, each followed by a decode.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "Server/MessageData.h"

namespace frame_test {

// Reads whose sizes nextReadSize() gives, one after the other. False as soon as a decode
// reports a broken stream; the rest is not fed. A read that could store nothing would never
// end, so a read size of 0, or a sound stream that leaves no room to read into, throws at once.
template <class NextReadSize>
bool feedFramesIn(MessageData& frames, const std::uint8_t* bytes, std::size_t length,
                  NextReadSize&& nextReadSize) {
    std::size_t offset = 0;
    while (offset < length) {
        const std::size_t readSize = nextReadSize();
        if (readSize == 0) {
            throw std::invalid_argument("feedFrames: a read size of 0 never ends");
        }
        if (frames.readSpace() == 0) {
            throw std::logic_error("feedFrames: a sound stream left no room to read into");
        }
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

// Reads of readSize bytes.
inline bool feedFrames(MessageData& frames, const std::uint8_t* bytes, std::size_t length,
                       std::size_t readSize) {
    return feedFramesIn(frames, bytes, length, [readSize] { return readSize; });
}

}  // namespace frame_test

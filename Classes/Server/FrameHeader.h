// Reading the header at the front of a frame. The client's receive buffer and the development
// servers share it, so both refuse exactly the same frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Server/MessageHeader.h"

enum class FrameHeaderRead {
    Complete,
    // More bytes may still make a sound header.
    Incomplete,
    // Not the minimal form, which alone tells where the body starts: no more bytes can mend it.
    Malformed,
    // Sound, but header and body together are longer than `maxFrameLength`.
    TooLong,
};

// Reads the header from the `available` bytes at `bytes`. `header` and `headerLength` hold the
// header on Complete and TooLong.
FrameHeaderRead readFrameHeader(const std::uint8_t* bytes, std::size_t available,
                                std::uint64_t maxFrameLength, game::msg_header& header,
                                std::size_t& headerLength);

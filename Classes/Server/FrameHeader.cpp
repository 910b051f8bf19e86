#include "Server/FrameHeader.h"

#include "Server/zero_copy_buffer.h"

namespace {

// A header is always written with both fields present and a one-byte size.
constexpr std::uint8_t kHeaderTag = 0x03;
constexpr std::size_t kMinHeaderLength = 4;
constexpr std::size_t kMaxHeaderLength = 12;

}  // namespace

FrameHeaderRead readFrameHeader(const std::uint8_t* bytes, std::size_t available,
                                std::uint64_t maxFrameLength, game::msg_header& header,
                                std::size_t& headerLength) {
    if (available == 0) {
        return FrameHeaderRead::Incomplete;
    }
    // Checked before the whole header is in, so that garbage is refused at once.
    if (bytes[0] != kHeaderTag ||
        (available >= 2 && (bytes[1] < kMinHeaderLength || bytes[1] > kMaxHeaderLength))) {
        return FrameHeaderRead::Malformed;
    }
    adata::zero_copy_buffer stream;
    stream.set_read(bytes, available);
    adata::reset(header);
    adata::read(stream, header);
    if (stream.overrun() != adata::no_overrun && available < kMaxHeaderLength) {
        return FrameHeaderRead::Incomplete;
    }
    headerLength = adata::size_of(header);
    if (!stream.good() || stream.read_length() != headerLength || bytes[1] != headerLength) {
        return FrameHeaderRead::Malformed;
    }
    if (std::uint64_t{headerLength} + header.len > maxFrameLength) {
        return FrameHeaderRead::TooLong;
    }
    return FrameHeaderRead::Complete;
}

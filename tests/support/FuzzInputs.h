// The first corpus of the two fuzz targets, which the tests run through the same checks: the
// frames of every server message kind, frames at the bounds of the receive buffer, record sizes
// at the bounds of their form, and what a broken server sends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Server/MessageData.h"
#include "Server/MessageHeader.h"
#include "Server/MessageTypes.h"
#include "Server/ServerMessages.h"
#include "support/RecordTestTools.h"
#include "support/ServerFrames.h"
#include "support/StreamChecks.h"

namespace fuzz_inputs {

using frame_test::Bytes;

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Bodies whose record size passes their end, in every form of the size.
inline std::vector<Bytes> sizeBoundBodies() {
    return {
        record_test::hex("03 83 00 00 00 80 05 07"),  // 2^31 without the sign bit
        record_test::hex("03 83 ff ff ff ff 05 07"),  // 2^32 - 1
        record_test::hex("00 83 00 00 00 80"),
        record_test::hex("03 a3 ff ff ff ff 05 07"),  // the largest negative size
    };
}

// Streams for the frame target.
inline std::vector<Bytes> frameStreams() {
    const std::vector<Bytes> frames = frame_test::everyServerFrame();
    const Bytes small =
        record_test::frameOf(game::s2c_action{8, 8}, game::message_type::s2c_action);
    const Bytes full = frame_test::teamInfoFrameOf(MessageData::kBufferSize);
    std::vector<Bytes> streams = frames;
    streams.push_back(frame_test::joined(frames));
    streams.push_back(full);
    streams.push_back(full + small);
    streams.push_back(frame_test::teamInfoFrameOf(MessageData::kBufferSize + 1));
    for (const char* broken : {
             "09 04 02 a1 00 02",                    // not a header's tag
             "03 07 81 fb ff 80 a1",                 // longer than the buffer
             "03 05 04 80 a3 03 04 a0 03",           // a body the codec refuses
             "03 05 03 80 a3 03 04 05",              // a record running past its body
             "03 05 02 80 a5 00 02 03 04 02 80 ab",  // an unknown type, then a cut frame
         }) {
        streams.push_back(record_test::hex(broken) + small);
    }
    for (const Bytes& body : sizeBoundBodies()) {
        const Bytes header = record_test::encode(game::msg_header{
            static_cast<std::uint32_t>(body.size()), game::message_type::s2c_action});
        streams.push_back(header + body + small);
    }
    return streams;
}

// Inputs for the reader target: a choice of reader, then its bytes. Every reader gets every
// body, so each also meets the bodies of the others.
inline std::vector<Bytes> readerInputs() {
    std::vector<Bytes> bodies = sizeBoundBodies();
    bodies.push_back(record_test::hex("00 02"));
    for (const Bytes& frame : frame_test::everyServerFrame()) {
        game::msg_header header;
        const adata::zero_copy_buffer stream = record_test::decodeInto(frame, header);
        bodies.emplace_back(frame.begin(),
                            frame.begin() + static_cast<std::ptrdiff_t>(stream.read_length()));
        bodies.emplace_back(frame.end() - header.len, frame.end());
    }
    std::vector<Bytes> inputs;
    for (std::uint8_t choice = 0; choice < stream_check::kChoices; ++choice) {
        for (const Bytes& body : bodies) {
            inputs.push_back(Bytes{choice} + body);
        }
    }
    return inputs;
}

}  // namespace fuzz_inputs

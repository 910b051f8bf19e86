// One frame buffer of the game connection. Receive side: collects the TCP stream, cuts it into
// frames (header record, then a body of the header's length) and hands each decoded server
// message to the receiver. Send side: lays out one request frame, header then body.
//
// Copies share the buffer and the decoded records, so queuing a request copies no bytes. The
// receiving object is touched by the network thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "Server/ClientMessages.h"
#include "Server/MessageHeader.h"
#include "Server/adata.h"
#include "Server/zero_copy_buffer.h"

class IDataReceiver;

class MessageData {
public:
    // Header and body together never exceed the buffer.
    static constexpr std::uint32_t kBufferSize = 65536;
    // The most one socket read stores.
    static constexpr std::uint32_t kReadSize = 2048;

    MessageData();
    MessageData(const MessageData&) = default;
    MessageData& operator=(const MessageData&) = default;
    ~MessageData();

    void setDataReceiver(IDataReceiver* receiver) { _receiver = receiver; }

    // Where the next read stores its bytes, and how many it may store: never more than
    // kReadSize, never beyond the buffer, and never 0 while the stream is sound.
    std::uint8_t* readPosition();
    std::size_t readSpace() const;
    // n bytes were stored at readPosition().
    void onRead(unsigned int n);
    // Decodes and dispatches every complete frame stored. Returns false when the stream can make
    // no more progress (a malformed header, a frame longer than the buffer): the connection
    // must close. A broken stream stays broken and dispatches nothing more.
    bool decode();
    bool decodeHeader();
    bool decodeBody();
    void notifyReceiver();

    // Lays out the frame of one request. A frame longer than the buffer raises the assertion
    // and writes nothing: the result is false and the request is to be dropped.
    template <class T>
    bool encode(const T& record, unsigned int type);

    const std::uint8_t* header() const { return data(); }
    const std::uint8_t* data() const { return _buffer->data() + _start; }
    const std::uint8_t* body() const { return data() + _headerLength; }
    std::size_t length() const { return std::size_t{_headerLength} + _bodyLength; }
    std::uint32_t bodyLength() const { return _bodyLength; }

private:
    using Buffer = std::array<std::uint8_t, kBufferSize>;
    struct ReceivedMessages;

    // Writes the header of a body of the given length; false, after the assertion, when the
    // frame does not fit.
    bool beginFrame(std::size_t bodyLength, unsigned int type, adata::zero_copy_buffer& stream);
    bool readBody();
    void consumeFrame();
    bool breakStream();
    void compact();

    std::shared_ptr<Buffer> _buffer;
    // Bytes stored from the buffer's start.
    std::uint32_t _fill = 0;
    std::uint32_t _bodyLength = 0;
    std::uint32_t _headerLength = 0;
    // Bytes stored and not consumed, counted from the frame's start while no header is decoded
    // and from its body's start once one is.
    std::uint32_t _pending = 0;
    // Where the current frame starts; the frames before it are consumed and their bytes are
    // moved away once per decode, not once per frame.
    std::uint32_t _start = 0;
    bool _headerDecoded = false;
    bool _broken = false;
    IDataReceiver* _receiver = nullptr;
    std::shared_ptr<game::msg_header> _header;
    std::shared_ptr<ReceivedMessages> _messages;
};

template <class T>
bool MessageData::encode(const T& record, unsigned int type) {
    const std::size_t bodyLength = adata::size_of(record);
    adata::zero_copy_buffer stream;
    if (!beginFrame(bodyLength, type, stream)) {
        return false;
    }
    if constexpr (std::is_same<T, game::c2s_player_move>::value) {
        std::printf("speed wb:%.0f", static_cast<double>(record.speed));
    }
    adata::write(stream, record);
    return true;
}

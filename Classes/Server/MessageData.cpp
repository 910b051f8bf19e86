// The frame layer of the game connection: header checks, body decoding and dispatch by type.
#include "Server/MessageData.h"

#include <cstring>

#include "Server/FrameHeader.h"
#include "Server/IDataReceiver.h"
#include "Server/MessageTypes.h"
#include "Server/ServerMessages.h"
#include "engine/Log.h"

// The persistent record of each server message kind: every message of a kind is decoded into
// the same object.
struct MessageData::ReceivedMessages {
    game::s2c_player_info playerInfo;
    game::s2c_new_game newGame;
    game::s2c_map_sync mapSync;
    game::s2c_end_game endGame;
    game::s2c_login_account loginAccount;
    game::s2c_action action;
    game::s2c_account_info accountInfo;
    game::s2c_team_push teamPush;
    game::s2c_team_info teamInfo;
    game::s2c_team_error teamError;
    game::s2c_random_online_list randomOnlineList;
    game::s2c_team_start teamStart;
    game::s2c_buy_item buyItem;
    game::s2c_property_info propertyInfo;
    game::s2c_new_observe newObserve;
    game::s2c_new_observe_notify newObserveNotify;
};

namespace {

// Calls visit(record, receiver operation) for the message kind of a handled type; the one table
// from type to record and operation.
template <class Messages, class Visit>
void visitMessage(std::uint32_t type, Messages& m, Visit&& visit) {
    namespace id = game::message_type;
    // The cases have to match the types is_server_message() accepts: a type accepted there but
    // without a case here would be neither decoded nor delivered, and nothing would be logged.
    // Record and operation types differ from case to case, so the visitor has to be a generic
    // callable.
    switch (type) {
        case id::s2c_login_account:
            return visit(m.loginAccount, &IDataReceiver::onLoginAccount);
        case id::s2c_new_game:
            return visit(m.newGame, &IDataReceiver::onNewGame);
        case id::s2c_map_sync:
            return visit(m.mapSync, &IDataReceiver::onWorldData);
        case id::s2c_player_info:
            return visit(m.playerInfo, &IDataReceiver::onPlayerData);
        case id::s2c_action:
            return visit(m.action, &IDataReceiver::onActionData);
        case id::s2c_end_game:
            return visit(m.endGame, &IDataReceiver::onEndGame);
        case id::s2c_account_info:
            return visit(m.accountInfo, &IDataReceiver::onAccountInfo);
        case id::s2c_team_push:
            return visit(m.teamPush, &IDataReceiver::onTeamPush);
        case id::s2c_team_info:
            return visit(m.teamInfo, &IDataReceiver::onTeamInfo);
        case id::s2c_team_error:
            return visit(m.teamError, &IDataReceiver::onTeamError);
        case id::s2c_random_online_list:
            return visit(m.randomOnlineList, &IDataReceiver::onFoundOnlineUser);
        case id::s2c_team_start:
            return visit(m.teamStart, &IDataReceiver::onTeamStart);
        case id::s2c_buy_item:
            return visit(m.buyItem, &IDataReceiver::onBuyItem);
        case id::s2c_property_info:
            return visit(m.propertyInfo, &IDataReceiver::onPropertyInfo);
        case id::s2c_new_observe:
            return visit(m.newObserve, &IDataReceiver::onNewObserve);
        case id::s2c_new_observe_notify:
            return visit(m.newObserveNotify, &IDataReceiver::onNewObserveNotify);
        default:
            return;
    }
}

// A failure that left no trace is logged with "-" as its field.
const char* innermostField(const adata::zero_copy_buffer& stream) {
    return stream.trace_count() > 0 ? stream.trace(0).field : "-";
}

}  // namespace

// Defined here because make_shared needs the complete ReceivedMessages, which the header only
// declares. Each new object allocates the full 65536-byte buffer and one record of every kind,
// even when it only encodes a request.
MessageData::MessageData()
    : _buffer(std::make_shared<Buffer>()),
      _header(std::make_shared<game::msg_header>()),
      _messages(std::make_shared<ReceivedMessages>()) {}

MessageData::~MessageData() = default;

std::uint8_t* MessageData::readPosition() { return _buffer->data() + _fill; }

// Near the end of the buffer the remaining room is the limit: with _fill at 65000, 536 bytes are
// offered instead of 2048. After a successful decode() some room is left, because decodeHeader()
// refuses frames longer than the buffer and a frame that fills it exactly has been consumed.
std::size_t MessageData::readSpace() const {
    const std::uint32_t left = kBufferSize - _fill;
    return left < kReadSize ? left : kReadSize;
}

void MessageData::onRead(unsigned int n) {
    if (_broken) {
        return;
    }
    // _fill sets where the next read is stored, and _pending counts what is still to be decoded.
    // Both grow together here, but decoding lowers _pending alone until compact() adjusts _fill.
    _fill += n;
    _pending += n;
}

bool MessageData::decode() {
    // Only a header needs _pending > 0: a frame with body length 0 must still go through
    // decodeBody() although no byte is pending. Either step ends the loop by returning false, for
    // want of bytes or because the stream broke.
    while (!_broken && (_headerDecoded ? decodeBody() : _pending > 0 && decodeHeader())) {
    }
    compact();
    return !_broken;
}

bool MessageData::decodeHeader() {
    game::msg_header& header = *_header;
    std::size_t headerLength = 0;
    switch (readFrameHeader(data(), _pending, kBufferSize, header, headerLength)) {
        case FrameHeaderRead::Incomplete:
            return false;
        case FrameHeaderRead::Malformed:
            engine::log("malformed header in MessageData::decodeHeader()");
            return breakStream();
        case FrameHeaderRead::TooLong:
            engine::log(
                "frame of %llu bytes is longer than the buffer in MessageData::decodeHeader()",
                static_cast<unsigned long long>(std::uint64_t{headerLength} + header.len));
            return breakStream();
        case FrameHeaderRead::Complete:
            break;
    }
    // An unknown type does not break the stream, since the header still tells how many bytes to
    // skip.
    if (!game::message_type::is_server_message(header.type)) {
        engine::log("incorrect data type in MessageData::decodeHeader()");
    }
    _headerDecoded = true;
    _headerLength = static_cast<std::uint32_t>(headerLength);
    _bodyLength = header.len;
    // From here _pending counts body bytes, while _start stays at the header. With 150 bytes
    // stored and a frame of 6 header and 100 body bytes, _pending drops to 144 here;
    // consumeFrame() then leaves 44 and moves _start to 106.
    _pending -= _headerLength;
    return true;
}

bool MessageData::decodeBody() {
    // Only a complete body is read: a body arriving in pieces is decoded once, and its reader
    // never sees the bytes of the frames behind it.
    if (_pending < _bodyLength) {
        return false;
    }
    if (!game::message_type::is_server_message(_header->type)) {
        engine::log("incorrect data type in MessageData::decodeBody(), data is ignored");
    } else if (readBody()) {
        notifyReceiver();
    }
    // Ignored and malformed bodies are consumed as well. The length in the header gives the start
    // of the next frame, so one bad body does not end the connection.
    consumeFrame();
    return true;
}

void MessageData::notifyReceiver() {
    // The receiver can be cleared from inside one of its own operations, through
    // NetClient::stop(). Complete frames still in the buffer are then decoded but delivered to
    // nobody.
    if (_receiver == nullptr) {
        return;
    }
    visitMessage(_header->type, *_messages,
                 [this](const auto& record, auto operation) { (_receiver->*operation)(record); });
}

bool MessageData::readBody() {
    adata::zero_copy_buffer stream;
    stream.set_read(body(), _bodyLength);
    visitMessage(_header->type, *_messages, [&stream](auto& record, auto) {
        // The record still holds the previous message of its kind, so it is reset before reading.
        // After a failed read it may be partly filled, which is why decodeBody() notifies only on
        // true.
        adata::reset(record);
        adata::read(stream, record);
    });
    if (stream.good()) {
        return true;
    }
    engine::log(
        "malformed body of message type %u (error %d, overrun %d, field %s) in "
        "MessageData::decodeBody(), frame dropped",
        _header->type, stream.error_code(), stream.overrun(), innermostField(stream));
    return false;
}

void MessageData::consumeFrame() {
    _start += _headerLength + _bodyLength;
    // Only the body is subtracted, because decodeHeader() already took off the header.
    _pending -= _bodyLength;
    _headerLength = 0;
    _headerDecoded = false;
}

bool MessageData::breakStream() {
    _broken = true;
    return false;
}

void MessageData::compact() {
    if (_start == 0) {
        return;
    }
    // The two ranges can overlap, hence memmove. An unfinished frame moves together with its
    // header, because body() is computed from _start and _headerLength. With _fill at 150 and
    // _start at 106, 44 bytes move to the front and _fill becomes 44.
    std::memmove(_buffer->data(), _buffer->data() + _start, _fill - _start);
    _fill -= _start;
    _start = 0;
}

bool MessageData::beginFrame(std::size_t bodyLength, unsigned int type,
                             adata::zero_copy_buffer& stream) {
    const game::msg_header header{static_cast<std::uint32_t>(bodyLength), type};
    const std::size_t headerLength = adata::size_of(header);
    // Testing bodyLength alone first keeps the sum from wrapping and rejects lengths that the
    // 32-bit cast above would have cut.
    if (bodyLength > kBufferSize || headerLength + bodyLength > kBufferSize) {
        engine::assertFailed("buff is not long enough in MessageData::encode",
                             "jni/../../../Classes/Server/MessageData", "encode", 51);
        return false;
    }
    // This overwrites the buffer that copies share, so a message that has been queued must not be
    // encoded into again; NetClient::send() takes a new one for each request.
    stream.set_write(_buffer->data(), headerLength + bodyLength);
    adata::write(stream, header);
    _start = 0;
    _headerLength = static_cast<std::uint32_t>(headerLength);
    _bodyLength = header.len;
    return true;
}

// Checks of results, not only of crashes, over what a hostile server can send; the fuzz targets
// run them on every input and the tests on the first corpus. The frame layer must dispatch the
// same messages however the stream is cut into reads, each dispatched record must be what a
// fresh read of its body gives, every record read whole must write and read back the same, and
// a second reading of the record head, written here from the encoding, must agree with the codec
// on where a record ends. Each check returns "" or what went wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Server/IDataReceiver.h"
#include "Server/MessageData.h"
#include "Server/MessageHeader.h"
#include "Server/MessageTypes.h"
#include "Server/ServerMessages.h"
#include "Server/adata.h"
#include "Server/zero_copy_buffer.h"
#include "support/FrameFeeder.h"
#include "support/RecordTestTools.h"

namespace stream_check {

using Bytes = std::vector<std::uint8_t>;

// ---- the record head, read a second time ----

// The integer form at `at` with at most maxBytes value bytes, as a sign and a magnitude; false
// when it is cut off or announces too many bytes.
inline bool readForm(const std::uint8_t* bytes, std::size_t length, std::size_t& at,
                     std::size_t maxBytes, bool& negative, std::uint64_t& magnitude) {
    if (at >= length) {
        return false;
    }
    const std::uint8_t head = bytes[at];
    negative = false;
    if (head < 0x80) {
        magnitude = head;
        at += 1;
        return true;
    }
    negative = (head & 0x20) != 0;
    const std::size_t n = (head & 0x1Fu) + 1;
    if (n > maxBytes || length - at - 1 < n) {
        return false;
    }
    magnitude = 0;
    for (std::size_t i = 0; i < n; ++i) {
        magnitude |= std::uint64_t{bytes[at + 1 + i]} << (8 * i);
    }
    at += 1 + n;
    return true;
}

inline bool readUnsigned(const std::uint8_t* bytes, std::size_t length, std::size_t& at,
                         std::size_t maxBytes, std::uint64_t& value) {
    bool negative = false;
    return readForm(bytes, length, at, maxBytes, negative, value) && !negative;
}

struct Head {
    std::uint64_t tag = 0;
    // Up to 4 magnitude bytes: every size the form can carry fits.
    std::int64_t size = 0;
    // Bytes of the tag and the size.
    std::size_t length = 0;
};

inline bool readHead(const std::uint8_t* bytes, std::size_t length, Head& head) {
    std::size_t at = 0;
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!readUnsigned(bytes, length, at, 8, head.tag) ||
        !readForm(bytes, length, at, 4, negative, magnitude)) {
        return false;
    }
    head.size =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    head.length = at;
    return true;
}

// The message type of the frame header that fills bytes: both fields present, nothing after.
inline bool readFrameType(const std::uint8_t* bytes, std::size_t length, std::uint64_t& type) {
    Head head;
    std::uint64_t bodyLength = 0;
    if (!readHead(bytes, length, head) || head.tag != 3) {
        return false;
    }
    std::size_t at = head.length;
    return readUnsigned(bytes, length, at, 4, bodyLength) &&
           readUnsigned(bytes, length, at, 4, type) && at == length;
}

// ---- records ----

// Written, read back and written again, a record gives the same bytes, as many as size_of says.
template <class R>
std::string checkRoundTrip(const R& record, const Bytes& written) {
    if (written.size() != adata::size_of(record)) {
        return "a record writes another number of bytes than size_of gives";
    }
    R again;
    const adata::zero_copy_buffer stream = record_test::decodeInto(written, again);
    if (!stream.good() || stream.read_length() != written.size()) {
        return "a written record does not read back whole";
    }
    if (record_test::encode(again) != written) {
        return "a written record reads back as another record";
    }
    return "";
}

// One reader over untrusted bytes. What it reads whole must end no earlier than its record size
// says, must read as incomplete when cut short, and must survive a round trip.
template <class R>
std::string checkRead(const std::uint8_t* bytes, std::size_t length) {
    R record;
    adata::zero_copy_buffer stream;
    stream.set_read(bytes, length);
    adata::read(stream, record);
    const std::size_t consumed = stream.read_length();
    if (consumed > length) {
        return "a read passed the end of its range";
    }
    if (!stream.good()) {
        return "";
    }
    Head head;
    if (!readHead(bytes, length, head)) {
        return "a record read whole has a head that a second reading refuses";
    }
    if (head.size >= 0 && consumed < static_cast<std::uint64_t>(head.size)) {
        return "a record read whole ends before its record size";
    }
    for (const std::size_t cut : {consumed - 1, consumed / 2}) {
        R part;
        adata::zero_copy_buffer shorter;
        shorter.set_read(bytes, cut);
        adata::read(shorter, part);
        if (shorter.overrun() == adata::no_overrun) {
            return "a record cut short does not read as incomplete";
        }
    }
    return checkRoundTrip(record, record_test::encode(record));
}

// What the reader target can choose: every server message and the frame header.
using ChosenRecords =
    std::tuple<game::s2c_login_account, game::s2c_new_game, game::s2c_map_sync,
               game::s2c_player_info, game::s2c_action, game::s2c_end_game, game::s2c_account_info,
               game::s2c_team_push, game::s2c_team_info, game::s2c_team_error,
               game::s2c_random_online_list, game::s2c_team_start, game::s2c_buy_item,
               game::s2c_property_info, game::s2c_new_observe, game::s2c_new_observe_notify,
               game::msg_header>;
constexpr std::size_t kChoices = std::tuple_size<ChosenRecords>::value;

template <std::size_t... I>
std::string checkChosenRead(std::size_t choice, const std::uint8_t* bytes, std::size_t length,
                            std::index_sequence<I...>) {
    std::string problem;
    ((choice == I
          ? (void)(problem = checkRead<std::tuple_element_t<I, ChosenRecords>>(bytes, length))
          : void()),
     ...);
    return problem;
}

// The first byte chooses the reader; the rest is its input.
inline std::string checkReaderInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return "";
    }
    return checkChosenRead(data[0] % kChoices, data + 1, size - 1,
                           std::make_index_sequence<kChoices>{});
}

// ---- the frame layer ----

// Records each dispatched message as its type and its bytes, and checks it on arrival: its type
// is the one its frame header names, and it is what a fresh read of its body gives.
class CheckingReceiver : public IDataReceiver {
public:
    struct Dispatch {
        std::uint32_t type;
        Bytes record;
        bool operator==(const Dispatch& other) const {
            return type == other.type && record == other.record;
        }
    };

    explicit CheckingReceiver(const MessageData& frames) : frames_(frames) {}

    const std::vector<Dispatch>& dispatched() const { return dispatched_; }
    const std::string& problem() const { return problem_; }

    void onLoginAccount(const game::s2c_login_account& m) override {
        check(game::message_type::s2c_login_account, m);
    }
    void onActionData(const game::s2c_action& m) override {
        check(game::message_type::s2c_action, m);
    }
    void onWorldData(const game::s2c_map_sync& m) override {
        check(game::message_type::s2c_map_sync, m);
    }
    void onNewGame(const game::s2c_new_game& m) override {
        check(game::message_type::s2c_new_game, m);
    }
    void onPlayerData(const game::s2c_player_info& m) override {
        check(game::message_type::s2c_player_info, m);
    }
    void onEndGame(const game::s2c_end_game& m) override {
        check(game::message_type::s2c_end_game, m);
    }
    void onAccountInfo(const game::s2c_account_info& m) override {
        check(game::message_type::s2c_account_info, m);
    }
    void onTeamPush(const game::s2c_team_push& m) override {
        check(game::message_type::s2c_team_push, m);
    }
    void onTeamInfo(const game::s2c_team_info& m) override {
        check(game::message_type::s2c_team_info, m);
    }
    void onTeamError(const game::s2c_team_error& m) override {
        check(game::message_type::s2c_team_error, m);
    }
    void onFoundOnlineUser(const game::s2c_random_online_list& m) override {
        check(game::message_type::s2c_random_online_list, m);
    }
    void onTeamStart(const game::s2c_team_start& m) override {
        check(game::message_type::s2c_team_start, m);
    }
    void onBuyItem(const game::s2c_buy_item& m) override {
        check(game::message_type::s2c_buy_item, m);
    }
    void onPropertyInfo(const game::s2c_property_info& m) override {
        check(game::message_type::s2c_property_info, m);
    }
    void onNewObserve(const game::s2c_new_observe& m) override {
        check(game::message_type::s2c_new_observe, m);
    }
    void onNewObserveNotify(const game::s2c_new_observe_notify& m) override {
        check(game::message_type::s2c_new_observe_notify, m);
    }
    void onDataSourceStop(IServerStub*, int) override {}
    void onDataSourceStart(IServerStub*, int) override {}

private:
    template <class R>
    void check(std::uint32_t type, const R& record) {
        Bytes written = record_test::encode(record);
        if (problem_.empty()) {
            problem_ = checkDispatch<R>(type, written);
        }
        dispatched_.push_back(Dispatch{type, std::move(written)});
    }

    template <class R>
    std::string checkDispatch(std::uint32_t type, const Bytes& written) const {
        std::uint64_t framed = 0;
        const auto headerLength = static_cast<std::size_t>(frames_.body() - frames_.header());
        if (!readFrameType(frames_.header(), headerLength, framed) || framed != type) {
            return "a message reached the operation of another type";
        }
        R fresh;
        adata::zero_copy_buffer stream;
        stream.set_read(frames_.body(), frames_.bodyLength());
        adata::read(stream, fresh);
        if (!stream.good() || record_test::encode(fresh) != written) {
            return "a dispatched record differs from a fresh read of its body";
        }
        return checkRead<R>(frames_.body(), frames_.bodyLength());
    }

    const MessageData& frames_;
    std::vector<Dispatch> dispatched_;
    std::string problem_;
};

struct Outcome {
    std::vector<CheckingReceiver::Dispatch> dispatched;
    bool sound = false;
    std::string problem;
};

template <class NextReadSize>
Outcome feedInReads(const std::uint8_t* data, std::size_t size, NextReadSize&& nextReadSize) {
    MessageData frames;
    CheckingReceiver receiver(frames);
    frames.setDataReceiver(&receiver);
    Outcome outcome;
    outcome.sound = frame_test::feedFramesIn(frames, data, size, nextReadSize);
    outcome.problem = receiver.problem();
    if (outcome.problem.empty() && outcome.sound && frames.readSpace() == 0) {
        outcome.problem = "a sound stream leaves no room for the next read";
    }
    outcome.dispatched = receiver.dispatched();
    return outcome;
}

// A start value for the random read sizes that the input itself decides.
inline std::uint32_t hashOf(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    return hash;
}

// The stream in reads of 1 byte, of 2,048 bytes and of random sizes up to 2,048.
inline std::string checkFrameStream(const std::uint8_t* data, std::size_t size) {
    const Outcome byByte = feedInReads(data, size, [] { return std::size_t{1}; });
    const Outcome byRead =
        feedInReads(data, size, [] { return std::size_t{MessageData::kReadSize}; });
    std::minstd_rand sizes(hashOf(data, size));
    const Outcome byChance =
        feedInReads(data, size, [&sizes] { return 1 + sizes() % MessageData::kReadSize; });
    for (const Outcome* outcome : {&byByte, &byRead, &byChance}) {
        if (!outcome->problem.empty()) {
            return outcome->problem;
        }
    }
    if (byByte.dispatched != byRead.dispatched || byByte.sound != byRead.sound) {
        return "reads of 1 and of 2,048 bytes give different messages";
    }
    if (byChance.dispatched != byRead.dispatched || byChance.sound != byRead.sound) {
        return "reads of random sizes and of 2,048 bytes give different messages";
    }
    return "";
}

}  // namespace stream_check

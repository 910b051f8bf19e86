// The game's records on the wire: the server messages' worked bodies, removed fields and traces,
// and the requests' exact frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Server/ClientMessages.h"
#include "Server/MessageHeader.h"
#include "Server/MessageTypes.h"
#include "Server/ServerMessages.h"
#include "Server/adata.h"
#include "support/RecordTestTools.h"

namespace {

using adata::zero_copy_buffer;
using record_test::canonicalHex;
using record_test::decodeInto;
using record_test::encode;
using record_test::hex;
using record_test::text;
using record_test::toHex;

// Decodes body into a default-constructed record and checks three things: the stream stayed good,
// it consumed exactly the bytes given, and the record prints like expected. Fields the body leaves
// out must therefore still hold the defaults that expected has.
template <class R>
void expectDecodes(const std::string& body, const R& expected) {
    const std::vector<std::uint8_t> bytes = hex(body);
    R record;
    const zero_copy_buffer stream = decodeInto(bytes, record);
    EXPECT_TRUE(stream.good()) << body;
    EXPECT_EQ(stream.read_length(), bytes.size()) << body;
    EXPECT_EQ(text(record), text(expected)) << body;
}

// What a failed read left in its stream. error and overrun are kept apart because one can be set
// without the other: a read past the end may report read_overrun together with no_error, as the
// record size test below expects.
struct Failure {
    std::int32_t error;
    std::int32_t overrun;
    std::vector<std::string> trace;  // "field" or "field[index]", innermost first
};

// Decodes bytes that should fail and copies the stream's error state out, so that a test can
// compare the path as plain strings. A negative index marks a plain field and gives "info"; an
// index of 2 gives "add[2]".
template <class R>
Failure readFailure(const std::vector<std::uint8_t>& bytes) {
    R record;
    const zero_copy_buffer stream = decodeInto(bytes, record);
    Failure failure{stream.error_code(), stream.overrun(), {}};
    for (int i = 0; i < stream.trace_count(); ++i) {
        const adata::trace_entry& entry = stream.trace(i);
        failure.trace.push_back(entry.index < 0
                                    ? std::string(entry.field)
                                    : entry.field + ("[" + std::to_string(entry.index) + "]"));
    }
    return failure;
}

// Replaces the byte at offset within the first copy of part inside bytes.
void corrupt(std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& part,
             std::size_t offset, std::uint8_t value) {
    const auto at = std::search(bytes.begin(), bytes.end(), part.begin(), part.end());
    // The assertion leaves this helper when part is not found, so the write below never goes
    // through the end iterator. It does not leave the calling test, which then carries on with
    // unchanged bytes.
    ASSERT_NE(at, bytes.end());
    *(at + static_cast<std::ptrdiff_t>(offset)) = value;
}

// Gives the hex text of a whole request: the header with the body's length and type, then the body
// itself.
template <class R>
std::string frame(const R& body, std::uint32_t type) {
    return toHex(record_test::frameOf(body, type));
}

// The fixed player_id, type and color are the 05 01 06 seen in the worked bytes of the second
// object below. A test that needs other values overwrites them afterwards.
game::map_object object(std::uint32_t id, float x, float y, float r) {
    game::map_object o;
    o.id = id;
    o.player_id = 5;
    o.type = 1;
    o.color = 6;
    o.x = x;
    o.y = y;
    o.r = r;
    return o;
}

// A body is a presence tag, a size, then the present fields in order. The size counts the whole
// record, tag and size included: 03 04 05 07 has bits 0 and 1 set and is four bytes long.
TEST(ServerMessages, WorkedBodiesDecodeAsStated) {
    game::s2c_action action;
    action.type = 5;
    action.other = 7;
    expectDecodes("03 04 05 07", action);

    // A list starts with its count, here 2. Numbers below 0x80 take one byte; larger ones get a
    // head byte whose low bits are the byte count less one, followed by the value in little-endian
    // order, so 300 is 81 2c 01.
    game::s2c_random_online_list online;
    online.list = {1, 300};
    expectDecodes("01 07 02 01 81 2c 01", online);

    // The tag is itself such a number: 81 40 02 is 0x240, bit 6 for time and bit 9 for remove. The
    // size 9 counts all three tag bytes.
    game::s2c_map_sync sync;
    sync.time = 1000;
    sync.remove = {5};
    expectDecodes("81 40 02 09 81 e8 03 01 05", sync);

    // Floats have no head byte; 1.5f is four little-endian bytes, 00 00 c0 3f.
    game::map_object_update update;
    update.id = 9;
    update.x = 1.5f;
    expectDecodes("03 07 09 00 00 c0 3f", update);

    expectDecodes("00 02", game::s2c_team_start{});
}

TEST(ServerMessages, AnObjectWithAnUnknownFieldIsReadAndTheNextObjectToo) {
    game::s2c_map_sync expected;
    // The outer size 0x2d is 45: three bytes of tag and size, one of count, 23 for the first
    // object and 18 for the second. If aa bb cc were not skipped by the first object's size 0x17,
    // the second object would start at the wrong byte.
    expected.add = {object(1, 0, 0, 0), object(4, 1, 2, 3)};
    expected.add[0].player_id = 2;
    expected.add[0].color = 3;
    expectDecodes(
        "80 80 2d 02"
        // tag 0x27f: the seven fields and bit 9, whose three bytes the size covers
        " 81 7f 02 17 01 02 01 03 00 00 00 00 00 00 00 00 00 00 00 00 aa bb cc"
        " 7f 12 04 05 01 06 00 00 80 3f 00 00 00 40 00 00 40 40",
        expected);
}

// Both halves use the same four bytes. In a0 03 the bit 0x20 of the head byte is the sign, so the
// value is -3. A signed map_w takes it, while the unsigned event at the same tag bit reports
// negative_unsigned with no overrun.
TEST(ServerMessages, SignedFieldsTakeNegativeFormsThatUnsignedFieldsRefuse) {
    game::s2c_new_game game;
    game.map_w = -3;
    expectDecodes("04 04 a0 03", game);

    const Failure failure = readFailure<game::s2c_new_observe_notify>(hex("04 04 a0 03"));
    EXPECT_EQ(failure.error, adata::negative_unsigned);
    EXPECT_EQ(failure.overrun, 0);
    EXPECT_EQ(failure.trace, (std::vector<std::string>{"event"}));
}

TEST(ServerMessages, RemovedFieldsAreConsumedAndTheFieldsBehindThemRead) {
    game::s2c_new_game game;
    game.map_w = 10;
    expectDecodes("05 05 a0 07 0a", game);  // self_id with the sign bit, then map_w

    // Tag 0x68 sets bits 3, 5 and 6: status, the eight removed bytes, and the nested elo record 08
    // 03 07. The size 0x0e covers 2 + 1 + 8 + 3 bytes.
    game::account_info_main main;
    main.status = 4;
    main.elo.rank = 7;
    expectDecodes("68 0e 04 11 22 33 44 55 66 77 88 08 03 07", main);  // elo_delete, 8 bytes

    // Removed fields stand at both ends here: the string "abc" before custom_face and eight bytes
    // after userdata. The trailing ones must be consumed too, since expectDecodes compares the
    // length read with the whole body.
    game::account_info account;
    account.custom_face = "cf";
    account.userdata = "u";
    expectDecodes("78 13 03 61 62 63 02 63 66 01 75 11 22 33 44 55 66 77 88", account);

    // The removed field is a list of two records, 01 03 05 and 00 02. Both must be passed over
    // before property and time can be found.
    game::s2c_login_account login;
    login.property = {1, 2, 3};
    login.time = 1000;
    expectDecodes("70 10 02 01 03 05 00 02 07 05 01 02 03 81 e8 03", login);  // two records passed
}

TEST(ServerMessages, AFailureDeepInsideLeavesThePathOfFieldsInnermostFirst) {
    game::s2c_new_game game;
    // The id 200 is chosen because it does not fit below 0x80 and so gets a head byte, 80 c8. That
    // byte follows the object's one-byte tag and one-byte size, hence offset 2; 0xA0 turns the
    // value into -200.
    game.info.add = {object(1, 0, 0, 0), object(2, 0, 0, 0), object(200, 0, 0, 0)};
    std::vector<std::uint8_t> bytes = encode(game);
    corrupt(bytes, encode(game.info.add[2]), 2, 0xA0);  // the id's head byte, now negative
    const Failure failure = readFailure<game::s2c_new_game>(bytes);
    EXPECT_EQ(failure.error, adata::negative_unsigned);
    EXPECT_EQ(failure.trace, (std::vector<std::string>{"id", "add[2]", "info"}));

    game::s2c_map_sync sync;
    // Encoded, this is tag, size, 01, then 80 c8 for 200, so the head byte is at offset 3. 0x84
    // announces five value bytes, more than the field can take.
    sync.self_rank = {1, 200, 3};
    bytes = encode(sync);
    corrupt(bytes, encode(sync.self_rank), 3, 0x84);  // the rank's head byte, five bytes long
    const Failure rank = readFailure<game::s2c_map_sync>(bytes);
    EXPECT_EQ(rank.error, adata::value_too_large);
    EXPECT_EQ(rank.trace, (std::vector<std::string>{"rank", "self_rank"}));
}

TEST(ServerMessages, AHugeListCountInAShortMapSyncAllocatesNothing) {
    // The body claims size 10 and really has ten bytes, but its count is 0xffffffff with only one
    // two-byte record behind it. The count itself must be refused, so the trace names the list
    // without an index.
    const Failure failure = readFailure<game::s2c_map_sync>(hex("80 80 0a 83 ff ff ff ff 00 02"));
    EXPECT_EQ(failure.error, adata::bad_sequence_length);
    EXPECT_EQ(failure.overrun, adata::read_overrun);
    EXPECT_EQ(failure.trace, (std::vector<std::string>{"add"}));
}

// A record size of 2^31 and more announces bytes the body does not have: the read is incomplete.
TEST(ServerMessages, ARecordSizeOf2To31OrMoreIsPositiveAndPassesTheEnd) {
    struct Case {
        const char* body;
        Failure (*read)(const std::vector<std::uint8_t>&);
    };
    // The sizes are 2^31, 2^32 - 1, and 2^31 again for a record with no fields. Taken as signed
    // 32-bit numbers they would be negative and seem to end before the data.
    const Case cases[] = {
        {"03 83 00 00 00 80 05 07", readFailure<game::s2c_action>},
        {"03 83 ff ff ff ff 05 07", readFailure<game::s2c_action>},
        {"00 83 00 00 00 80", readFailure<game::s2c_team_start>},
    };
    for (const Case& c : cases) {
        const Failure failure = c.read(hex(c.body));
        EXPECT_EQ(failure.error, adata::no_error) << c.body;
        EXPECT_EQ(failure.overrun, adata::read_overrun) << c.body;
        EXPECT_TRUE(failure.trace.empty()) << c.body;
    }
}

// All thirteen bits are set, giving 0x1fff: too large for one byte, so a head byte and two value
// bytes. The lists are filled because an empty one would leave its bit clear.
TEST(ServerMessages, PresenceTagOfAMapSyncWithEveryFieldTakesThreeBytes) {
    game::s2c_map_sync sync;
    sync.add = {object(1, 0, 0, 0)};
    sync.update = {game::map_object_update{}};
    sync.remove = {1};
    sync.rank = {game::rank_item{}};
    sync.teammate = {game::teammate_info{}};
    EXPECT_EQ(toHex(encode(sync)).substr(0, 8), "81 ff 1f");
}

TEST(ClientMessages, NestedRecordsAreWrittenInPlace) {
    // 852 is 0x354 and 640 is 0x280, so each takes three bytes; with tag and size the record has
    // 8. The same eight bytes reappear unchanged inside the new game body below.
    const game::c2s_screen_size size{852, 640};
    EXPECT_EQ(toHex(encode(size)), canonicalHex("03 08 81 54 03 81 80 02"));

    game::c2s_new_game game;
    game.name = "abc";
    game.size = size;
    game.skin.color = 5;
    EXPECT_EQ(toHex(encode(game)),
              canonicalHex("07 11 03 61 62 63 03 08 81 54 03 81 80 02 01 03 05"));
}

// In each line the first four bytes are the header: tag 03, its own size 4, the body's length and
// the type. Fields left at zero are still sent, such as the 00 ending the leave and kick bodies,
// whereas the empty login token is not.
TEST(ClientMessages, EachRequestFrameIsExactlyAsSent) {
    game::c2s_login_account login;
    login.version = 3;
    game::c2s_team_leave leave;
    game::c2s_player_move move;
    move.speed = 1.0f;
    game::c2s_player_split split;
    split.speed = 1.0f;
    game::c2s_player_emit emit;
    emit.angle = 1.5f;
    game::c2s_team_kick kick;
    kick.uid = 0x1234;
    game::c2s_team_accept accept;
    accept.uid = 5;
    // The value needs 33 bits or more, so it goes out as 84 and five bytes, 01 00 00 00 1b, with
    // 27 in the fifth.
    accept.token = (27ull << 32) | 1;
    game::c2s_new_game game;
    game.size = {852, 640};
    game.skin.color = 0xFF0000FF;

    namespace type = game::message_type;
    struct Case {
        std::string frame;
        std::string expected;
    };
    const Case cases[] = {
        {frame(game::c2s_end_game{}, type::c2s_end_game), "03 04 02 1f 00 02"},
        {frame(game::c2s_random_online_list{}, type::c2s_random_online_list), "03 04 02 1c 00 02"},
        {frame(leave, type::c2s_team_leave), "03 04 03 19 01 03 00"},
        {frame(login, type::c2s_login_account), "03 04 03 02 02 03 03"},
        {frame(move, type::c2s_player_move), "03 04 0a 13 03 0a 00 00 00 00 00 00 80 3f"},
        {frame(split, type::c2s_player_split), "03 04 0a 14 03 0a 00 00 00 00 00 00 80 3f"},
        {frame(emit, type::c2s_player_emit), "03 04 0a 15 03 0a 00 00 c0 3f 00 00 00 00"},
        {frame(kick, type::c2s_team_kick), "03 04 06 1e 03 06 81 34 12 00"},
        {frame(accept, type::c2s_team_accept), "03 04 09 1b 03 09 05 84 01 00 00 00 1b"},
        {frame(game, type::c2s_new_game),
         "03 04 11 11 06 11 03 08 81 54 03 81 80 02 01 07 83 ff 00 00 ff"},
        {frame(game::c2s_account_info{}, type::c2s_account_info), "03 04 02 17 00 02"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.frame, canonicalHex(c.expected));
    }
}

// Writes the record into every room from 0 to one byte less than it needs. The array holds ten
// bytes, the size of a stick record (tag, size and two floats), so a larger record must not be
// used here without enlarging it.
template <class R>
void expectUntracedWriteFailures() {
    const R stick{};
    std::uint8_t out[10];
    for (std::size_t room = 0; room < adata::size_of(stick); ++room) {
        zero_copy_buffer stream;
        stream.set_write(out, room);
        adata::write(stream, stick);
        EXPECT_EQ(stream.overrun(), adata::write_overrun) << "room " << room;
        EXPECT_EQ(stream.error_code(), adata::stream_overrun) << "room " << room;
        EXPECT_EQ(stream.trace_count(), 0) << "room " << room;
    }
}

TEST(ClientMessages, TheStickFloatsLeaveNoTraceWhenTheyDoNotFit) {
    expectUntracedWriteFailures<game::c2s_player_move>();
    expectUntracedWriteFailures<game::c2s_player_split>();
    expectUntracedWriteFailures<game::c2s_player_emit>();
}

// The size counts its own bytes. Tag, string length and text make 1 + 2 + 130 = 133, so the size
// itself needs two bytes and becomes 135, or 80 87. The header repeats 135 as the body length and
// grows to five bytes, 140 in total.
TEST(ClientMessages, AUserDataOf130BytesTakesATwoByteSize) {
    game::c2s_update_account update;
    update.userdata = std::string(130, 'u');
    const std::string sent = frame(update, game::message_type::c2s_update_account);
    EXPECT_EQ(sent, canonicalHex("03 05 80 87 1d 08 80 87 80 82 " +
                                 toHex(std::vector<std::uint8_t>(130, 'u'))));
    EXPECT_EQ(hex(sent).size(), 140u);
}

TEST(ClientMessages, PresenceTagsShowWhichStringsAreSent) {
    struct Case {
        const char* what;
        std::uint8_t tag;
        std::uint8_t expected;
    };
    // The first encoded byte is the whole tag here, as these tags are below 0x80. A string's bit
    // is set only when it has text: the name is bit 0 of a new game, the id bit 1 of a purchase.
    // The other bits stay set at default values.
    game::c2s_login_account login;
    login.token = "t";
    game::c2s_new_game named;
    named.name = "n";
    game::c2s_buy_item item;
    item.id = "4000001";
    const Case cases[] = {
        {"login with a token", encode(login)[0], 0x03},
        {"new game with a name", encode(named)[0], 0x07},
        {"new game without a name", encode(game::c2s_new_game{})[0], 0x06},
        {"purchase with an id", encode(item)[0], 0x0F},
        {"purchase without an id", encode(game::c2s_buy_item{})[0], 0x0D},
        {"account update with no string", encode(game::c2s_update_account{})[0], 0x00},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tag, c.expected) << c.what;
    }
}

// The header is a record too, so its size grows with its numbers: 2 + 3 + 2 = 7 for 300 and 161,
// but 2 + 1 + 1 = 4 for 10 and 0x13.
TEST(MessageHeader, TakesTheWidthsOfItsTwoNumbers) {
    EXPECT_EQ(toHex(encode(game::msg_header{300, game::message_type::s2c_map_sync})),
              canonicalHex("03 07 81 2c 01 80 a1"));
    EXPECT_EQ(toHex(encode(game::msg_header{10, game::message_type::c2s_player_move})),
              canonicalHex("03 04 0a 13"));
}

// Tries each type below 256, so that a type added or lost by mistake shows up. The gaps matter as
// well: 165 is the unknown type that the frame layer tests send.
TEST(MessageTypes, TheClientDecodesExactlyTheServerTypes) {
    std::vector<std::uint32_t> decoded;
    for (std::uint32_t type = 0; type < 256; ++type) {
        if (game::message_type::is_server_message(type)) {
            decoded.push_back(type);
        }
    }
    EXPECT_EQ(decoded, (std::vector<std::uint32_t>{1, 160, 161, 162, 163, 164, 166, 167, 168, 169,
                                                   170, 171, 174, 175, 176, 177}));
}

}  // namespace

// Properties every record of the protocol must have, checked on random values of each type:
// exact sizes, faithful round trips, incomplete prefixes and bounded writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Server/ClientMessages.h"
#include "Server/MessageHeader.h"
#include "Server/ServerMessages.h"
#include "Server/adata.h"
#include "support/RecordTestTools.h"

namespace {

using adata::zero_copy_buffer;
using record_test::decodeInto;
using record_test::encode;
using record_test::randomRecord;
using record_test::text;
using record_test::toHex;

// GoogleTest builds a new fixture for each test and record type, so the generator starts from the
// same seed there and a failing record turns up again on the next run.
template <class R>
class EveryRecord : public ::testing::Test {
protected:
    std::mt19937_64 random_{0x9E3779B97F4A7C15ull};
};

using Records = ::testing::Types<
    game::money, game::map_object, game::map_object_update, game::rank_item, game::teammate_info,
    game::team_info, game::property_item, game::achievement_info, game::elo_info, game::player_skin,
    game::player_info, game::rank_item_ex, game::account_info_main, game::account_info,
    game::s2c_login_account, game::s2c_new_game, game::s2c_map_sync, game::s2c_player_info,
    game::s2c_action, game::s2c_end_game, game::s2c_account_info, game::s2c_team_push,
    game::s2c_team_info, game::s2c_team_error, game::s2c_random_online_list, game::s2c_team_start,
    game::s2c_buy_item, game::s2c_property_info, game::s2c_new_observe,
    game::s2c_new_observe_notify, game::c2s_login_account, game::c2s_screen_size,
    game::c2s_new_game, game::c2s_player_move, game::c2s_player_split, game::c2s_player_emit,
    game::c2s_player_info, game::c2s_account_info, game::c2s_team_create, game::c2s_team_leave,
    game::c2s_team_invite, game::c2s_team_kick, game::c2s_team_accept, game::c2s_update_account,
    game::c2s_random_online_list, game::c2s_end_game, game::c2s_buy_item, game::c2s_property_info,
    game::c2s_new_observe, game::msg_header>;
// Has to stand before the typed tests. A record added to the list goes through all five of them
// without further code.
TYPED_TEST_SUITE(EveryRecord, Records);

TYPED_TEST(EveryRecord, SizeOfIsTheBytesWrittenAndReadingGivesTheValueBack) {
    for (int i = 0; i < 100; ++i) {
        const TypeParam sent = randomRecord<TypeParam>(this->random_);
        const std::size_t size = adata::size_of(sent);
        // The range is exactly size_of long: a write that needed more would overrun it and fail
        // good(), and one that used less would fail the length check.
        std::vector<std::uint8_t> bytes(size);
        zero_copy_buffer out;
        out.set_write(bytes.data(), bytes.size());
        adata::write(out, sent);
        ASSERT_TRUE(out.good());
        ASSERT_EQ(out.write_length(), size);

        TypeParam received;
        const zero_copy_buffer in = decodeInto(bytes, received);
        ASSERT_TRUE(in.good()) << toHex(bytes);
        EXPECT_EQ(in.read_length(), size);
        // Comparing the text forms also shows both values when a round trip fails.
        ASSERT_EQ(text(received), text(sent));
    }
}

TYPED_TEST(EveryRecord, EveryCutShortEncodingReadsAsIncomplete) {
    for (int i = 0; i < 10; ++i) {
        const std::vector<std::uint8_t> bytes = encode(randomRecord<TypeParam>(this->random_));
        // Stops one short of the full size, because the whole encoding would be complete. A 2-byte
        // record is tried with 0 bytes and with 1.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            zero_copy_buffer in;
            // The bytes after length are still in the vector, so reading too far would not crash;
            // the overrun state and read_length have to reveal it.
            in.set_read(bytes.data(), length);
            TypeParam received;
            adata::read(in, received);
            ASSERT_EQ(in.overrun(), adata::read_overrun) << length << " of " << toHex(bytes);
            ASSERT_LE(in.read_length(), length);
        }
    }
}

TYPED_TEST(EveryRecord, ARangeOneByteShortFailsTheWriteWithoutPassingItsEnd) {
    for (int i = 0; i < 20; ++i) {
        const TypeParam sent = randomRecord<TypeParam>(this->random_);
        const std::size_t size = adata::size_of(sent);
        // The vector keeps its full size while the writer is given one byte less, so the last 0xEE
        // is a guard that shows a write past the end.
        std::vector<std::uint8_t> bytes(size, 0xEE);
        zero_copy_buffer out;
        out.set_write(bytes.data(), size - 1);
        adata::write(out, sent);
        EXPECT_EQ(out.overrun(), adata::write_overrun);
        EXPECT_EQ(out.error_code(), adata::stream_overrun);
        EXPECT_LT(out.write_length(), size);
        EXPECT_EQ(bytes.back(), 0xEE);
    }
}

TYPED_TEST(EveryRecord, TheEmptyBodyReadsAsTheDefaultRecord) {
    const std::vector<std::uint8_t> empty = {0x00, 0x02};
    TypeParam received;
    const zero_copy_buffer in = decodeInto(empty, received);
    EXPECT_TRUE(in.good());
    // Both bytes have to be consumed, or the next record in a stream would be read from the wrong
    // place.
    EXPECT_EQ(in.read_length(), 2u);
    EXPECT_EQ(text(received), text(TypeParam{}));
}

TYPED_TEST(EveryRecord, ResetGivesTheDefaultRecordBack) {
    TypeParam record = randomRecord<TypeParam>(this->random_);
    // The record holds random values first, so a field that reset() skipped would normally show up
    // in the text.
    adata::reset(record);
    EXPECT_EQ(text(record), text(TypeParam{}));
}

template <class... R>
std::vector<std::string> defaultEncodings() {
    // The pack expands to one string for each type in the order given, so the position of a wrong
    // string tells which record it is.
    return {toHex(encode(R{}))...};
}

TEST(RecordsOfStringsAndLists, AreTheEmptyFrameWhenEverythingIsEmpty) {
    const std::vector<std::string> encodings =
        defaultEncodings<game::s2c_player_info, game::s2c_account_info,
                         game::s2c_random_online_list, game::s2c_team_start, game::c2s_player_info,
                         game::c2s_account_info, game::c2s_update_account,
                         game::c2s_random_online_list, game::c2s_end_game>();
    EXPECT_EQ(encodings, std::vector<std::string>(encodings.size(), "00 02"));
}

}  // namespace

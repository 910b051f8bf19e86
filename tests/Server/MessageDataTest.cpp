// The frame layer without sockets: cutting a byte stream into frames however it arrives,
// dispatching by type, refusing what a broken or hostile server sends, and framing requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Server/ClientMessages.h"
#include "Server/MessageData.h"
#include "Server/MessageTypes.h"
#include "Server/ServerMessages.h"
#include "support/FrameFeeder.h"
#include "support/LogCapture.h"
#include "support/RecordTestTools.h"
#include "support/RecordingReceiver.h"
#include "support/ServerFrames.h"

namespace {

using frame_test::Bytes;
using record_test::frameOf;
using record_test::hex;
using record_test::text;
using record_test::toHex;
namespace id = game::message_type;

// Joins frames into one stream. The left side is taken by value and extended, so neither operand
// of the caller changes.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives each test a frame decoder wired to a recording receiver, with the log captured. The
// decoder holds a pointer to the receiver, so receiver_ is declared before frames_ and is
// destroyed after it.
class FrameLayer : public ::testing::Test {
protected:
    FrameLayer() { frames_.setDataReceiver(&receiver_); }

    // Passes bytes to the decoder in reads of at most readSize. The result is false once the
    // stream has been closed by a bad header; a dropped body still counts as success.
    bool feed(const Bytes& bytes, std::size_t readSize = MessageData::kReadSize) {
        return frame_test::feedFrames(frames_, bytes.data(), bytes.size(), readSize);
    }

    LogCapture log_;
    RecordingReceiver receiver_;
    MessageData frames_;
};

// A stream of mixed frames with an unknown type among them, and the texts it must dispatch.
struct MixedStream {
    // bytes holds all frames back to back, while expected has the texts of those that must reach
    // the receiver, in the same order. Add to both through add() so that they stay in step.
    Bytes bytes;
    std::vector<std::string> expected;

    MixedStream() {
        game::s2c_login_account login;
        login.token = "t";
        login.info = frame_test::account(5);
        add(frameOf(game::s2c_action{1, 2}, id::s2c_action), text(game::s2c_action{1, 2}));
        add(frameOf(frame_test::mapSync(3, 10), id::s2c_map_sync),
            text(frame_test::mapSync(3, 10)));
        // 165 is not a server message type. The body is a sound action, so nothing but the type
        // can cause the drop; the empty text says that no dispatch is expected.
        add(frameOf(game::s2c_action{9, 9}, 165), "");
        add(frameOf(login, id::s2c_login_account), text(login));
        add(frameOf(game::s2c_team_start{}, id::s2c_team_start), text(game::s2c_team_start{}));
        add(frameOf(frame_test::mapSync(1, 11), id::s2c_map_sync),
            text(frame_test::mapSync(1, 11)));
    }

    void add(const Bytes& frame, const std::string& dispatched) {
        bytes = bytes + frame;
        if (!dispatched.empty()) {
            expected.push_back(dispatched);
        }
    }
};

// Each size gets its own decoder and receiver, so nothing left from one run can complete or spoil
// the next. A read of 1 cuts inside every number, while 2048 can bring in several frames at once.
TEST_F(FrameLayer, ReadsOfAnySizeDispatchTheSameMessagesInOrder) {
    const MixedStream stream;
    for (const std::size_t readSize : {std::size_t{2048}, std::size_t{1}, std::size_t{2},
                                       std::size_t{3}, std::size_t{7}, std::size_t{100}}) {
        RecordingReceiver receiver;
        MessageData frames;
        frames.setDataReceiver(&receiver);
        ASSERT_TRUE(
            frame_test::feedFrames(frames, stream.bytes.data(), stream.bytes.size(), readSize));
        EXPECT_EQ(receiver.messageTexts(), stream.expected) << "reads of " << readSize;
    }
}

TEST_F(FrameLayer, EverySplitPointInHeaderOrBodyDispatchesTheSameMessages) {
    const MixedStream stream;
    // Both parts must fit into a single read, or the feeder would cut them again and the split
    // under test would not be the only one.
    ASSERT_LT(stream.bytes.size(), MessageData::kReadSize);
    for (std::size_t split = 1; split < stream.bytes.size(); ++split) {
        RecordingReceiver receiver;
        MessageData frames;
        frames.setDataReceiver(&receiver);
        const Bytes first(stream.bytes.begin(), stream.bytes.begin() + split);
        const Bytes second(stream.bytes.begin() + split, stream.bytes.end());
        ASSERT_TRUE(frame_test::feedFrames(frames, first.data(), first.size(), first.size()));
        ASSERT_TRUE(frame_test::feedFrames(frames, second.data(), second.size(), second.size()));
        ASSERT_EQ(receiver.messageTexts(), stream.expected) << "split at " << split;
    }
}

TEST_F(FrameLayer, TwoFramesInOneReadAreDispatchedInOrderByOneDecode) {
    // This goes around the feeder to fix the number of decode() calls at one. The order is the
    // decoder's contract: copy to readPosition(), report the count with onRead(), then decode().
    const Bytes both = frameOf(game::s2c_team_push{1, 2}, id::s2c_team_push) +
                       frameOf(game::s2c_team_error{3, 4}, id::s2c_team_error);
    std::copy(both.begin(), both.end(), frames_.readPosition());
    frames_.onRead(static_cast<unsigned int>(both.size()));
    ASSERT_TRUE(frames_.decode());
    EXPECT_EQ(receiver_.messageTypes(),
              (std::vector<std::uint32_t>{id::s2c_team_push, id::s2c_team_error}));
}

TEST_F(FrameLayer, AnUnknownTypeBetweenTwoSyncsIsLoggedTwiceAndDropped) {
    const Bytes stream = frameOf(frame_test::mapSync(2, 1), id::s2c_map_sync) +
                         frameOf(game::s2c_action{1, 1}, 165) +
                         frameOf(frame_test::mapSync(2, 2), id::s2c_map_sync);
    // Reading byte by byte separates header from body, yet each of the two log lines must appear
    // once, not again for every read while the body is incomplete.
    ASSERT_TRUE(feed(stream, 1));
    EXPECT_EQ(receiver_.messageTypes(),
              (std::vector<std::uint32_t>{id::s2c_map_sync, id::s2c_map_sync}));
    EXPECT_EQ(log_.texts(), (std::vector<std::string>{
                                "incorrect data type in MessageData::decodeHeader()",
                                "incorrect data type in MessageData::decodeBody(), data is ignored",
                            }));
}

// Messages that arrive before a receiver is set are not kept for it. The two lost frames must
// still be consumed to their last byte, or the third would be read from the wrong place.
TEST_F(FrameLayer, FramesWithoutAReceiverAreConsumedAndLost) {
    MessageData frames;
    const Bytes lost = frameOf(game::s2c_action{1, 1}, id::s2c_action) +
                       frameOf(game::s2c_action{2, 2}, id::s2c_action);
    ASSERT_TRUE(frame_test::feedFrames(frames, lost.data(), lost.size(), 3));
    frames.setDataReceiver(&receiver_);
    const Bytes kept = frameOf(game::s2c_action{3, 3}, id::s2c_action);
    ASSERT_TRUE(frame_test::feedFrames(frames, kept.data(), kept.size(), 3));
    EXPECT_EQ(receiver_.messageTexts(), std::vector<std::string>{text(game::s2c_action{3, 3})});
}

// The second sync carries nothing but its time. Its text must equal that of a fresh record, so no
// list or number of the full sync may survive in whatever the decoder reads into.
TEST_F(FrameLayer, AMessageLackingAFieldOfTheOneBeforeGetsItsDefault) {
    game::s2c_map_sync full = frame_test::mapSync(2, 5);
    game::s2c_map_sync bare;
    bare.time = 6;
    ASSERT_TRUE(feed(frameOf(full, id::s2c_map_sync) + frameOf(bare, id::s2c_map_sync)));
    EXPECT_EQ(receiver_.messageTexts(), (std::vector<std::string>{text(full), text(bare)}));
}

TEST_F(FrameLayer, ALargeBodyInManyReadsIsDispatchedOnceWhenItsLastByteIsIn) {
    const game::s2c_map_sync sync = frame_test::mapSync(1500, 1);
    const Bytes frame = frameOf(sync, id::s2c_map_sync);
    // The bounds make the frame far larger than a single small read but still one the buffer can
    // hold.
    ASSERT_GT(frame.size(), 60000u);
    ASSERT_LE(frame.size(), MessageData::kBufferSize);
    const Bytes next = frameOf(game::s2c_action{4, 4}, id::s2c_action);
    const Bytes stream = frame + next;
    std::size_t offset = 0;
    while (offset < stream.size()) {
        // Without free space the loop would copy nothing and never end, so a decoder that fails to
        // make room is stopped here.
        ASSERT_GT(frames_.readSpace(), 0u);
        const std::size_t n = std::min(frames_.readSpace(), stream.size() - offset);
        std::copy(stream.begin() + offset, stream.begin() + offset + n, frames_.readPosition());
        frames_.onRead(static_cast<unsigned int>(n));
        offset += n;
        ASSERT_TRUE(frames_.decode());
        // Nothing may be dispatched before the last byte of the large frame. The count then goes
        // straight from 0 to 2, which relies on the read that ends that frame also bringing in the
        // nine bytes of the action behind it.
        EXPECT_EQ(receiver_.messageTypes().size(), offset < frame.size() ? 0u : 2u);
    }
    EXPECT_EQ(receiver_.messageTexts(),
              (std::vector<std::string>{text(sync), text(game::s2c_action{4, 4})}));
}

// The largest frame allowed leaves no byte free in the buffer. The action behind it shows that the
// space is given back after the dispatch.
TEST_F(FrameLayer, AFrameFillingTheWholeBufferIsDispatched) {
    const Bytes frame = frame_test::teamInfoFrameOf(MessageData::kBufferSize);
    ASSERT_EQ(frame.size(), MessageData::kBufferSize);
    ASSERT_TRUE(feed(frame + frameOf(game::s2c_action{1, 1}, id::s2c_action)));
    EXPECT_EQ(receiver_.messageTypes(),
              (std::vector<std::uint32_t>{id::s2c_team_info, id::s2c_action}));
}

// Every frame a broken or hostile server can send ends in a dropped frame or a closed stream:
// never a hang, a crash or a read outside the frame.
TEST_F(FrameLayer, MalformedFramesAreDroppedOrCloseTheStream) {
    // Dropped means one frame is lost but its length was usable, so decoding goes on behind it.
    // Closed means the header gave no usable length, so the start of the next frame cannot be
    // known.
    enum Outcome { Dropped, Closed };
    struct Case {
        const char* what;
        Bytes bytes;
        Outcome outcome;
        const char* logged;
    };
    // A sound header here is 03 05 04 80 a3: tag, own size 5, body length 4, type 163. The closing
    // cases break one of these parts. For the buffer limit, 81 fb ff is a body of 65531 bytes,
    // 65538 with its seven header bytes. The dropped cases keep the header right and break the
    // body or the type: 7f in the type 170 body promises 127 entries where two bytes remain.
    const Case cases[] = {
        {"a tag that is not the header's", hex("07 05 04 80 a3 03 04 05 07"), Closed,
         "malformed header"},
        {"a header size that is not its length", hex("03 06 04 80 a3 00 03 04 05 07"), Closed,
         "malformed header"},
        {"a header size no header has", hex("03 7f 04 80 a3"), Closed, "malformed header"},
        {"a length in a longer form than needed", hex("03 06 80 04 80 a3 03 04 05 07"), Closed,
         "malformed header"},
        {"a header number the codec refuses", hex("03 05 85 80 a3 00 00 00 00 00 00"), Closed,
         "malformed header"},
        {"a negative header number", hex("03 05 a0 04 a3 03 04 05 07 00 00 00 00"), Closed,
         "malformed header"},
        {"a frame longer than the buffer", hex("03 07 81 fb ff 80 a1"), Closed,
         "longer than the buffer"},
        {"a frame as long as the codec allows", hex("03 09 83 ff ff ff ff 80 a1"), Closed,
         "longer than the buffer"},
        {"a body the codec refuses", hex("03 05 04 80 a3 03 04 a0 03"), Dropped,
         "malformed body of message type 163"},
        {"a body whose record runs past its length", hex("03 05 03 80 a3 03 04 05"), Dropped,
         "malformed body of message type 163"},
        {"an empty body", hex("03 05 00 80 a3"), Dropped, "malformed body of message type 163"},
        {"a body whose record size is 2^31", hex("03 05 08 80 a3 03 83 00 00 00 80 05 07"), Dropped,
         "malformed body of message type 163"},
        {"a list count the body cannot hold", hex("03 05 05 80 aa 01 05 7f 01 02"), Dropped,
         "malformed body of message type 170"},
        {"an unknown type", hex("03 05 02 80 a5 00 02"), Dropped,
         "incorrect data type in MessageData::decodeBody()"},
    };
    // A sound action follows each bad frame. It must arrive after a drop, which proves that
    // exactly the bad frame was consumed, and must not arrive after a close.
    const Bytes next = frameOf(game::s2c_action{8, 8}, id::s2c_action);
    for (const Case& c : cases) {
        for (const std::size_t readSize : {std::size_t{1}, std::size_t{2048}}) {
            // A fresh capture for each run keeps the count below to the lines of this case and
            // read size.
            LogCapture log;
            RecordingReceiver receiver;
            MessageData frames;
            frames.setDataReceiver(&receiver);
            const Bytes stream = c.bytes + next;
            const bool sound =
                frame_test::feedFrames(frames, stream.data(), stream.size(), readSize);
            EXPECT_EQ(sound, c.outcome == Dropped) << c.what << ", reads of " << readSize;
            EXPECT_EQ(receiver.messageTypes(), c.outcome == Dropped
                                                   ? std::vector<std::uint32_t>{id::s2c_action}
                                                   : std::vector<std::uint32_t>{})
                << c.what << ", reads of " << readSize;
            // Exactly one line is expected at both read sizes: a fault must not be reported again
            // as further bytes come in, even with reads of one byte.
            EXPECT_EQ(log.count(c.logged), 1u) << c.what << ", reads of " << readSize;
        }
    }
}

TEST_F(FrameLayer, ABodyIsReadWithinItsLengthAndConsumedByIt) {
    // The record inside takes four of the six bytes; the rest is passed over with the frame.
    const Bytes padded = hex("03 05 06 80 a3 03 04 05 07 ff ff");
    ASSERT_TRUE(feed(padded + frameOf(game::s2c_action{8, 8}, id::s2c_action)));
    EXPECT_EQ(receiver_.messageTexts(), (std::vector<std::string>{text(game::s2c_action{5, 7}),
                                                                  text(game::s2c_action{8, 8})}));
}

// A read size of zero would never make progress, so the feeder throws before it hands any byte to
// the decoder.
TEST_F(FrameLayer, TheFeederRefusesAReadSizeOfZeroAtOnce) {
    const Bytes frame = frameOf(game::s2c_action{1, 1}, id::s2c_action);
    EXPECT_THROW(feed(frame, 0), std::invalid_argument);
    EXPECT_TRUE(receiver_.messageTypes().empty());
}

// The first bytes close the stream through their tag, 05 instead of 03. The closed state lasts: a
// sound frame fed to the same decoder afterwards fails too and is not dispatched.
TEST_F(FrameLayer, ABrokenStreamDispatchesNothingMore) {
    ASSERT_FALSE(feed(hex("05 05 04 80 a3")));
    EXPECT_FALSE(feed(frameOf(game::s2c_action{1, 1}, id::s2c_action)));
    EXPECT_TRUE(receiver_.messageTypes().empty());
}

TEST(RequestFrame, EncodeLaysOutHeaderAndBodyAsSent) {
    game::c2s_login_account login;
    login.version = 3;
    game::c2s_team_kick kick;
    kick.uid = 0x1234;
    game::c2s_update_account update;
    update.userdata = std::string(130, 'u');
    // The frames are built empty inside the array and encoded afterwards by index, so the order of
    // the encode calls below must match that of the expected texts.
    struct Case {
        MessageData frame;
        std::string expected;
    };
    Case cases[] = {
        {MessageData(), "03 04 02 1f 00 02"},
        {MessageData(), "03 04 03 02 02 03 03"},
        {MessageData(), "03 04 06 1e 03 06 81 34 12 00"},
        {MessageData(), "03 05 80 87 1d 08 80 87 80 82 " + toHex(Bytes(130, 'u'))},
    };
    ASSERT_TRUE(cases[0].frame.encode(game::c2s_end_game{}, id::c2s_end_game));
    ASSERT_TRUE(cases[1].frame.encode(login, id::c2s_login_account));
    ASSERT_TRUE(cases[2].frame.encode(kick, id::c2s_team_kick));
    ASSERT_TRUE(cases[3].frame.encode(update, id::c2s_update_account));
    for (const Case& c : cases) {
        const Bytes sent(c.frame.data(), c.frame.data() + c.frame.length());
        EXPECT_EQ(toHex(sent), record_test::canonicalHex(c.expected));
        // The body follows the header directly and ends the frame. For the kick, length 10 and
        // body length 6 put the body at offset 4, just behind the four header bytes.
        EXPECT_EQ(c.frame.body(), c.frame.data() + (c.frame.length() - c.frame.bodyLength()));
    }
}

TEST(RequestFrame, AMoveRequestPrintsItsSpeed) {
    game::c2s_player_move move;
    move.speed = 1.4f;
    MessageData frame;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(frame.encode(move, id::c2s_player_move));
    // Encoding a move writes to standard output as a side effect, with the fraction cut off: 1.4
    // prints as 1, and no line break follows. Fetching the text also ends the capture.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "speed wb:1");
    // Four header bytes and ten of body: tag, size and two floats.
    EXPECT_EQ(frame.length(), 14u);
}

TEST(RequestFrame, AFrameOverTheBufferRaisesTheAssertionAndWritesNothing) {
    game::c2s_update_account update;
    update.userdata.assign(MessageData::kBufferSize, 'u');
    // Starts with a text as long as the buffer and shortens it until header, sizes and text fit
    // together. This finds the longest text allowed without repeating the size arithmetic here.
    while (frameOf(update, id::c2s_update_account).size() > MessageData::kBufferSize) {
        update.userdata.pop_back();
    }
    MessageData fits;
    ASSERT_TRUE(fits.encode(update, id::c2s_update_account));
    // An exact fit is needed for the next step, where a single added character must be enough to
    // pass the limit.
    EXPECT_EQ(fits.length(), MessageData::kBufferSize);

    update.userdata.push_back('u');
    // Captured from here on, so that the two lines checked below come from the refused encode
    // alone.
    LogCapture log;
    MessageData tooLong;
    EXPECT_FALSE(tooLong.encode(update, id::c2s_update_account));
    const std::vector<engine::LogLine> lines = log.lines();
    // Asserted rather than expected, because the lines are indexed next: first the assertion's
    // message, then its location, which is compared as fixed text including its number.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Assert failed: buff is not long enough in MessageData::encode");
    EXPECT_EQ(lines[1].text, "jni/../../../Classes/Server/MessageData function:encode line:51");
}

}  // namespace

// The record codec on records made for the test: the integer, float and string forms, the
// record frame, the error table, the field trace, version skew and untrusted lengths.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Server/adata.h"
#include "Server/zero_copy_buffer.h"
#include "support/RecordTestTools.h"

namespace {

using adata::zero_copy_buffer;
using record_test::canonicalHex;
using record_test::decodeInto;
using record_test::encode;
using record_test::hex;
using record_test::text;
using record_test::toHex;

// Encodes small records declared here and compares the bytes with written-out hex, then decodes
// hand-made bytes and checks the value, error code, overrun flag, bytes consumed and trace. On the
// wire a record is a presence tag, the size of the whole record and then the present fields; the
// order of the calls in adata_fields gives each field its tag bit. The form helpers add or strip
// that frame, so their tests deal with one value alone. For version skew, one record type is
// written and a related one reads the bytes.
template <class T>
struct one_field {
    T value{};

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("value", r.value);
    }
};

// Written, it is the smallest record. Read, it knows no tag bit, so it must get past any record by
// the size alone.
struct no_fields {
    template <class Self, class Fields>
    static void adata_fields(Self&, Fields&) {}
};

// The wire form of one value: its one-field record without the tag and the record size.
template <class T>
std::string formOf(const T& value) {
    const std::vector<std::uint8_t> bytes = encode(one_field<T>{value});
    // The size is an unsigned value in wire form. Below 0x80 the byte is the size itself;
    // otherwise its low five bits hold the number of value bytes less one. "81 01 01" gives 2 + 1
    // = 3 bytes.
    const std::size_t sizeWidth = bytes[1] < 0x80 ? 1 : 2 + (bytes[1] & 0x1F);
    // Counts on a one-byte tag, which one field ensures. A value that is left out as absent, such
    // as an empty string, gives an empty form.
    return toHex({bytes.begin() + 1 + static_cast<std::ptrdiff_t>(sizeWidth), bytes.end()});
}

template <class T>
struct Decoded {
    T value;
    std::int32_t error;
    // Kept apart from the error, because the flag can be set while the error code stays 0.
    std::int32_t overrun;
};

// Reads a value from its wire form, framed as a one-field record.
template <class T>
Decoded<T> decodeForm(const std::string& form) {
    const std::vector<std::uint8_t> body = hex(form);
    std::vector<std::uint8_t> bytes = {0x01};
    // The record size counts the tag and itself: body + 2 with a one-byte size, body + 3 once that
    // reaches 128. A 130-byte body gives 133, written 80 85. The size has one value byte at most,
    // so bodies may be up to 252 bytes long.
    if (body.size() + 2 < 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(body.size() + 2));
    } else {
        bytes.push_back(0x80);
        bytes.push_back(static_cast<std::uint8_t>(body.size() + 3));
    }
    bytes.insert(bytes.end(), body.begin(), body.end());
    one_field<T> record;
    const zero_copy_buffer stream = decodeInto(bytes, record);
    return {record.value, stream.error_code(), stream.overrun()};
}

template <class T>
struct FormCase {
    T value;
    std::string form;
};

template <class T>
void expectForms(std::initializer_list<FormCase<T>> cases) {
    // Each case is checked in both directions, so a writer and a reader that share the same
    // mistake still fail against the written form.
    for (const FormCase<T>& c : cases) {
        EXPECT_EQ(formOf(c.value), canonicalHex(c.form)) << "value " << c.value;
        const Decoded<T> decoded = decodeForm<T>(c.form);
        EXPECT_EQ(decoded.value, c.value) << "form " << c.form;
        EXPECT_EQ(decoded.error, 0) << "form " << c.form;
    }
}

TEST(AdataForms, UnsignedValuesTakeTheirMinimalForm) {
    // Values up to 127 are their own byte. Above that the head is 0x80 plus the number of value
    // bytes less one, and the bytes follow lowest first: 256 needs two, so 81 00 01. The cases sit
    // on both sides of each change of width.
    expectForms<std::uint32_t>({
        {0, "00"},
        {127, "7f"},
        {128, "80 80"},
        {255, "80 ff"},
        {256, "81 00 01"},
        {65535, "81 ff ff"},
        {65536, "82 00 00 01"},
        {16777215, "82 ff ff ff"},
        {16777216, "83 00 00 00 01"},
        {4294967295u, "83 ff ff ff ff"},
    });
    // The form depends on the value, not on the field's type: 2^32 - 1 is written as in a 32-bit
    // field, and only 2^32 takes a fifth byte.
    expectForms<std::uint64_t>({
        {127, "7f"},
        {4294967295ull, "83 ff ff ff ff"},
        {4294967296ull, "84 00 00 00 00 01"},
        {0x0102030405060708ull, "87 08 07 06 05 04 03 02 01"},
        {~0ull, "87 ff ff ff ff ff ff ff ff"},
    });
}

TEST(AdataForms, SignedValuesCarryTheSignInTheHeadByte) {
    // Bit 0x20 of the head marks a negative value and the bytes hold its magnitude: -300 is a1 2c
    // 01, since 300 is 0x012c. The one-byte form has no room for a sign, so even -1 takes two
    // bytes.
    expectForms<std::int32_t>({
        {0, "00"},
        {127, "7f"},
        {128, "80 80"},
        {-1, "a0 01"},
        {-128, "a0 80"},
        {-300, "a1 2c 01"},
        {std::numeric_limits<std::int32_t>::max(), "83 ff ff ff 7f"},
        {std::numeric_limits<std::int32_t>::min(), "a3 00 00 00 80"},
    });
}

TEST(AdataForms, ReadersAcceptLongFormsIgnoreBit0x40AndWrapHugeMagnitudes) {
    // 5 would fit in one byte; the reader takes the two-byte form all the same.
    EXPECT_EQ(decodeForm<std::uint32_t>("81 05 00").value, 5u);
    EXPECT_EQ(decodeForm<std::uint32_t>("c0 05").value, 5u);
    EXPECT_EQ(decodeForm<std::uint64_t>("87 01 00 00 00 00 00 00 00").value, 1u);
    EXPECT_EQ(decodeForm<std::int32_t>("e0 01").value, -1);
    // Magnitudes beyond the type wrap in unsigned arithmetic, never by signed overflow.
    EXPECT_EQ(decodeForm<std::int32_t>("83 ff ff ff ff").value, -1);
    // Negating 0xffffffff modulo 2^32 gives 1.
    EXPECT_EQ(decodeForm<std::int32_t>("a3 ff ff ff ff").value, 1);
    EXPECT_EQ(decodeForm<std::int32_t>("a3 00 00 00 80").value,
              std::numeric_limits<std::int32_t>::min());
}

TEST(AdataForms, FloatsAreTheirLittleEndianBytes) {
    // There is no head byte, and zero is written in full: 1.5f is 0x3fc00000, lowest byte first.
    expectForms<float>({{1.5f, "00 00 c0 3f"}, {-2.0f, "00 00 00 c0"}, {0.0f, "00 00 00 00"}});
    expectForms<double>({{1.0, "00 00 00 00 00 00 f0 3f"}, {-0.5, "00 00 00 00 00 00 e0 bf"}});
}

TEST(AdataForms, StringIsItsLengthThenItsBytes) {
    // The length is an unsigned value in its own wire form, so 128 characters are led by 80 80.
    // Zero bytes are kept because the length, not a terminator, ends the string. An empty string
    // is missing here: it is left out of the record and has no form.
    expectForms<std::string>({
        {"abc", "03 61 62 63"},
        {std::string("a\0b", 3), "03 61 00 62"},
        {std::string(128, 'x'), "80 80 " + toHex(std::vector<std::uint8_t>(128, 'x'))},
    });
}

TEST(AdataRecordFrame, RecordWithNoFieldPresentIsTwoBytes) {
    // A tag with no bit set, then the size 2, which counts both bytes.
    EXPECT_EQ(toHex(encode(no_fields{})), "00 02");
    EXPECT_EQ(toHex(encode(one_field<std::string>{})), "00 02");
    EXPECT_EQ(toHex(encode(one_field<std::vector<std::uint32_t>>{})), "00 02");
    // Numbers and nested records are always present.
    EXPECT_EQ(toHex(encode(one_field<std::uint32_t>{})), "01 03 00");
    // The inner record is present though it is empty: outer tag, outer size 4, then the inner 00
    // 02.
    EXPECT_EQ(toHex(encode(one_field<no_fields>{})), "01 04 00 02");
}

TEST(AdataRecordFrame, RecordSizeCountsItselfAndSkipsTheSizesAtTheWidthSteps) {
    struct Case {
        std::size_t length;  // of the one string field
        std::size_t size;
        std::string head;  // tag, record size, string length
    };
    // Content is the tag plus the field. With 126 bytes the size byte makes 127. With 127 the
    // total would be 128, which no longer fits one byte; the second size byte makes it 129, so 128
    // never occurs. In the last row, 254 content bytes would give 256 with a two-byte size, so the
    // size takes three bytes and the total is 257.
    const Case cases[] = {
        {124, 127, "01 7f 7c"},        // content 126
        {125, 129, "01 80 81 7d"},     // content 127
        {250, 255, "01 80 ff 80 fa"},  // content 253
        {251, 257, "01 81 01 01 80 fb"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes =
            encode(one_field<std::string>{std::string(c.length, 'z')});
        EXPECT_EQ(bytes.size(), c.size) << "length " << c.length;
        const std::string head = canonicalHex(c.head);
        EXPECT_EQ(toHex(bytes).substr(0, head.size()), head) << "length " << c.length;
    }
}

// The size field states the whole record: a reader that knows no field skips exactly to its end.
TEST(AdataRecordFrame, RecordSizeMatchesTheBytesWrittenAcrossEveryWidth) {
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length < 300; ++length) {
        lengths.push_back(length);
    }
    // These lengths cross the next width step: 65528 characters make a record of 65535 bytes,
    // 65529 make one of 65537. Past 65535 the string's own length field widens as well.
    for (std::size_t length = 65520; length < 65540; ++length) {
        lengths.push_back(length);
    }
    for (std::size_t length : lengths) {
        const one_field<std::string> record{std::string(length, 'q')};
        const std::vector<std::uint8_t> bytes = encode(record);
        // size_of works the length out without writing, so it has to follow the same width rules
        // as the writer.
        ASSERT_EQ(bytes.size(), adata::size_of(record)) << "length " << length;
        // The totals that the widening size field jumps over.
        EXPECT_NE(bytes.size(), 128u);
        EXPECT_NE(bytes.size(), 256u);
        EXPECT_NE(bytes.size(), 65536u);
        no_fields skipped;
        const zero_copy_buffer stream = decodeInto(bytes, skipped);
        EXPECT_TRUE(stream.good()) << "length " << length;
        EXPECT_EQ(stream.read_length(), bytes.size()) << "length " << length;
    }
}

TEST(AdataRecordFrame, TheRecordSizeDecidesWhereTheRecordEnds) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t consumed;
        std::int32_t overrun;
    };
    // In the first row the size 5 covers the tag, itself, the value 05 and two surplus bytes; the
    // trailing 07 belongs to whatever follows and stays unread. Where the size claims more than
    // the range holds, reading stops at the range's end with the flag set. A negative or too small
    // size never moves the reader backwards.
    const Case cases[] = {
        {"surplus in the range is skipped", "01 05 05 aa bb 07", 5, 0},
        {"surplus beyond the range sets only the overrun flag", "01 09 05", 3, 1},
        {"a negative size skips nothing", "01 a0 01 05 07", 4, 0},
        {"a size below the bytes read skips nothing", "01 01 05 07", 3, 0},
        {"an unknown bit is passed over by the size", "03 04 05 07 09", 4, 0},
        // Sizes of 2^31 and more are positive: read as 32-bit signed they would skip nothing.
        {"a size of 2^31 beyond the range sets the overrun flag", "01 83 00 00 00 80 05", 7, 1},
        {"a size of 2^32 - 1 beyond the range sets the overrun flag", "01 83 ff ff ff ff 05", 7, 1},
        {"the largest negative size skips nothing", "01 a3 ff ff ff ff 05 07", 7, 0},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = hex(c.bytes);
        one_field<std::uint32_t> record;
        const zero_copy_buffer stream = decodeInto(bytes, record);
        // The size is used only after the known fields are read, so the value arrives in every
        // case.
        EXPECT_EQ(record.value, 5u) << c.what;
        EXPECT_EQ(stream.error_code(), 0) << c.what;
        EXPECT_EQ(stream.overrun(), c.overrun) << c.what;
        EXPECT_EQ(stream.read_length(), c.consumed) << c.what;
    }
}

// A record whose sender still writes four fields that its reader has removed.
struct with_removed {
    std::uint32_t a = 0;
    std::uint32_t b = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("a", r.a);
        // Each removed entry keeps the tag bit of the field it replaces and says what kind of
        // bytes to pass over. Without these four lines b would move from bit 5 to bit 1 and be
        // read from the wrong place.
        f.removed("old_u32", adata::removed_u32{});
        f.removed("old_f64", adata::removed_f64{});
        f.removed("old_text", adata::removed_string{});
        f.removed("old_list", adata::removed_records{});
        f("b", r.b);
    }
};

struct item_v1 {
    std::uint32_t id = 0;
    std::string name;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("id", r.id);
        f("name", r.name);
    }
};

// The sender's side of with_removed. The fields must keep the same order and matching kinds,
// because only their position ties the two records together.
struct still_present {
    std::uint32_t a = 0;
    std::uint32_t old_u32 = 0;
    double old_f64 = 0;
    std::string old_text;
    std::vector<item_v1> old_list;
    std::uint32_t b = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("a", r.a);
        f("old_u32", r.old_u32);
        f("old_f64", r.old_f64);
        f("old_text", r.old_text);
        f("old_list", r.old_list);
        f("b", r.b);
    }
};

// The new fields come after those of item_v1, so id and name keep bits 0 and 1 and either version
// can read the other's records.
struct item_v2 {
    std::uint32_t id = 0;
    std::string name;
    std::uint64_t extra = 0;
    std::vector<std::uint32_t> more;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("id", r.id);
        f("name", r.name);
        f("extra", r.extra);
        f("more", r.more);
    }
};

// Gives every record type a function of one signature, so a table can hold it as a plain pointer.
// The record is dropped, as only the stream's state is checked.
template <class R>
void readAs(zero_copy_buffer& stream) {
    R record;
    adata::read(stream, record);
}

TEST(AdataErrors, EachMalformedOrIncompleteInputLeavesItsCodeFlagAndTrace) {
    using u32 = one_field<std::uint32_t>;
    using u64 = one_field<std::uint64_t>;
    using i32 = one_field<std::int32_t>;
    using text = one_field<std::string>;
    using u32_list = one_field<std::vector<std::uint32_t>>;
    struct Case {
        const char* what;
        std::string bytes;
        void (*read)(zero_copy_buffer&);
        // In this table 1 is a sign bit where none may be, 2 too many value bytes, 3 a bad length
        // or count, and 4 input that ends too early.
        std::int32_t error;
        // Set when bytes are missing. A bad head byte alone leaves it 0, and for a removed field
        // it can be the only sign, with the error still 0.
        std::int32_t overrun;
        // Empty for a fault in the record's own tag or size, which belong to no field.
        const char* traced;  // innermost trace entry, "" for none
    };
    // A count is held against the bytes left before any element is read: 2^32 - 1 elements with
    // one byte left is error 3. In "list element cut off" the count 2 passes, as two bytes remain,
    // but the second element's 81 asks for two more, so that is error 4 from the element.
    const Case cases[] = {
        {"sign bit on a u32", "01 04 a0 05", readAs<u32>, 1, 0, "value"},
        {"sign bit on a u64", "01 04 a0 05", readAs<u64>, 1, 0, "value"},
        {"sign bit on the presence tag", "a0 01 02", readAs<u32>, 1, 0, ""},
        {"five value bytes for a u32", "01 08 84 00 00 00 00 01", readAs<u32>, 2, 0, "value"},
        {"nine value bytes for a u64", "01 03 88", readAs<u64>, 2, 0, "value"},
        {"five magnitude bytes for an i32", "01 03 84", readAs<i32>, 2, 0, "value"},
        {"five magnitude bytes, negative", "01 03 a4", readAs<i32>, 2, 0, "value"},
        {"nine bytes for the presence tag", "88", readAs<u32>, 2, 0, ""},
        {"five bytes for the record size", "01 84", readAs<u32>, 2, 0, ""},
        {"sign bit on a string length", "01 03 a0", readAs<text>, 3, 0, "value"},
        {"five bytes for a string length", "01 03 84", readAs<text>, 3, 0, "value"},
        {"string length cut off", "01 04 81 05", readAs<text>, 3, 1, "value"},
        {"no string length at all", "01 03", readAs<text>, 3, 1, "value"},
        {"string longer than the bytes left", "01 06 05 61 62", readAs<text>, 3, 1, "value"},
        {"sign bit on a list count", "01 03 a0", readAs<u32_list>, 3, 0, "value"},
        {"count the bytes left cannot hold", "01 08 83 ff ff ff ff 01", readAs<u32_list>, 3, 1,
         "value"},
        {"list element cut off", "01 05 02 01 81", readAs<u32_list>, 4, 1, "value"},
        {"u32 cut off at the range end", "01 04 81 2c", readAs<u32>, 4, 1, "value"},
        {"float cut off", "01 06 00 00 c0", readAs<one_field<float>>, 4, 1, "value"},
        {"double cut off", "01 06 00 00 c0", readAs<one_field<double>>, 4, 1, "value"},
        {"empty range", "", readAs<u32>, 4, 1, ""},
        {"presence tag cut off", "81 00", readAs<u32>, 4, 1, ""},
        {"record size missing", "01", readAs<u32>, 4, 1, ""},
        {"removed u32 missing: flag only", "02 02", readAs<with_removed>, 0, 1, ""},
        {"removed u32 too long", "02 03 85", readAs<with_removed>, 2, 0, "old_u32"},
        {"removed u32 cut off", "02 03 81", readAs<with_removed>, 4, 1, "old_u32"},
        {"removed f64 cut off", "04 05 00 00 00", readAs<with_removed>, 4, 1, "old_f64"},
        {"removed string length bad", "08 03 a0", readAs<with_removed>, 3, 0, "old_text"},
        {"removed string bytes missing: flag only", "08 03 05 61", readAs<with_removed>, 0, 1, ""},
        {"removed string one byte longer than the bytes left: flag only", "08 03 02 61",
         readAs<with_removed>, 0, 1, ""},
        {"removed record with a bad tag", "10 04 01 a0", readAs<with_removed>, 1, 0, "old_list"},
        {"removed records counted past the end", "10 08 83 ff ff ff ff 00 02", readAs<with_removed>,
         4, 1, "old_list"},
        {"removed record whose size passes the end: flag only", "10 09 01 00 83 00 00 00 80",
         readAs<with_removed>, 0, 1, ""},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = hex(c.bytes);
        zero_copy_buffer stream;
        stream.set_read(bytes.data(), bytes.size());
        c.read(stream);
        EXPECT_EQ(stream.error_code(), c.error) << c.what;
        EXPECT_EQ(stream.overrun(), c.overrun) << c.what;
        // However large the claimed length, the reader must not move past the end of its range.
        EXPECT_LE(stream.read_length(), bytes.size()) << c.what;
        const std::string traced = stream.trace_count() > 0 ? stream.trace(0).field : "";
        EXPECT_EQ(traced, c.traced) << c.what;
        // One entry at most, even when the fault lies in a record inside the removed list.
        EXPECT_LE(stream.trace_count(), 1) << c.what;
    }
}

TEST(AdataErrors, ReadOrWriteOnAStreamThatAlreadyFailedSetsErrorFour) {
    const std::vector<std::uint8_t> empty = hex("00 02");
    zero_copy_buffer failed;
    failed.set_read(empty.data(), empty.size());
    // The input is a valid record, so the new code can come only from the state the stream was
    // already in. It replaces the first error, and no byte is consumed.
    failed.set_error_code(adata::negative_unsigned);
    readAs<no_fields>(failed);
    EXPECT_EQ(failed.error_code(), adata::stream_overrun);
    EXPECT_EQ(failed.read_length(), 0u);

    zero_copy_buffer incomplete;
    incomplete.set_read(empty.data(), empty.size());
    // The overrun flag alone is enough to refuse a read, though the error code is still 0.
    incomplete.set_overrun(adata::read_overrun);
    readAs<no_fields>(incomplete);
    EXPECT_EQ(incomplete.error_code(), adata::stream_overrun);

    std::uint8_t out[8] = {};
    zero_copy_buffer writer;
    writer.set_write(out, sizeof out);
    writer.set_error_code(adata::value_too_large);
    adata::write(writer, one_field<std::uint32_t>{7});
    EXPECT_EQ(writer.error_code(), adata::stream_overrun);
    EXPECT_EQ(writer.write_length(), 0u);
}

TEST(AdataWrite, ARangeTooShortSetsTheWriteOverrunAndNothingLandsPastItsEnd) {
    const one_field<std::string> record{"hello"};
    const std::size_t size = adata::size_of(record);
    ASSERT_EQ(size, 8u);
    for (std::size_t room = 0; room < size; ++room) {
        // Four bytes more than the record needs, all filled with 0xEE, so that a write past the
        // range shows up as a changed byte.
        std::vector<std::uint8_t> out(size + 4, 0xEE);
        zero_copy_buffer stream;
        stream.set_write(out.data(), room);
        adata::write(stream, record);
        EXPECT_EQ(stream.overrun(), adata::write_overrun) << "room " << room;
        EXPECT_EQ(stream.error_code(), adata::stream_overrun) << "room " << room;
        // Not an exact count: the writer may have put down the leading parts that still fitted.
        EXPECT_LE(stream.write_length(), room);
        for (std::size_t i = room; i < out.size(); ++i) {
            EXPECT_EQ(out[i], 0xEE) << "room " << room << " byte " << i;
        }
        // The tag and size are not fields; the string is.
        EXPECT_EQ(stream.trace_count(), room < 2 ? 0 : 1) << "room " << room;
    }
}

// Records nested to a depth fixed at compile time: nest<70> holds 70 inner records around one
// number.
template <int Depth>
struct nest {
    nest<Depth - 1> inner;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("inner", r.inner);
    }
};

// Ends the recursion with the single value.
template <>
struct nest<0> {
    std::uint32_t value = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("value", r.value);
    }
};

TEST(AdataTrace, EachLevelAddsItsEntryUpToSixtyFour) {
    // Numbers and nested records are always written, so all levels are present and the last byte
    // is the innermost value, 0.
    std::vector<std::uint8_t> bytes = encode(nest<70>{});
    bytes.back() = 0xA0;  // the innermost value, now with the sign bit
    zero_copy_buffer stream;
    stream.set_read(bytes.data(), bytes.size());
    readAs<nest<70>>(stream);
    EXPECT_EQ(stream.error_code(), adata::negative_unsigned);
    // The failure passes through 71 fields, "value" and 70 times "inner". The trace fills from the
    // innermost outwards and stops at its capacity, so the outermost entries are the ones lost.
    ASSERT_EQ(stream.trace_count(), zero_copy_buffer::trace_capacity);
    EXPECT_STREQ(stream.trace(0).field, "value");
    for (int i = 1; i < stream.trace_count(); ++i) {
        EXPECT_STREQ(stream.trace(i).field, "inner");
        // No list lies on the way, so there is no element index to give.
        EXPECT_EQ(stream.trace(i).index, -1);
    }

    stream.clear();
    EXPECT_TRUE(stream.good());
    EXPECT_EQ(stream.trace_count(), 0);
    // clear must empty the entries as well as the count, or an old field name could still be read.
    EXPECT_STREQ(stream.trace(0).field, "");
    EXPECT_EQ(stream.trace(0).index, -1);
}

TEST(AdataVersions, ANewerRecordIsReadByAnOlderReaderAndItsExtraFieldsSkipped) {
    one_field<std::vector<item_v2>> newer;
    // The second element has an empty name and list, which are left out, while its extra is a
    // number and so is present even as 0. The older reader therefore has to follow each element's
    // own tag and size to find the next one.
    newer.value = {{1, "one", 1u << 20, {4, 5}}, {2, "", 0, {}}, {3, "three", 9, {6}}};
    const std::vector<std::uint8_t> bytes = encode(newer);
    one_field<std::vector<item_v1>> older;
    const zero_copy_buffer stream = decodeInto(bytes, older);
    ASSERT_TRUE(stream.good());
    EXPECT_EQ(stream.read_length(), bytes.size());
    EXPECT_EQ(text(older),
              "{ value=[{ id=1 name=\"one\" },{ id=2 name=\"\" },{ id=3 name=\"three\" }] }");
}

TEST(AdataVersions, AnOlderRecordLeavesTheNewerFieldsAsTheyWere) {
    const std::vector<std::uint8_t> bytes = encode(item_v1{7, "seven"});
    // Fields absent from the input are not reset. The 77 and the 1 must survive, so a caller that
    // reuses a record keeps its old values there.
    item_v2 newer{0, "", 77, {1}};
    const zero_copy_buffer stream = decodeInto(bytes, newer);
    ASSERT_TRUE(stream.good());
    EXPECT_EQ(text(newer), "{ id=7 name=\"seven\" extra=77 more=[1] }");
}

TEST(AdataVersions, RemovedFieldsAreConsumedAndTheFieldsBehindThemRead) {
    // Every removed field has a value, so all six tag bits are set and each kind of skipping is
    // used.
    const still_present sender{5, 300, 2.5, "gone", {{1, "x"}, {2, "y"}}, 9};
    const std::vector<std::uint8_t> bytes = encode(sender);
    with_removed reader;
    const zero_copy_buffer stream = decodeInto(bytes, reader);
    ASSERT_TRUE(stream.good());
    EXPECT_EQ(stream.read_length(), bytes.size());
    EXPECT_EQ(reader.a, 5u);
    // b comes after the four skipped fields; it is 9 only if each was passed over by exactly its
    // own length.
    EXPECT_EQ(reader.b, 9u);
    // Writing the reader's record leaves the removed fields out.
    EXPECT_EQ(toHex(encode(reader)), "21 04 05 09");
}

TEST(AdataVersions, ARemovedUnsignedIsConsumedEvenWithTheSignBit) {
    // Tag 23 sets bits 0, 1 and 5: a is 05, the removed number is a0 07 and b is 09. In a live
    // unsigned field the sign bit in a0 would be error 1; here the bytes only have to be consumed.
    const std::vector<std::uint8_t> bytes = hex("23 06 05 a0 07 09");
    with_removed reader;
    const zero_copy_buffer stream = decodeInto(bytes, reader);
    EXPECT_TRUE(stream.good());
    EXPECT_EQ(reader.a, 5u);
    EXPECT_EQ(reader.b, 9u);
}

TEST(AdataUntrustedInput, AHugeCountOrLengthInAShortBodyAllocatesNothing) {
    // A count of 2^32 - 1 with two bytes left, which is room for one empty record.
    const std::vector<std::uint8_t> list = hex("01 09 83 ff ff ff ff 00 02");
    one_field<std::vector<one_field<std::uint32_t>>> objects;
    const zero_copy_buffer listStream = decodeInto(list, objects);
    EXPECT_EQ(listStream.error_code(), adata::bad_sequence_length);
    EXPECT_EQ(listStream.overrun(), adata::read_overrun);
    // A capacity of 0 shows that the count was refused before any memory was reserved for it.
    EXPECT_EQ(objects.value.capacity(), 0u);

    const std::vector<std::uint8_t> string = hex("01 08 83 ff ff ff ff 61");
    one_field<std::string> name;
    const zero_copy_buffer stringStream = decodeInto(string, name);
    EXPECT_EQ(stringStream.error_code(), adata::bad_sequence_length);
    EXPECT_EQ(stringStream.overrun(), adata::read_overrun);
    // Compared with a new string, not with 0, because a string may have some built-in capacity
    // before it allocates.
    EXPECT_EQ(name.value.capacity(), std::string().capacity());
}

TEST(AdataUntrustedInput, ACountThatJustFitsTheBytesLeftIsRead) {
    // The smallest record takes two bytes, so two of them fill the four bytes left exactly. A
    // check that asked for more per element would refuse this valid list.
    const std::vector<std::uint8_t> bytes = hex("01 07 02 00 02 00 02");
    one_field<std::vector<one_field<std::uint32_t>>> objects;
    const zero_copy_buffer stream = decodeInto(bytes, objects);
    EXPECT_TRUE(stream.good());
    EXPECT_EQ(objects.value.size(), 2u);

    // The same limit for plain numbers, which take at least one byte each: three ids in three
    // bytes.
    const std::vector<std::uint8_t> ids = hex("01 06 03 07 08 09");
    one_field<std::vector<std::uint32_t>> list;
    EXPECT_TRUE(decodeInto(ids, list).good());
    EXPECT_EQ(list.value, (std::vector<std::uint32_t>{7, 8, 9}));
}

}  // namespace

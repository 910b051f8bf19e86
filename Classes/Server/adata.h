// The record encoding of the game protocol: integer, float, string and list forms, the record
// frame, and adata::read, adata::write, adata::size_of and adata::reset for every record.
//
// A record lists its fields once, in wire order, in a static member template, and all four
// operations are derived from that one list, so a record cannot be read in one order and written
// in another. Self is the record or the const record:
//
//     struct score {
//         std::uint32_t id = 0;
//         float value = 0;
//
//         template <class Self, class Fields>
//         static void adata_fields(Self& r, Fields& f) {
//             f("id", r.id);                                 // presence-tag bit 0
//             f.removed("old_value", adata::removed_f64{});  // bit 1: consumed, never stored
//             f("value", r.value);                           // bit 2
//         }
//     };
//
// Member types choose the wire form: std::uint32_t and std::uint64_t the unsigned form (at most
// 4 and 8 value bytes), std::int32_t the signed form, float and double their 4 and 8 bytes
// little-endian, std::string its length then its bytes, std::vector its count then its elements,
// a record its own frame. The names go into the stream's trace when a field fails.
//
// Integer forms: a value 0..127 is one byte; any other is a head byte 0x80 | sign 0x20 | (n - 1)
// and the n low-order bytes of the value (unsigned) or magnitude (signed), least significant
// first, n minimal. A record frame is the presence tag (unsigned, bit i for the i-th field), the
// record size (signed, the bytes of the whole record, itself included) and the present fields.
// Writers mark every number and nested record present and strings and lists when non-empty.
//
// Readers take untrusted bytes: a string length or list count that the bytes left cannot hold
// fails like an unreadable length (read overrun, error 3) before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Server/zero_copy_buffer.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "floats travel as little-endian bytes");

namespace adata {

// Removed fields keep their bit and place; a reader consumes them by these forms.
struct removed_u32 {};      // unsigned form of at most 4 value bytes, sign bit not checked
struct removed_f64 {};      // 8 bytes
struct removed_string {};   // length, then bytes
struct removed_records {};  // count, then records each passed over by its own record size

namespace detail {

struct field_probe {
    template <class T>
    void operator()(const char*, T&) {}
    template <class Kind>
    void removed(const char*, Kind) {}
};

}  // namespace detail

template <class T, class = void>
struct is_record : std::false_type {};
template <class T>
struct is_record<T, std::void_t<decltype(T::adata_fields(std::declval<T&>(),
                                                         std::declval<detail::field_probe&>()))>>
    : std::true_type {};

// A record declaring `static constexpr bool adata_traced = false;` writes its fields without
// trace entries on failure.
template <class T, class = void>
struct is_traced : std::true_type {};
template <class T>
struct is_traced<T, std::void_t<decltype(T::adata_traced)>>
    : std::integral_constant<bool, T::adata_traced> {};

// Reads one record frame at the read cursor, assigning only the fields marked present.
template <class Stream, class T>
std::enable_if_t<is_record<T>::value> read(Stream& s, T& record);
// Writes the record's frame at the write cursor.
template <class Stream, class T>
std::enable_if_t<is_record<T>::value> write(Stream& s, const T& record);
// The exact number of bytes write produces.
template <class T>
std::enable_if_t<is_record<T>::value, std::size_t> size_of(const T& record);
// Every field back to its default, keeping the capacity of strings and lists.
template <class T>
std::enable_if_t<is_record<T>::value> reset(T& record);

namespace detail {

// ---- widths ----

constexpr std::size_t value_bytes(std::uint64_t value) {
    return value == 0 ? 1 : static_cast<std::size_t>(71 - __builtin_clzll(value)) / 8;
}

constexpr std::size_t unsigned_width(std::uint64_t value) {
    return value < 0x80 ? 1 : 1 + value_bytes(value);
}

constexpr std::uint32_t magnitude(std::int32_t value) {
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

constexpr std::size_t signed_width(std::int32_t value) {
    return value >= 0 && value < 0x80 ? 1 : 1 + value_bytes(magnitude(value));
}

// The size field counts itself, so its width is that of the content plus its own width.
constexpr std::size_t record_size(std::size_t content) {
    return content + unsigned_width(content + unsigned_width(content));
}

// ---- reading primitives ----

enum class form_status { ok, missing, negative, too_long };

// One integer form of at most max_bytes value bytes; the cursor moves only on success.
template <bool RejectSign, class Stream>
form_status take_integer(Stream& s, std::size_t max_bytes, std::uint64_t& magnitude,
                         bool& negative) {
    const std::size_t left = s.read_left();
    if (left == 0) {
        return form_status::missing;
    }
    const std::uint8_t* bytes = s.read_cursor();
    const std::uint8_t head = bytes[0];
    if (head < 0x80) {
        magnitude = head;
        negative = false;
        s.skip_read(1);
        return form_status::ok;
    }
    negative = (head & 0x20) != 0;
    if (RejectSign && negative) {
        return form_status::negative;
    }
    const std::size_t n = (head & 0x1Fu) + 1;
    if (n > max_bytes) {
        return form_status::too_long;
    }
    if (left - 1 < n) {
        return form_status::missing;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        value |= std::uint64_t{bytes[1 + i]} << (8 * i);
    }
    magnitude = value;
    s.skip_read(1 + n);
    return form_status::ok;
}

template <class Stream>
bool fail_read(Stream& s, error_code_t code) {
    s.set_overrun(read_overrun);
    s.set_error_code(code);
    return false;
}

template <class Stream>
bool fail_number(Stream& s, form_status status) {
    switch (status) {
        case form_status::negative:
            s.set_error_code(negative_unsigned);
            return false;
        case form_status::too_long:
            s.set_error_code(value_too_large);
            return false;
        default:
            return fail_read(s, stream_overrun);
    }
}

template <class Stream>
bool read_length(Stream& s, std::uint32_t& length) {
    std::uint64_t value = 0;
    bool negative = false;
    const form_status status = take_integer<true>(s, 4, value, negative);
    if (status == form_status::ok) {
        length = static_cast<std::uint32_t>(value);
        return true;
    }
    if (status == form_status::missing) {
        return fail_read(s, bad_sequence_length);
    }
    s.set_error_code(bad_sequence_length);
    return false;
}

template <class Stream, class T>
bool read_unsigned(Stream& s, std::size_t max_bytes, T& value) {
    std::uint64_t magnitude = 0;
    bool negative = false;
    const form_status status = take_integer<true>(s, max_bytes, magnitude, negative);
    if (status != form_status::ok) {
        return fail_number(s, status);
    }
    value = static_cast<T>(magnitude);
    return true;
}

template <class Stream, class T>
bool read_fixed(Stream& s, T& value) {
    if (s.read_left() < sizeof(T)) {
        return fail_read(s, stream_overrun);
    }
    std::memcpy(&value, s.read_cursor(), sizeof(T));
    s.skip_read(sizeof(T));
    return true;
}

// Each read_value returns false exactly when it left a non-zero error code.

template <class Stream>
bool read_value(Stream& s, std::uint32_t& value) {
    return read_unsigned(s, 4, value);
}

template <class Stream>
bool read_value(Stream& s, std::uint64_t& value) {
    return read_unsigned(s, 8, value);
}

// The signed form at its full width: up to 4 magnitude bytes, so -(2^32 - 1) to 2^32 - 1.
template <class Stream>
bool read_signed(Stream& s, std::int64_t& value) {
    std::uint64_t magnitude = 0;
    bool negative = false;
    const form_status status = take_integer<false>(s, 4, magnitude, negative);
    if (status != form_status::ok) {
        return fail_number(s, status);
    }
    const std::int64_t wide = static_cast<std::int64_t>(magnitude);
    value = negative ? -wide : wide;
    return true;
}

template <class Stream>
bool read_value(Stream& s, std::int32_t& value) {
    std::int64_t wide = 0;
    if (!read_signed(s, wide)) {
        return false;
    }
    // An i32 field keeps 32 bits: a magnitude of 2^31 and up wraps.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
    return true;
}

template <class Stream>
bool read_value(Stream& s, float& value) {
    return read_fixed(s, value);
}

template <class Stream>
bool read_value(Stream& s, double& value) {
    return read_fixed(s, value);
}

template <class Stream>
bool read_value(Stream& s, std::string& text) {
    std::uint32_t length = 0;
    if (!read_length(s, length)) {
        return false;
    }
    if (length > s.read_left()) {
        return fail_read(s, bad_sequence_length);
    }
    text.assign(reinterpret_cast<const char*>(s.read_cursor()), length);
    s.skip_read(length);
    return true;
}

template <class Stream, class T>
std::enable_if_t<is_record<T>::value, bool> read_value(Stream& s, T& record) {
    read(s, record);
    return s.error_code() == no_error;
}

// Fewest bytes one list element can take: a count above bytes left / this cannot be real.
template <class T, class = void>
struct min_wire_size : std::integral_constant<std::size_t, 1> {};
template <>
struct min_wire_size<float> : std::integral_constant<std::size_t, 4> {};
template <>
struct min_wire_size<double> : std::integral_constant<std::size_t, 8> {};
template <class T>
struct min_wire_size<T, std::enable_if_t<is_record<T>::value>>
    : std::integral_constant<std::size_t, 2> {};

template <class Stream, class T>
void read_field(Stream& s, const char* name, T& value) {
    if (!read_value(s, value)) {
        s.add_trace(name, -1);
    }
}

template <class Stream, class T>
void read_field(Stream& s, const char* name, std::vector<T>& list) {
    std::uint32_t count = 0;
    if (!read_length(s, count)) {
        s.add_trace(name, -1);
        return;
    }
    if (count > s.read_left() / min_wire_size<T>::value) {
        fail_read(s, bad_sequence_length);
        s.add_trace(name, -1);
        return;
    }
    list.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!read_value(s, list[i])) {
            s.add_trace(name, static_cast<std::int32_t>(i));
            return;
        }
    }
}

// A record of no known fields: reading it passes over a whole frame.
struct passed_record {
    template <class Self, class Fields>
    static void adata_fields(Self&, Fields&) {}
};

template <class Stream>
void skip_removed(Stream& s, const char* name, removed_u32) {
    if (s.read_left() == 0) {
        s.set_overrun(read_overrun);
        return;
    }
    std::uint64_t magnitude = 0;
    bool negative = false;
    const form_status status = take_integer<false>(s, 4, magnitude, negative);
    if (status != form_status::ok) {
        fail_number(s, status);
        s.add_trace(name, -1);
    }
}

template <class Stream>
void skip_removed(Stream& s, const char* name, removed_f64) {
    if (s.read_left() < 8) {
        fail_read(s, stream_overrun);
        s.add_trace(name, -1);
        return;
    }
    s.skip_read(8);
}

template <class Stream>
void skip_removed(Stream& s, const char* name, removed_string) {
    std::uint32_t length = 0;
    if (!read_length(s, length)) {
        s.add_trace(name, -1);
        return;
    }
    if (length > s.read_left()) {
        s.set_overrun(read_overrun);
        return;
    }
    s.skip_read(length);
}

template <class Stream>
void skip_removed(Stream& s, const char* name, removed_records) {
    std::uint32_t count = 0;
    if (!read_length(s, count)) {
        s.add_trace(name, -1);
        return;
    }
    // Each element takes at least two bytes or fails, so the loop is bounded by the bytes left.
    passed_record element;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!read_value(s, element)) {
            s.add_trace(name, -1);
            return;
        }
    }
}

// Walks a presence tag one field at a time, bit 0 first.
class presence_bits {
public:
    explicit presence_bits(std::uint64_t tag) : tag_(tag) {}
    bool next() {
        const bool present = (tag_ & 1u) != 0;
        tag_ >>= 1;
        return present;
    }

private:
    std::uint64_t tag_;
};

template <class Stream>
class field_reader {
public:
    field_reader(Stream& s, std::uint64_t tag) : s_(s), bits_(tag) {}

    template <class T>
    void operator()(const char* name, T& value) {
        if (bits_.next() && s_.error_code() == no_error) {
            read_field(s_, name, value);
        }
    }

    template <class Kind>
    void removed(const char* name, Kind kind) {
        if (bits_.next() && s_.error_code() == no_error) {
            skip_removed(s_, name, kind);
        }
    }

private:
    Stream& s_;
    presence_bits bits_;
};

// Bytes the record size announces beyond what its fields used: unknown newer fields.
template <class Stream>
void skip_surplus(Stream& s, std::size_t start, std::int64_t size) {
    if (size < 0) {
        return;
    }
    const std::size_t consumed = s.read_length() - start;
    if (static_cast<std::uint64_t>(size) <= consumed) {
        return;
    }
    const std::uint64_t surplus = static_cast<std::uint64_t>(size) - consumed;
    if (surplus > s.read_left()) {
        s.set_overrun(read_overrun);
        return;
    }
    s.skip_read(static_cast<std::size_t>(surplus));
}

// ---- sizes ----

template <class T>
std::enable_if_t<std::is_integral<T>::value && std::is_unsigned<T>::value, std::size_t> wire_size(
    T value) {
    return unsigned_width(value);
}

inline std::size_t wire_size(std::int32_t value) { return signed_width(value); }
inline std::size_t wire_size(float) { return sizeof(float); }
inline std::size_t wire_size(double) { return sizeof(double); }

inline std::size_t wire_size(const std::string& text) {
    return unsigned_width(text.size()) + text.size();
}

template <class T>
std::enable_if_t<is_record<T>::value, std::size_t> wire_size(const T& record) {
    return size_of(record);
}

template <class T>
std::size_t wire_size(const std::vector<T>& list) {
    std::size_t bytes = unsigned_width(list.size());
    for (const T& element : list) {
        bytes += wire_size(element);
    }
    return bytes;
}

template <class T>
bool is_present(const T&) {
    return true;
}
inline bool is_present(const std::string& text) { return !text.empty(); }
template <class T>
bool is_present(const std::vector<T>& list) {
    return !list.empty();
}

// Presence tag and content bytes of the fields, the tag itself not counted.
class field_measure {
public:
    template <class T>
    void operator()(const char*, const T& value) {
        if (is_present(value)) {
            tag_ |= bit_;
            bytes_ += wire_size(value);
        }
        bit_ <<= 1;
    }

    template <class Kind>
    void removed(const char*, Kind) {
        bit_ <<= 1;
    }

    std::uint64_t tag() const { return tag_; }
    std::size_t bytes() const { return bytes_; }

private:
    std::uint64_t tag_ = 0;
    std::uint64_t bit_ = 1;
    std::size_t bytes_ = 0;
};

// ---- writing primitives ----

template <class Stream>
bool no_room(Stream& s) {
    s.set_overrun(write_overrun);
    s.set_error_code(stream_overrun);
    return false;
}

template <class Stream>
bool put_integer(Stream& s, std::uint64_t magnitude, bool negative) {
    if (!negative && magnitude < 0x80) {
        if (s.write_left() < 1) {
            return no_room(s);
        }
        *s.write_cursor() = static_cast<std::uint8_t>(magnitude);
        s.skip_write(1);
        return true;
    }
    const std::size_t n = value_bytes(magnitude);
    if (s.write_left() < 1 + n) {
        return no_room(s);
    }
    std::uint8_t* bytes = s.write_cursor();
    bytes[0] = static_cast<std::uint8_t>(0x80 | (negative ? 0x20 : 0) | (n - 1));
    for (std::size_t i = 0; i < n; ++i) {
        bytes[1 + i] = static_cast<std::uint8_t>(magnitude >> (8 * i));
    }
    s.skip_write(1 + n);
    return true;
}

template <class Stream>
bool put_bytes(Stream& s, const void* data, std::size_t length) {
    if (s.write_left() < length) {
        return no_room(s);
    }
    if (length != 0) {
        std::memcpy(s.write_cursor(), data, length);
    }
    s.skip_write(length);
    return true;
}

// Each write_value returns false exactly when it left a non-zero error code.

template <class Stream, class T>
std::enable_if_t<std::is_integral<T>::value && std::is_unsigned<T>::value, bool> write_value(
    Stream& s, T value) {
    return put_integer(s, value, false);
}

template <class Stream>
bool write_value(Stream& s, std::int32_t value) {
    return put_integer(s, magnitude(value), value < 0);
}

template <class Stream>
bool write_value(Stream& s, float value) {
    return put_bytes(s, &value, sizeof value);
}

template <class Stream>
bool write_value(Stream& s, double value) {
    return put_bytes(s, &value, sizeof value);
}

template <class Stream>
bool write_value(Stream& s, const std::string& text) {
    return put_integer(s, text.size(), false) && put_bytes(s, text.data(), text.size());
}

template <class Stream, class T>
std::enable_if_t<is_record<T>::value, bool> write_value(Stream& s, const T& record) {
    write(s, record);
    return s.error_code() == no_error;
}

template <class Stream, class T>
bool write_value(Stream& s, const std::vector<T>& list) {
    if (!put_integer(s, list.size(), false)) {
        return false;
    }
    for (const T& element : list) {
        if (!write_value(s, element)) {
            return false;
        }
    }
    return true;
}

template <class Stream>
class field_writer {
public:
    field_writer(Stream& s, std::uint64_t tag, bool traced) : s_(s), bits_(tag), traced_(traced) {}

    template <class T>
    void operator()(const char* name, const T& value) {
        if (bits_.next() && s_.error_code() == no_error && !write_value(s_, value) && traced_) {
            s_.add_trace(name, -1);
        }
    }

    template <class Kind>
    void removed(const char*, Kind) {
        bits_.next();
    }

private:
    Stream& s_;
    presence_bits bits_;
    const bool traced_;
};

// ---- reset ----

template <class T>
std::enable_if_t<std::is_arithmetic<T>::value> reset_value(T& value) {
    value = T{};
}

inline void reset_value(std::string& text) { text.clear(); }

template <class T>
void reset_value(std::vector<T>& list) {
    list.clear();
}

template <class T>
std::enable_if_t<is_record<T>::value> reset_value(T& record) {
    reset(record);
}

struct field_reset {
    template <class T>
    void operator()(const char*, T& value) {
        reset_value(value);
    }
    template <class Kind>
    void removed(const char*, Kind) {}
};

}  // namespace detail

template <class Stream, class T>
std::enable_if_t<is_record<T>::value> read(Stream& s, T& record) {
    const std::size_t start = s.read_length();
    if (!s.good()) {
        s.set_error_code(stream_overrun);
        return;
    }
    std::uint64_t tag = 0;
    // Read wide: a size of 2^31 or more is positive, and passes the end of a short range.
    std::int64_t size = 0;
    if (!detail::read_value(s, tag) || !detail::read_signed(s, size)) {
        return;
    }
    detail::field_reader<Stream> fields(s, tag);
    T::adata_fields(record, fields);
    if (s.error_code() == no_error) {
        detail::skip_surplus(s, start, size);
    }
}

template <class Stream, class T>
std::enable_if_t<is_record<T>::value> write(Stream& s, const T& record) {
    if (!s.good()) {
        s.set_error_code(stream_overrun);
        return;
    }
    detail::field_measure measure;
    T::adata_fields(record, measure);
    const std::uint64_t tag = measure.tag();
    const std::size_t size = detail::record_size(detail::unsigned_width(tag) + measure.bytes());
    if (!detail::put_integer(s, tag, false) || !detail::put_integer(s, size, false)) {
        return;
    }
    detail::field_writer<Stream> fields(s, tag, is_traced<T>::value);
    T::adata_fields(record, fields);
}

template <class T>
std::enable_if_t<is_record<T>::value, std::size_t> size_of(const T& record) {
    detail::field_measure measure;
    T::adata_fields(record, measure);
    return detail::record_size(detail::unsigned_width(measure.tag()) + measure.bytes());
}

template <class T>
std::enable_if_t<is_record<T>::value> reset(T& record) {
    detail::field_reset fields;
    T::adata_fields(record, fields);
}

}  // namespace adata

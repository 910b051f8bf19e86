// Test helpers over any record of the codec: a readable, exact text of its fields (for
// comparisons with useful failure messages) and a random filling that crosses every form width.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Server/MessageHeader.h"
#include "Server/adata.h"
#include "Server/zero_copy_buffer.h"

namespace record_test {

// ---- text ----

inline void appendValue(std::string& out, std::uint64_t value) { out += std::to_string(value); }
// Each numeric type has its own exact overload, because a 32-bit argument would otherwise convert
// equally well to several of the others and the call would be ambiguous.
inline void appendValue(std::string& out, std::uint32_t value) { out += std::to_string(value); }
inline void appendValue(std::string& out, std::int32_t value) { out += std::to_string(value); }

// Hexadecimal floats are exact, and tell 0 from -0.
inline void appendValue(std::string& out, double value) {
    char text[64];
    // The longest finite double takes about 24 characters in this form, so 64 leave ample room.
    std::snprintf(text, sizeof text, "%a", value);
    out += text;
}
// Every float converts to double exactly, so two different float values never share a text.
inline void appendValue(std::string& out, float value) {
    appendValue(out, static_cast<double>(value));
}

inline void appendValue(std::string& out, const std::string& text) {
    out += '"';
    // Read as unsigned so that bytes from 0x80 up print as two digits; a negative char would be
    // widened to ffffff80 and cut off by the small buffer.
    for (unsigned char c : text) {
        // Quotes and backslashes are escaped too, so contents can't be mistaken for the closing
        // quote or for an escape: a"b becomes "a\x22b".
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    out += '"';
}

// Declared ahead because the vector overload below looks up its element's overload by name, and
// argument-dependent lookup does not search this namespace for a record type from another one.
template <class T>
std::enable_if_t<adata::is_record<T>::value> appendValue(std::string& out, const T& record);

// The list {1, 2} gives [1,2] and an empty one gives [], so an empty list differs from a list
// holding one empty string.
template <class T>
void appendValue(std::string& out, const std::vector<T>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        appendValue(out, list[i]);
    }
    out += ']';
}

// Visitor that a record's adata_fields calls with each name and value. It appends to the caller's
// string through a reference, so it must not outlive that string.
class TextFields {
public:
    explicit TextFields(std::string& out) : out_(out) {}
    template <class T>
    void operator()(const char* name, const T& value) {
        out_ += name;
        out_ += '=';
        appendValue(out_, value);
        out_ += ' ';
    }
    // Writes nothing, so a field reported here leaves no trace in the text.
    template <class Kind>
    void removed(const char*, Kind) {}

private:
    std::string& out_;
};

// Nested records recurse through TextFields. One field id of 1 gives "{ id=1 }": the blank before
// the closing brace is the one written after the field.
template <class T>
std::enable_if_t<adata::is_record<T>::value> appendValue(std::string& out, const T& record) {
    out += "{ ";
    TextFields fields(out);
    T::adata_fields(record, fields);
    out += '}';
}

template <class T>
std::string text(const T& record) {
    std::string out;
    appendValue(out, record);
    return out;
}

// ---- random filling ----

// Values of every encoded width, with the 127/128 step and the extremes often.
template <class T>
T randomUnsigned(std::mt19937_64& random) {
    // Cases 0 and 1 each come up once in six draws; the other four choose a byte width first, so
    // short values are as common as long ones.
    switch (random() % 6) {
        case 0:
            return static_cast<T>(127 + random() % 2);
        case 1:
            // For 32 bits this is 0xFFFFFFFF or 0xFFFFFFFE, which the signed overload of fillValue
            // turns into -1 or -2.
            return static_cast<T>(~T{0} - random() % 2);
        default: {
            const unsigned bytes = 1 + random() % sizeof(T);
            // Two bytes give the mask 0xFFFF. Eight bytes are handled apart because shifting a
            // 64-bit value by 64 is undefined.
            const std::uint64_t mask = bytes == 8 ? ~0ull : (1ull << (8 * bytes)) - 1;
            return static_cast<T>(random() & mask);
        }
    }
}

inline void fillValue(std::uint32_t& value, std::mt19937_64& random) {
    value = randomUnsigned<std::uint32_t>(random);
}
inline void fillValue(std::uint64_t& value, std::mt19937_64& random) {
    value = randomUnsigned<std::uint64_t>(random);
}
inline void fillValue(std::int32_t& value, std::mt19937_64& random) {
    value = static_cast<std::int32_t>(randomUnsigned<std::uint32_t>(random));
}
// Any bit pattern, NaNs and infinities included: floats travel as their bytes.
inline void fillValue(float& value, std::mt19937_64& random) {
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    // Copies the bits; an assignment would convert the integer's value and never produce a NaN.
    std::memcpy(&value, &bits, sizeof value);
}
inline void fillValue(double& value, std::mt19937_64& random) {
    const std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
}

// Lengths on both sides of the 128-byte step of the length and of the record size.
inline void fillValue(std::string& text, std::mt19937_64& random) {
    // Zero is listed twice, so an empty string comes up in 2 of 13 draws.
    static const std::size_t kLengths[] = {0, 0, 1, 5, 16, 124, 125, 126, 127, 128, 250, 251, 300};
    text.resize(kLengths[random() % (sizeof kLengths / sizeof kLengths[0])]);
    for (char& c : text) {
        // Any byte may appear, zero and quotes included, so strings must be handled by length.
        c = static_cast<char>(random());
    }
}

// Declared ahead so that the vector overload below can fill lists of records.
template <class T>
std::enable_if_t<adata::is_record<T>::value> fillValue(T& record, std::mt19937_64& random);

template <class T>
void fillValue(std::vector<T>& list, std::mt19937_64& random) {
    // Zero to three elements: empty lists are covered, and lists nested in records stay small.
    list.resize(random() % 4);
    for (T& element : list) {
        fillValue(element, random);
    }
}

// Visitor that fills each field in the order adata_fields reports it. Every value is drawn from
// the one shared generator, so adding or moving a field changes all values after it.
class RandomFields {
public:
    explicit RandomFields(std::mt19937_64& random) : random_(random) {}
    template <class T>
    void operator()(const char*, T& value) {
        fillValue(value, random_);
    }
    template <class Kind>
    void removed(const char*, Kind) {}

private:
    std::mt19937_64& random_;
};

template <class T>
std::enable_if_t<adata::is_record<T>::value> fillValue(T& record, std::mt19937_64& random) {
    RandomFields fields(random);
    T::adata_fields(record, fields);
}

// The generator's state alone decides the drawn values, so a failing record can be made again from
// the same seed and the same number of earlier draws.
template <class T>
T randomRecord(std::mt19937_64& random) {
    T record;
    fillValue(record, random);
    return record;
}

// ---- bytes ----

// "03 04 0a" -> bytes; blanks are ignored.
inline std::vector<std::uint8_t> hex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    // The first digit of a pair waits here; -1 means none is waiting.
    int high = -1;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        // Any other character is skipped without ending a pair, so "1 2" gives the byte 0x12. A
        // last digit without a partner adds no byte.
        if (digit < 0) {
            continue;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

// Bytes as "03 04 0a", so failures print readably.
inline std::string toHex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char digits[4];
    for (std::uint8_t byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// The canonical spelling of a hexadecimal text.
inline std::string canonicalHex(const std::string& text) { return toHex(hex(text)); }

// Reads one record from bytes, which must outlive the returned stream.
template <class T>
adata::zero_copy_buffer decodeInto(const std::vector<std::uint8_t>& bytes, T& record) {
    // The stream is returned so that the caller can ask whether the read succeeded and how many
    // bytes it took; the record alone does not tell.
    adata::zero_copy_buffer stream;
    stream.set_read(bytes.data(), bytes.size());
    adata::read(stream, record);
    return stream;
}

template <class T>
std::vector<std::uint8_t> encode(const T& record) {
    std::vector<std::uint8_t> bytes(adata::size_of(record));
    adata::zero_copy_buffer stream;
    stream.set_write(bytes.data(), bytes.size());
    adata::write(stream, record);
    // Cut to what was really written, so a disagreement with size_of shows in the length, which
    // checkRoundTrip compares.
    bytes.resize(stream.write_length());
    return bytes;
}

// Header and body as a message travels.
template <class T>
std::vector<std::uint8_t> frameOf(const T& body, std::uint32_t type) {
    // The header's length counts the body only, so the whole frame is the header's own size plus
    // len.
    const game::msg_header header{static_cast<std::uint32_t>(adata::size_of(body)), type};
    std::vector<std::uint8_t> bytes(adata::size_of(header) + header.len);
    adata::zero_copy_buffer stream;
    stream.set_write(bytes.data(), bytes.size());
    // Both go through one stream, so the body starts right after the header's last byte.
    adata::write(stream, header);
    adata::write(stream, body);
    bytes.resize(stream.write_length());
    return bytes;
}

}  // namespace record_test

/*
 * Converts between bytes and text by regrouping bits: three bytes form 24 bits, written as four
 * characters of six bits each. Both directions handle full groups in a loop and the shorter last
 * group separately.
 */
#include "Util/Base64.h"

namespace {

const std::string base64_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool is_base64(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Valid only for characters that passed is_base64; the position in the alphabet is the six-bit
// value.
unsigned char sextet_of(char c) { return static_cast<unsigned char>(base64_chars.find(c)); }

}  // namespace

std::string base64_encode(const unsigned char* data, unsigned length) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    text.reserve((length + 2) / 3 * 4);
    unsigned i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        text += base64_chars[(group >> 18) & 0x3F];
        text += base64_chars[(group >> 12) & 0x3F];
        text += base64_chars[(group >> 6) & 0x3F];
        text += base64_chars[group & 0x3F];
    }
    const unsigned rest = length - i;
    if (rest == 0) {
        return text;
    }
    // Missing bytes count as zero bits: the single byte 0x4D gives sextets 19 and 16, so the text
    // is "TQ==".
    const unsigned group = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
    text += base64_chars[(group >> 18) & 0x3F];
    text += base64_chars[(group >> 12) & 0x3F];
    text += rest == 2 ? base64_chars[(group >> 6) & 0x3F] : '=';
    text += '=';
    return text;
}

std::string base64_decode(const std::string& text) {
    std::string bytes;
    unsigned char quad[4];
    unsigned filled = 0;
    for (char c : text) {
        if (c == '=' || !is_base64(static_cast<unsigned char>(c))) {
            break;
        }
        quad[filled++] = sextet_of(c);
        if (filled == 4) {
            bytes += static_cast<char>((quad[0] << 2) | (quad[1] >> 4));
            bytes += static_cast<char>(((quad[1] & 0x0F) << 4) | (quad[2] >> 2));
            bytes += static_cast<char>(((quad[2] & 0x03) << 6) | quad[3]);
            filled = 0;
        }
    }
    // One leftover character carries just six bits, too few for a byte, and is dropped.
    if (filled >= 2) {
        bytes += static_cast<char>((quad[0] << 2) | (quad[1] >> 4));
    }
    if (filled == 3) {
        bytes += static_cast<char>(((quad[1] & 0x0F) << 4) | (quad[2] >> 2));
    }
    return bytes;
}

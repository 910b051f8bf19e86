/*
 * Checks base64_encode and base64_decode against fixed pairs, against each other over all 256 byte
 * values, and decoding alone on text that is unpadded or broken off by a foreign character.
 */
#include <gtest/gtest.h>

#include <string>

#include "Util/Base64.h"

namespace {

// Passes the length explicitly, so zero bytes inside the input are encoded like others.
std::string encode(const std::string& bytes) {
    return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<unsigned>(bytes.size()));
}

TEST(Base64, EncodesWithPadding) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // In the last row the bytes 00 FF FE split into the 6-bit values 0, 15, 63 and 62, giving
    // "AP/+". Its explicit length 3 keeps the leading zero byte from ending the string.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xFF\xFE", 3), "AP/+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.bytes), c.text);
        EXPECT_EQ(base64_decode(c.text), c.bytes) << "text " << c.text;
    }
}

TEST(Base64, DecodeStopsAtTheFirstCharacterOutsideTheAlphabet) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"Zm8", "fo"},     // three characters left over give two bytes
        {"Zg", "f"},       // two give one
        {"Zm9vY", "foo"},  // a single leftover gives nothing
        {"Zg Zm9v", "f"},  // a blank ends the input
        {"=Zm9v", ""},     // so does a leading '='
        {"Zm9v=Zm9v", "foo"}, {"Zm9v\xC3\xA9", "foo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base64_decode(c.text), c.bytes) << "text " << c.text;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    EXPECT_EQ(base64_decode(encode(bytes)), bytes);
}

}  // namespace

// What the development programs' command lines share: a number argument read strictly.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

// Whether `text` is a whole decimal number, without sign, blanks or anything after it, that fits
// `value`; it is read into `value`.
inline bool readWholeNumber(const std::string& text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    return !text.empty() && read.ec == std::errc() && read.ptr == end;
}

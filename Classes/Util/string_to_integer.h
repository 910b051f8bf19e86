// Decimal prefix of a text as an integer, without a terminating zero or a temporary string.
#pragma once

#include <cstddef>
#include <type_traits>

// Reads the leading run of decimal digits after at most one '-'. No blank or '+' is accepted,
// text after the digits is ignored, only the last 19 digits count and the value wraps in the
// result's width: callers rely on lenient parsing, never on range errors.
template <class CharT, class T>
T string_to_integer(const CharT* text, std::size_t length) {
    static_assert(std::is_integral<T>::value, "string_to_integer yields an integer");
    using unsigned_t = typename std::make_unsigned<T>::type;
    constexpr std::size_t kDigitsKept = 19;

    if (length == 0) {
        return T(0);
    }
    const bool negative = text[0] == CharT('-');
    const std::size_t start = negative ? 1 : 0;
    unsigned_t value = 0;
    std::size_t end = start;
    for (; end < length && text[end] >= CharT('0') && text[end] <= CharT('9'); ++end) {
        value =
            static_cast<unsigned_t>(value * 10u + static_cast<unsigned_t>(text[end] - CharT('0')));
    }
    if (end - start > kDigitsKept) {
        value = 0;
        for (std::size_t i = end - kDigitsKept; i < end; ++i) {
            value = static_cast<unsigned_t>(value * 10u +
                                            static_cast<unsigned_t>(text[i] - CharT('0')));
        }
    }
    if (std::is_signed<T>::value && negative) {
        value = static_cast<unsigned_t>(unsigned_t(0) - value);
    }
    return static_cast<T>(value);
}

/*
 * Checks string_to_integer against tables of text and expected value for int, unsigned and
 * unsigned long long. Input that is not a number is no error: the result is the value of the
 * leading digits, or 0 when there are none.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Util/string_to_integer.h"

namespace {

template <class T>
struct Case {
    std::string text;
    T value;
};

template <class T>
void expectAll(std::initializer_list<Case<T>> cases) {
    for (const Case<T>& c : cases) {
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((string_to_integer<char, T>(c.text.data(), c.text.size())), c.value)
            << "text: '" << c.text << "'";
    }
}

TEST(StringToInteger, IntReadsALeadingRunWithOptionalMinusAndWraps) {
    // 2147483648 is 2^31 and wraps to the smallest int. That value is spelled -2147483647 - 1
    // because 2147483648 is too large for an int literal.
    expectAll<int>({
        {"42", 42},
        {"-42", -42},
        {"12ab", 12},
        {" 12", 0},
        {"+5", 0},
        {"-", 0},
        {"", 0},
        {"-x1", 0},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"4294967295", -1},
        {"2147483648", -2147483647 - 1},
        {"-2147483648", -2147483647 - 1},
        {"1-2", 1},
    });
}

TEST(StringToInteger, UnsignedIgnoresTheSignAndWrapsModuloTwoToTheThirtyTwo) {
    expectAll<unsigned>({
        {"-5", 5u},
        {"4294967295", 4294967295u},
        {"4294967296", 0u},
        {"4294967297", 1u},
        {"99", 99u},
    });
}

TEST(StringToInteger, UnsignedLongLongKeepsOnlyTheLastNineteenDigits) {
    // The 20 digits of the first text lose their leading 1, and the 21-digit text loses its
    // leading 12.
    expectAll<unsigned long long>({
        {"18446744073709551615", 8446744073709551615ull},
        {"1234567890123456789", 1234567890123456789ull},
        {"9999999999999999999", 9999999999999999999ull},
        {"123456789012345678901", 3456789012345678901ull},
        {"-7", 7ull},
    });
}

TEST(StringToInteger, NeverReadsPastTheGivenLength) {
    const char* text = "12345";
    EXPECT_EQ((string_to_integer<char, int>(text, 3)), 123);
    EXPECT_EQ((string_to_integer<char, int>(text, 0)), 0);
    // Nothing follows the minus in this array, so a look at the next character would leave it.
    const char minusOnly[] = {'-'};
    EXPECT_EQ((string_to_integer<char, int>(minusOnly, 1)), 0);
}

}  // namespace

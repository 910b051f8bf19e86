/*
 * Checks the conversions between UTF-8 and UTF-16 with tables of input and expected output, in
 * both directions. Ill-formed input never fails the call: U+FFFD takes the place of the bad part
 * and the text around it is kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Utf16.h"

namespace {

TEST(Utf16Test, Utf8BecomesUtf16WithIllFormedPartsReplaced) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // A cut-off but so far valid sequence becomes one U+FFFD (F0 9F 98), while bytes that cannot
    // form a sequence get one each (E0 80 80 gives three). The NUL case passes its length, as a
    // plain literal would end at the NUL.
    const Case cases[] = {
        {"ascii", "abc", u"abc"},
        {"nul inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two and three bytes", "\xC3\xA9\xE5\x90\x8D", u"\u00E9\u540D"},
        {"outside the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"invalid lead bytes", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated at the end", "a\xF0\x9F\x98", u"a\uFFFD"},
        {"truncated before ascii", "\xE5\x90z", u"\uFFFDz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::utf8ToUtf16(c.utf8), c.utf16) << c.what;
    }
}

TEST(Utf16Test, Utf16BecomesUtf8WithUnpairedSurrogatesReplaced) {
    struct Case {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    };
    // The "a" after the replacement bytes is a separate literal because \xBD would otherwise take
    // it as another hex digit.
    const Case cases[] = {
        {"empty", u"", ""},
        {"basic plane", u"a\u00E9\u540D", "a\xC3\xA9\xE5\x90\x8D"},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high surrogate", std::u16string{0xD83D, u'a'},
         "\xEF\xBF\xBD"
         "a"},
        {"lone low surrogate", std::u16string{0xDE00}, "\xEF\xBF\xBD"},
        {"high surrogate at the end", std::u16string{u'a', 0xD83D}, "a\xEF\xBF\xBD"},
        {"swapped pair", std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::utf16ToUtf8(c.utf16), c.utf8) << c.what;
    }
}

}  // namespace

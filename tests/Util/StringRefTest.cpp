/*
 * Checks string_ref<char>, a view made of a pointer and a length, and split_string_ref, which cuts
 * a view into pieces. The cases fix the edges: positions at and past the length, bytes above 0x7F,
 * empty pieces and text with no terminating zero. Results are copied with str() before they are
 * compared as strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Util/string_ref.h"

namespace {

using ref = string_ref<char>;

std::vector<std::string> split(const std::string& text, const char* separators) {
    std::vector<std::string> pieces;
    // The callback gets each piece as a view into text; str() copies it, so the returned pieces do
    // not depend on text.
    split_string_ref(ref(text), separators, [&](ref piece) { pieces.push_back(piece.str()); });
    return pieces;
}

TEST(StringRef, SubstrAtTheLengthIsEmptyAndPastItThrows) {
    const ref text("abc", 3);
    EXPECT_TRUE(text.substr(3).empty());
    // A count of 100 is cut to the two characters that remain.
    EXPECT_EQ(text.substr(1, 100).str(), "bc");
    EXPECT_EQ(text.substr(0, 2).str(), "ab");
    try {
        (void)text.substr(4);
        // FAIL returns from the test, and is reached just when substr did not throw.
        FAIL() << "substr past the length must throw";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "string_ref out of range");
    }
}

TEST(StringRef, TrimDropsTheSixAsciiBlanksAtBothEndsOnly) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    // Where char is signed, \xA0 and \xFF are negative; they must still count as ordinary
    // characters and stay.
    const Case cases[] = {
        {"  a b \t", "a b"},
        {" \t\n\v\f\r", ""},
        {"", ""},
        {"x", "x"},
        {"\r\nkey = value\r\n", "key = value"},
        {"\xA0x\xA0", "\xA0x\xA0"},
        {"\xFF", "\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ref(c.text).trim().str(), c.trimmed) << "text: '" << c.text << "'";
    }
}

TEST(StringRef, OrdersByUnsignedBytesThenLength) {
    struct Case {
        std::string less;
        std::string greater;
    };
    // "z" is 0x7A and sorts before 0x80 because bytes compare as unsigned; as a signed char, 0x80
    // would be -128 and come first.
    const Case cases[] = {
        {"ab", "abc"}, {"abc", "abx"}, {"abc", "b"}, {"z", "\x80"}, {"", "a"}, {"a\0b", "a\x01"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ref(c.less) < ref(c.greater)) << c.less << " < " << c.greater;
        EXPECT_FALSE(ref(c.greater) < ref(c.less)) << c.greater << " < " << c.less;
    }
    EXPECT_TRUE(ref("abc") == ref(std::string("abc")));
    EXPECT_FALSE(ref("abc") < ref("abc"));
    EXPECT_TRUE(ref("ab") != ref("abc"));
}

TEST(StringRef, FindsCharactersAndSetsFromAPosition) {
    const ref text("a,b\r\nc");
    EXPECT_EQ(text.find(','), 1u);
    EXPECT_EQ(text.find(',', 2), ref::npos);
    // Position 6 is the length of the text, so nothing is left to search.
    EXPECT_EQ(text.find('a', 6), ref::npos);
    EXPECT_EQ(text.find_first_of("\r\n"), 3u);
    EXPECT_EQ(text.find_first_of("\r\n", 4), 4u);
    EXPECT_EQ(text.find_first_of("\r\n", 5), ref::npos);
    // Unlike substr, a search that starts past the end reports npos and does not throw.
    EXPECT_EQ(text.find_first_of("\r\n", 99), ref::npos);
}

TEST(StringRef, SplitKeepsEmptyPieces) {
    struct Case {
        std::string text;
        const char* separators;
        std::vector<std::string> pieces;
    };
    // n separators give n + 1 pieces. The separators form a set, so "\r\n" cuts twice and leaves
    // an empty piece between.
    const Case cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"", ",", {""}},
        {"abc", ",", {"abc"}},
        {",", ",", {"", ""}},
        {"l1\r\nl2\n", "\r\n", {"l1", "", "l2", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split(c.text, c.separators), c.pieces) << "text: '" << c.text << "'";
    }
}

TEST(StringRef, ViewsNeedNoTerminatingZeroAndConvertToStrings) {
    // The X sits right behind the view, so reading past the length would show up in the string.
    const char buffer[] = {'k', 'e', 'y', 'X'};
    const ref view(buffer, 3);
    EXPECT_EQ(static_cast<std::string>(view), "key");
    EXPECT_EQ(view.size(), 3u);
    EXPECT_EQ(view.data(), buffer);
}

}  // namespace

/*
 * Pins down how ColorUtil maps 32-bit RGBA words onto its palette, how it draws random colours,
 * and how words and float colours convert into each other. kPalette holds the expected words in
 * index order, so a remainder modulo 12 can be turned into an expected colour. The random cases
 * compare the shared Random48 generator with the C library's srand48 and lrand48 started from the
 * same seed. Constructing a ColorUtil restarts that shared generator from the clock, so a case
 * that needs a fixed seed builds the object first and sets the seed afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "UI/ColorUtil.h"
#include "Util/Random48.h"

namespace {

// The order matters as much as the values: the position of a word is the remainder that selects
// it, so 23 % 12 = 11 has to land on 0x87CEEBFF. The 12 written in the tests below is the length
// of this array and must change with it.
constexpr std::uint32_t kPalette[] = {0x8B008BFF, 0x8A2BE2FF, 0xFFD700FF, 0xFF0000FF,
                                      0xFFA500FF, 0x7FFFD4FF, 0x9ACD32FF, 0x0000FFFF,
                                      0xFFFF00FF, 0x4169E1FF, 0x00FF7FFF, 0x87CEEBFF};

// EXPECT_FLOAT_EQ accepts a difference of four units in the last place, which leaves room for
// rounding in expected values such as 0.25f * 2.5f / 3.
void expectColor(const engine::Color4F& actual, const engine::Color4F& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST(ColorUtilTest, CorrectColorKeepsPaletteWordsAndMapsOthersByTheirRemainder) {
    struct Case {
        std::uint32_t color;
        std::uint32_t corrected;
        bool wasPaletteColor;
    };
    // 0xFFFFFFFF is 4294967295, which leaves 3 when divided by 12 and so becomes entry 3,
    // 0xFF0000FF.
    const Case cases[] =
        {
            {0x8A2BE2FF, 0x8A2BE2FF, true},
            {0x8B008BFF, 0x8B008BFF, true},  // its remainder would give skyblue
            {0x87CEEBFF, 0x87CEEBFF, true},
            {12, 0x8B008BFF, false},
            {1, 0x8A2BE2FF, false},
            {0xFFFFFFFF, 0xFF0000FF, false},
            {0x8B008BFE, 0x00FF7FFF, false},  // next to darkmagenta, remainder 10
        };
    ColorUtil palette;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.color);
        // correctColor writes its result back through the argument, so it gets a copy and the case
        // keeps its input.
        std::uint32_t color = test.color;
        EXPECT_EQ(palette.correctColor(color), test.wasPaletteColor);
        EXPECT_EQ(color, test.corrected);
    }
}

TEST(ColorUtilTest, EveryPaletteWordPassesCorrectionUnchanged) {
    ColorUtil palette;
    for (std::uint32_t word : kPalette) {
        std::uint32_t color = word;
        EXPECT_TRUE(palette.correctColor(color));
        EXPECT_EQ(color, word);
    }
}

TEST(ColorUtilTest, AColourNotChosenYetBecomesARandomPaletteColour) {
    ColorUtil palette;
    Random48::shared().restart(31);
    srand48(31);
    // Zero does not go by its remainder here: 0 % 12 would select entry 0, but a random entry is
    // drawn instead. The result is a palette word, so the second call returns true.
    std::uint32_t color = 0;
    EXPECT_FALSE(palette.correctColor(color));
    EXPECT_EQ(color, kPalette[static_cast<std::uint32_t>(lrand48()) % 12]);
    EXPECT_TRUE(palette.correctColor(color));
}

TEST(ColorUtilTest, CorrectedColorIsThePaletteEntryAtTheRemainder) {
    ColorUtil palette;
    // getCorrectedColor goes by the remainder alone, so even a palette word can change, and 0
    // gives entry 0, unlike in correctColor.
    EXPECT_EQ(palette.getCorrectedColor(0x8B008BFF), 0x87CEEBFFu);
    EXPECT_EQ(palette.getCorrectedColor(0xFF0000FF), 0xFF0000FFu);
    EXPECT_EQ(palette.getCorrectedColor(0), 0x8B008BFFu);
    EXPECT_EQ(palette.getCorrectedColor(23), 0x87CEEBFFu);
}

TEST(ColorUtilTest, RandomColoursFollowTheSharedGeneratorsSequence) {
    ColorUtil palette;
    Random48::shared().restart(2024);
    srand48(2024);
    for (int draw = 0; draw < 100; ++draw) {
        // One lrand48 per round keeps the two sequences in step, so getNextColor and
        // getNextColor4F must each take exactly one number from the shared generator per call.
        const std::uint32_t index = static_cast<std::uint32_t>(lrand48()) % 12;
        if (draw % 2 == 0) {
            EXPECT_EQ(palette.getNextColor(), kPalette[index]);
        } else {
            expectColor(palette.getNextColor4F(), ColorUtil::Uint2Color4F(kPalette[index]));
        }
    }
}

TEST(ColorUtilTest, RandomFloatColoursAreThePalettesOwnEntries) {
    ColorUtil palette;
    Random48::shared().restart(5);
    const engine::Color4F& first = palette.getNextColor4F();
    Random48::shared().restart(5);
    // Comparing addresses shows that a reference to a stored entry comes back; a fresh copy with
    // equal components would not pass.
    EXPECT_EQ(&palette.getNextColor4F(), &first);
}

TEST(ColorUtilTest, ConstructionRestartsTheSharedGeneratorFromTheTimeInSeconds) {
    const long before = static_cast<long>(std::time(nullptr));
    ColorUtil palette;
    const long after = static_cast<long>(std::time(nullptr));
    const long drawn = Random48::shared().next();
    bool matched = false;
    // The clock may tick while the object is built, so each second from before to after is tried
    // as the seed.
    for (long second = before; second <= after; ++second) {
        srand48(second);
        matched = matched || lrand48() == drawn;
    }
    EXPECT_TRUE(matched);
}

TEST(ColorUtilTest, PacksAndUnpacksRgbaWords) {
    // Packing cuts the fraction off: 0.5 * 255 = 127.5 becomes 127, which is 0x7F.
    EXPECT_EQ(ColorUtil::Color4F2Uint({1, 0.5f, 0, 1}), 0xFF7F00FFu);
    expectColor(ColorUtil::Uint2Color4F(0x00FF7FFF), {0, 1, 127 / 255.0f, 1});
    EXPECT_EQ(ColorUtil::Color4F2Uint(engine::Color4F::BLUE), 0x0000FFFFu);
    ColorUtil palette;
    EXPECT_EQ(palette.getVirusColor(), 0x00FF00FFu);
}

TEST(ColorUtilTest, ComponentsOutsideZeroToOneAreHeldToTheByte) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN packs as 0, like a negative component, and values above 1 pack as 0xFF.
    EXPECT_EQ(ColorUtil::Color4F2Uint({2.0f, -0.5f, nan, 1.5f}), 0xFF0000FFu);
    EXPECT_EQ(ColorUtil::Color4F2Uint({-1e30f, 1e30f, 0.0f, 0.999f}), 0x00FF00FEu);
}

TEST(ColorUtilTest, UnpackingThenPackingGivesEveryByteBack) {
    for (std::uint32_t byte = 0; byte <= 0xFF; ++byte) {
        for (int shift : {0, 8, 16, 24}) {
            // The byte under test goes into one channel and 0xA5 into the next higher one,
            // wrapping from shift 24 to shift 0, so a byte that spills into its neighbour or lands
            // in the wrong channel shows up. Since packing cuts fractions off, a quotient that
            // came back slightly low would lose one here.
            const std::uint32_t word = (byte << shift) | (0xA5u << ((shift + 8) % 32));
            ASSERT_EQ(ColorUtil::Color4F2Uint(ColorUtil::Uint2Color4F(word)), word);
        }
    }
}

TEST(ColorUtilTest, BrightnessVariantsScaleByTheComponentSum) {
    struct Case {
        engine::Color4F color;
        engine::Color4F simulated;
        engine::Color4F simulated2;
    };
    // The sum s covers r, g and b without alpha: the dark case has s = 0.5. simulateColor also
    // multiplies alpha by 0.7, while simulateColor2 keeps it.
    const Case cases[] = {
        // A middle sum: factors s - 1 and ((3 - s) * 0.3 + s) / 3.
        {{0.5f, 0.5f, 0.5f, 1}, {0.25f, 0.25f, 0.25f, 0.7f}, {0.325f, 0.325f, 0.325f, 1}},
        // A dark colour: (3 - s) / 3 in both.
        {{0.25f, 0.25f, 0, 0.5f},
         {0.25f * 2.5f / 3, 0.25f * 2.5f / 3, 0, 0.35f},
         {0.25f * 2.5f / 3, 0.25f * 2.5f / 3, 0, 0.5f}},
        // A bright one: (3 - s) / 3, and s * 0.8 / 3 above 2.
        {{1, 1, 0.5f, 1}, {1 / 6.0f, 1 / 6.0f, 1 / 12.0f, 0.7f}, {2 / 3.0f, 2 / 3.0f, 1 / 3.0f, 1}},
    };
    for (const Case& test : cases) {
        expectColor(ColorUtil::simulateColor(test.color), test.simulated);
        expectColor(ColorUtil::simulateColor2(test.color), test.simulated2);
    }
}

}  // namespace

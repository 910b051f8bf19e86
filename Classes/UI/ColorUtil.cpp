/*
 * Fills the palette once in both word and float form, so one random index serves either getter.
 * Colours from elsewhere go through correctColor, which keeps palette words, draws a random one
 * for 0 and maps the rest by modulo. The brightness variants work on float colours alone and do
 * not consult the palette.
 */
#include "UI/ColorUtil.h"

#include <ctime>

#include "Util/Random48.h"

namespace {

constexpr std::uint32_t kPalette[] = {
    0x8B008BFF,  // darkmagenta
    0x8A2BE2FF,  // blueviolet
    0xFFD700FF,  // gold
    0xFF0000FF,  // red
    0xFFA500FF,  // orange
    0x7FFFD4FF,  // aquamarine
    0x9ACD32FF,  // yellowgreen
    0x0000FFFF,  // blue
    0xFFFF00FF,  // yellow
    0x4169E1FF,  // royalblue
    0x00FF7FFF,  // springgreen
    0x87CEEBFF,  // skyblue
};

constexpr float kByteScale = 255.0f;

// A colour component sum, widened as the brightness variants compare it.
double componentSum(const engine::Color4F& color) {
    // The sum is rounded to float before it is widened; adding in double could put a colour on the
    // other side of a brightness limit.
    const float sum = (color.r + color.g) + color.b;
    return static_cast<double>(sum);
}

engine::Color4F scaled(const engine::Color4F& color, double factor, float alpha) {
    return {static_cast<float>(color.r * factor), static_cast<float>(color.g * factor),
            static_cast<float>(color.b * factor), alpha};
}

// Components outside 0..1, and NaN, are held to the byte's range: converting them as they are
// would spill into the next byte or be undefined.
std::uint32_t byteOf(float component) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(component > 0.0f)) {
        return 0;
    }
    if (component >= 1.0f) {
        return 255;
    }
    return static_cast<std::uint32_t>(component * kByteScale);
}

}  // namespace

ColorUtil::ColorUtil() {
    static_assert(sizeof kPalette / sizeof kPalette[0] == kPaletteSize);
    for (std::uint32_t i = 0; i < kPaletteSize; ++i) {
        palette[i] = kPalette[i];
        palette4F[i] = Uint2Color4F(kPalette[i]);
    }
    // The generator is shared, so constructing a ColorUtil also restarts the sequence for its
    // other users.
    Random48::shared().restart(static_cast<long>(std::time(nullptr)));
    buildColorTable();
}

void ColorUtil::buildColorTable() {}

std::uint32_t ColorUtil::nextIndex() const {
    // The cast precedes the modulo, so the index is unsigned and below paletteSize even for a
    // negative draw.
    return static_cast<std::uint32_t>(Random48::shared().next()) % paletteSize;
}

std::uint32_t ColorUtil::getNextColor() { return palette[nextIndex()]; }

const engine::Color4F& ColorUtil::getNextColor4F() { return palette4F[nextIndex()]; }

// For example, 0xFFFFFFFF modulo 12 is 3, which gives red.
std::uint32_t ColorUtil::getCorrectedColor(std::uint32_t color) const {
    return palette[color % paletteSize];
}

bool ColorUtil::isPaletteColor(std::uint32_t color) const {
    for (std::uint32_t i = 0; i < paletteSize; ++i) {
        if (palette[i] == color) {
            return true;
        }
    }
    return false;
}

bool ColorUtil::correctColor(std::uint32_t& color) {
    if (color == 0) {
        color = getNextColor();
        return false;
    }
    if (isPaletteColor(color)) {
        return true;
    }
    // Palette words must pass unchanged first: this map moves most of them elsewhere.
    color = getCorrectedColor(color);
    return false;
}

std::uint32_t ColorUtil::getVirusColor() const { return Color4F2Uint(engine::Color4F::GREEN); }

std::uint32_t ColorUtil::Color4F2Uint(const engine::Color4F& color) {
    return (byteOf(color.r) << 24) + (byteOf(color.g) << 16) + (byteOf(color.b) << 8) +
           byteOf(color.a);
}

engine::Color4F ColorUtil::Uint2Color4F(std::uint32_t color) {
    return {static_cast<float>(color >> 24) / kByteScale,
            static_cast<float>((color >> 16) & 0xFF) / kByteScale,
            static_cast<float>((color >> 8) & 0xFF) / kByteScale,
            static_cast<float>(color & 0xFF) / kByteScale};
}

// Sums from 1.2 to 1.8 scale by sum - 1, so 1.5 gives 0.5. Outside that range the factor falls as
// brightness rises: pure red, sum 1, gets 2/3, and white, sum 3, turns black. Alpha drops to 70
// percent.
engine::Color4F ColorUtil::simulateColor(const engine::Color4F& color) {
    const double sum = componentSum(color);
    const bool extreme = sum > 3 * 0.6 || sum < 3 * 0.4;
    const double factor = extreme ? (3 - sum) / 3 : sum - 1;
    return scaled(color, factor, static_cast<float>(color.a * 0.7));
}

// Keeps alpha and picks the factor by brightness: white, sum 3, gets 0.8; pure red, sum 1, gets (2
// * 0.3 + 1) / 3, about 0.53; a dark colour of sum 0.5 gets about 0.83. A sum of exactly 2 takes
// the middle formula.
engine::Color4F ColorUtil::simulateColor2(const engine::Color4F& color) {
    const double sum = componentSum(color);
    double factor = (3 - sum) / 3;
    if (sum > 2) {
        factor = sum * 0.8 / 3;
    } else if (sum > 0.8) {
        factor = ((3 - sum) * 0.3 + sum) / 3;
    }
    return scaled(color, factor, color.a);
}

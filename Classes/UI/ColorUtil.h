// The twelve colours of balls without a skin, as RGBA words (0xRRGGBBAA) and as float colours,
// and the operations that pick, check and convert them. Built once; only read afterwards.
#pragma once

#include <cstdint>

#include "engine/Types.h"

class ColorUtil {
public:
    // Restarts the shared random generator from the current time in seconds.
    ColorUtil();
    ~ColorUtil() = default;

    void buildColorTable();

    // A random palette colour.
    std::uint32_t getNextColor();
    const engine::Color4F& getNextColor4F();
    // The palette entry at `color` modulo the palette size.
    std::uint32_t getCorrectedColor(std::uint32_t color) const;
    // Makes `color` a palette colour; true when it already was one, false when it changed
    // (and must be stored again). 0, a colour not chosen yet, becomes a random one.
    bool correctColor(std::uint32_t& color);
    std::uint32_t getVirusColor() const;

    // Components are expected in 0..1; each is scaled by 255 and truncated.
    static std::uint32_t Color4F2Uint(const engine::Color4F& color);
    static engine::Color4F Uint2Color4F(std::uint32_t color);
    // Brightness variants of a colour.
    static engine::Color4F simulateColor(const engine::Color4F& color);
    static engine::Color4F simulateColor2(const engine::Color4F& color);

    static constexpr std::uint32_t kPaletteSize = 12;

private:
    bool isPaletteColor(std::uint32_t color) const;
    std::uint32_t nextIndex() const;

    std::uint32_t palette[kPaletteSize];
    engine::Color4F palette4F[kPaletteSize];
    std::uint32_t paletteSize = kPaletteSize;
};

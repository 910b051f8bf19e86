// The smallest file the stand-in engine takes for a picture of a given size: the PNG signature
// and the header chunk.
#pragma once

#include <cstdint>
#include <string>

inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

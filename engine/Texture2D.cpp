/*
 * Builds textures from a PNG header or from given numbers. createWithFile hands over to
 * initWithFile, which reads the first 24 bytes, checks them, and fills in size and path after the
 * last check. Both creators pass finishCreate a flag that tells whether the setup succeeded.
 */
#include "engine/Texture2D.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>

namespace engine {
namespace {

// Signature, then the first chunk, which a valid PNG always begins with: length, "IHDR",
// width and height as big-endian 32-bit numbers.
constexpr std::size_t kHeaderSize = 24;
// A plain array without a terminating zero, so sizeof gives exactly the 8 bytes to compare.
constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Widening to 32 unsigned bits comes before the shift, since a byte of 0x80 or more shifted by 24
// would overflow int. Bytes 00 00 01 2C give 256 + 44 = 300.
std::uint32_t readBigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

Texture2D* Texture2D::createWithFile(const std::string& fullPath) {
    auto* texture = new (std::nothrow) Texture2D();
    return finishCreate(texture, texture && texture->initWithFile(fullPath));
}

Texture2D* Texture2D::createWithSize(int pixelsWide, int pixelsHigh) {
    auto* texture = new (std::nothrow) Texture2D();
    if (texture) {
        texture->_pixelsWide = pixelsWide;
        texture->_pixelsHigh = pixelsHigh;
    }
    return finishCreate(texture, texture && pixelsWide > 0 && pixelsHigh > 0);
}

bool Texture2D::initWithFile(const std::string& fullPath) {
    std::ifstream file(fullPath, std::ios::binary);
    std::array<unsigned char, kHeaderSize> header{};
    // Fails both for a file that did not open and for one shorter than 24 bytes.
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return false;
    }
    if (std::memcmp(header.data(), kSignature, sizeof kSignature) != 0 ||
        std::memcmp(header.data() + 12, "IHDR", 4) != 0) {
        return false;
    }
    const std::uint32_t width = readBigEndian(header.data() + 16);
    const std::uint32_t height = readBigEndian(header.data() + 20);
    // The format allows up to 2^31 - 1 pixels a side.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        return false;
    }
    // The range check above keeps these casts to int from changing the value.
    _pixelsWide = static_cast<int>(width);
    _pixelsHigh = static_cast<int>(height);
    _path = fullPath;
    return true;
}

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
}

// Changes the filters alone; the wrap modes stay as they were.
void Texture2D::setAntiAliasTexParameters() {
    _parameters.minFilter = Filter::LINEAR;
    _parameters.magFilter = Filter::LINEAR;
}

void Texture2D::setAliasTexParameters() {
    _parameters.minFilter = Filter::NEAREST;
    _parameters.magFilter = Filter::NEAREST;
}

}  // namespace engine

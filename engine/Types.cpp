/*
 * Rounds float colours to bytes and finds the bounding box of a transformed rectangle.
 */
#include "engine/Types.h"

#include <algorithm>

namespace engine {
namespace {

std::uint8_t toByte(float channel) {
    // Clamped first, as an out-of-range value would not fit a byte; 0.5 gives 127.5, which lround
    // takes to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color3B::Color3B(const Color4F& color)
    : r(toByte(color.r)), g(toByte(color.g)), b(toByte(color.b)) {}

Color4B::Color4B(const Color4F& color)
    : r(toByte(color.r)), g(toByte(color.g)), b(toByte(color.b)), a(toByte(color.a)) {}

Rect AffineTransform::applyToRect(const Rect& rect) const {
    const Vec2 corners[] = {
        apply({rect.getMinX(), rect.getMinY()}), apply({rect.getMaxX(), rect.getMinY()}),
        apply({rect.getMinX(), rect.getMaxY()}), apply({rect.getMaxX(), rect.getMaxY()})};
    // Starts from a real corner, since starting from zero would pull the origin into the box. A
    // quarter turn counter-clockwise of (0, 0, 2, 1) gives (-1, 0, 1, 2).
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine

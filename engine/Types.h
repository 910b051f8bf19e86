// Value types of the stand-in engine: 2D vectors, sizes, rectangles, colours and affine
// transforms.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Point or offset in floats. Its constructors make it a non-aggregate, so the braced returns below
// call the two-float one.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xIn, float yIn) : x(xIn), y(yIn) {}

    constexpr Vec2 operator+(const Vec2& other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(const Vec2& other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // The divisor must not be zero, or the result holds infinities or NaN.
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    // Built on operator+, so both forms agree; the sum is complete before the assignment, which
    // keeps v += v correct.
    Vec2& operator+=(const Vec2& other) { return *this = *this + other; }
    Vec2& operator-=(const Vec2& other) { return *this = *this - other; }
    // Exact comparison without tolerance: values reached by different arithmetic can differ in the
    // last bit and count as unequal.
    constexpr bool operator==(const Vec2& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const Vec2& other) const { return !(*this == other); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Length of the difference, so the order of the two points does not matter: (0, 0) to (3, 4)
    // gives sqrt(9 + 16) = 5.
    float distance(const Vec2& other) const { return (*this - other).length(); }
    // Angle from the positive x axis, counter-clockwise, in radians.
    float getAngle() const { return std::atan2(y, x); }

    // Declared const here and defined as constexpr at the end of the header, because the type is
    // still incomplete inside its own body.
    static const Vec2 ZERO;
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr bool operator==(const Size& other) const {
        return width == other.width && height == other.height;
    }
    constexpr bool operator!=(const Size& other) const { return !(*this == other); }

    static const Size ZERO;
};

// Axis-aligned rectangle: origin is the lower-left corner, y upward.
struct Rect {
    Vec2 origin;
    // A negative size is not normalised: the maximum then lies below the minimum, and
    // containsPoint finds no point inside.
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : origin(x, y), size(width, height) {}
    constexpr Rect(const Vec2& originIn, const Size& sizeIn) : origin(originIn), size(sizeIn) {}

    constexpr float getMinX() const { return origin.x; }
    // Rect(10, 20, 30, 40) has its middle at (25, 40) and its upper-right corner at (40, 60).
    constexpr float getMidX() const { return origin.x + size.width / 2.0f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height / 2.0f; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    // Edges included, so a point on the border is inside.
    constexpr bool containsPoint(const Vec2& point) const {
        // Two rectangles that share an edge both contain the points on it, and a rectangle of zero
        // size contains its origin.
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
               point.y <= getMaxY();
    }
    constexpr bool equals(const Rect& other) const {
        return origin == other.origin && size == other.size;
    }
    constexpr bool operator==(const Rect& other) const { return equals(other); }
    constexpr bool operator!=(const Rect& other) const { return !equals(other); }

    static const Rect ZERO;
};

// Colour of four floats, each in 0..1.
struct Color4F {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // The default colour is therefore fully transparent, which makes it unequal to BLACK, whose
    // alpha is 1.
    float a = 0.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}

    constexpr bool operator==(const Color4F& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    constexpr bool operator!=(const Color4F& other) const { return !(*this == other); }

    static const Color4F WHITE;
    static const Color4F YELLOW;
    static const Color4F BLUE;
    static const Color4F GREEN;
    static const Color4F RED;
    static const Color4F MAGENTA;
    static const Color4F BLACK;
    static const Color4F ORANGE;
    static const Color4F GRAY;
};

// Colour of three bytes, each in 0..255: the tint of a node.
struct Color3B {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : r(red), g(green), b(blue) {}
    // Each channel of 0..1 scaled to 0..255 and rounded; values outside are clamped.
    explicit Color3B(const Color4F& color);

    constexpr bool operator==(const Color3B& other) const {
        return r == other.r && g == other.g && b == other.b;
    }
    constexpr bool operator!=(const Color3B& other) const { return !(*this == other); }

    // The constructor from Color4F is not constexpr, so these constants are defined below from
    // byte values.
    static const Color3B WHITE;
    static const Color3B YELLOW;
    static const Color3B BLUE;
    static const Color3B GREEN;
    static const Color3B RED;
    static const Color3B MAGENTA;
    static const Color3B BLACK;
    static const Color3B ORANGE;
    static const Color3B GRAY;
};

// Colour of four bytes, each in 0..255.
struct Color4B {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Keeps the three bytes and adds an opacity: Color3B::RED with 128 becomes (255, 0, 0, 128).
    constexpr Color4B(const Color3B& color, std::uint8_t alpha)
        : r(color.r), g(color.g), b(color.b), a(alpha) {}
    // Each channel of 0..1 scaled to 0..255 and rounded; values outside are clamped.
    explicit Color4B(const Color4F& color);

    constexpr bool operator==(const Color4B& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    constexpr bool operator!=(const Color4B& other) const { return !(*this == other); }

    static const Color4B WHITE;
    static const Color4B BLACK;
};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    // An aggregate with no constructor: the braced lists below fill a, b, c, d, tx, ty in this
    // order, so reordering the members would silently change the results. The defaults make the
    // identity.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    Vec2 apply(const Vec2& point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    // This transform applied after `first`.
    AffineTransform after(const AffineTransform& first) const {
        // Scaling by 2 after a move by (3, 0) gives tx = 2 * 3 = 6, so x = 1 goes to 2 * 1 + 6 =
        // 8, the same as (1 + 3) * 2. With the two swapped, tx is 3 and x = 1 goes to 5.
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    // The identity when the transform cannot be inverted (a zero scale).
    AffineTransform inverse() const {
        // The factor by which areas grow, negative when the transform mirrors. Zero means the
        // plane collapses to a line or a point, which cannot be undone.
        const float determinant = a * d - b * c;
        if (determinant == 0.0f) {
            // Empty braces take the member defaults, which are the identity.
            return {};
        }
        const float k = 1.0f / determinant;
        // With a = 2, d = 4, tx = 6, ty = 8 and b = c = 0 the determinant is 8, and the result has
        // a = 0.5, d = 0.25, tx = (0 - 4 * 6) / 8 = -3, ty = (0 - 2 * 8) / 8 = -2. It takes (6, 8)
        // back to (0, 0).
        return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
    }
    // Smallest axis-aligned rectangle holding the transformed corners of `rect`.
    Rect applyToRect(const Rect& rect) const;

    static const AffineTransform IDENTITY;
};

// inline lets these definitions sit in a header that several sources include without clashing at
// link time. Being constexpr, the values are ready before start-up code runs, so other static
// objects may use them.
inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Size Size::ZERO{0.0f, 0.0f};
inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

inline constexpr Color4F Color4F::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::YELLOW{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::BLUE{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::GREEN{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::RED{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::MAGENTA{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::ORANGE{1.0f, 0.5f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::GRAY{0.65f, 0.65f, 0.65f, 1.0f};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::MAGENTA{255, 0, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
// Matches the float constant: 0.65 * 255 = 165.75, which rounds to 166.
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

}  // namespace engine

// Small rules several screens share: level from experience, dan tier from rating, weight with
// its unit, the nickname check and the touch hit test.
#pragma once

#include <string>

namespace engine {
class Node;
class Touch;
struct Vec2;
}  // namespace engine

class ControlUtil {
public:
    // Level, experience into it and its span for a total experience. At or above the top
    // threshold: the top level (30), shown full (into = span = its own span).
    static void getLevel(double exp, unsigned& level, double& into, double& span);
    // Text key of the dan tier.
    static std::string getDan(float high, float low, float rating, unsigned rank);
    // Weight of a ball of the given size with its localised unit. NaN and negative weights
    // read 0; weights beyond the value type are clamped to its largest value.
    static void getUnitFormat(double size, std::string& unit, unsigned long& value);
    // The same with the number as text, right-aligned in nine places when `padded`.
    static void getUnitFormat(double size, std::string& unit, std::string& value, bool padded);
    static bool checkPlayerName(const std::string& name);
    static bool isTouchInside(const engine::Node* node, const engine::Touch* touch, int useStart);
    // Whether `point` lies in the square of half-side `half` about `centre`, the low edges
    // included and the high edges not, so that squares side by side share no point.
    static bool isInSquare(const engine::Vec2& centre, float half, const engine::Vec2& point);

    static constexpr unsigned kTopLevel = 30;
};

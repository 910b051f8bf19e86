/*
 * Scales a round image to a radius, tests points against its circle and tracks the touch that
 * holds it down. setSize fixes the normal scale, onPress shrinks the image, and onRelease restores
 * it for the same touch. The hit circle stays at full size meanwhile.
 */
#include "UI/BasicRoundButton.h"

#include <cfloat>
#include <cmath>

#include "UI/SkinManager.h"
#include "Util/ISingleton.h"

namespace {

constexpr double kPressedScale = 0.9;

}  // namespace

void BasicRoundButton::setSize(double radius) {
    // Stored before the checks, so the hit circle changes even where the image keeps its scale.
    _buttonRadius = radius;
    if (std::fabs(radius) < DBL_EPSILON) {
        return;
    }
    // A sprite whose frame is missing from the atlas has no width: it keeps its scale rather
    // than taking an infinite one.
    const double width = getContentSize().width;
    if (width < FLT_EPSILON) {
        return;
    }
    // The content width is unscaled, so repeated calls do not add up: an image 120 wide at radius
    // 45 gets 90 / 120 = 0.75, and 0.675 while pressed.
    _buttonScale = 2 * radius / width;
    setScale(static_cast<float>(_buttonScale));
}

bool BasicRoundButton::hit(const engine::Vec2& point) { return distanceTo(point) < _buttonRadius; }

bool BasicRoundButton::onPress(engine::Touch* touch) {
    _buttonPressTouch = touch;
    setScale(static_cast<float>(kPressedScale * _buttonScale));
    return true;
}

bool BasicRoundButton::onHover(engine::Touch* touch) {
    if (!touch || touch != _buttonPressTouch) {
        return false;
    }
    setScale(static_cast<float>(kPressedScale * _buttonScale));
    return true;
}

bool BasicRoundButton::onRelease(engine::Touch* touch) {
    if (!touch || touch != _buttonPressTouch) {
        return false;
    }
    setScale(static_cast<float>(_buttonScale));
    _buttonPressTouch = nullptr;
    return true;
}

bool BasicRoundButton::initWithUISkin(unsigned skin) {
    if (!Sprite::init()) {
        return false;
    }
    ISingleton<SkinManager>::instance().loadUISkin(skin, this);
    return true;
}

double BasicRoundButton::distanceTo(const engine::Vec2& point) const {
    // The position is in the parent's coordinates, so `point` must be too.
    const double dx = static_cast<double>(point.x) - getPositionX();
    const double dy = static_cast<double>(point.y) - getPositionY();
    return std::sqrt(dx * dx + dy * dy);
}

// The round image button of the battle and the tutorial: a circular hit area, a pressed look
// (90 % of the normal scale) and the touch that pressed it. The owner routes touches to it and
// decides what a release means. Main thread only.
#pragma once

#include "engine/Sprite.h"

namespace engine {
class Touch;
}

class BasicRoundButton : public engine::Sprite {
public:
    // The radius of the hit circle in points; the image is scaled to 2 x radius across. A radius
    // below DBL_EPSILON, or a sprite without an image, keeps the present scale.
    void setSize(double radius);
    double getRadius() const { return _buttonRadius; }
    // The scale the button is shown at when not pressed.
    double getButtonScale() const { return _buttonScale; }

    // Strictly inside the circle around the button's position.
    virtual bool hit(const engine::Vec2& point);
    virtual bool onPress(engine::Touch* touch);
    // Only the press touch is answered; any other returns false and changes nothing.
    virtual bool onHover(engine::Touch* touch);
    virtual bool onRelease(engine::Touch* touch);
    engine::Touch* getPressTouch() const { return _buttonPressTouch; }

protected:
    BasicRoundButton() = default;
    // The sprite initialised with a UI skin; a frame missing from the atlas leaves it empty.
    bool initWithUISkin(unsigned skin);
    double distanceTo(const engine::Vec2& point) const;

    double _buttonRadius = 0;
    double _buttonScale = 1.0;
    engine::Touch* _buttonPressTouch = nullptr;
};

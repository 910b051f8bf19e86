/*
 * Keeps a finger's three locations and converts them to view coordinates on request. create puts
 * the three at the same point, so the first delta is zero; moveTo then shifts current to previous.
 */
#include "engine/Touch.h"

#include <new>

#include "engine/Director.h"

namespace engine {
namespace {

// With origin (10, 40) and visible height 240, world (50, 100) becomes (50 - 10, 40 + 240 - 100) =
// (40, 180).
Vec2 toView(const Vec2& world) {
    const Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    return {world.x - origin.x, origin.y + visible.height - world.y};
}

}  // namespace

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new (std::nothrow) Touch();
    if (touch) {
        touch->_id = id;
        touch->setLocations(location, location, location);
    }
    return finishCreate(touch, touch != nullptr);
}

Vec2 Touch::getLocationInView() const { return toView(_location); }
Vec2 Touch::getPreviousLocationInView() const { return toView(_previousLocation); }
Vec2 Touch::getStartLocationInView() const { return toView(_startLocation); }

void Touch::moveTo(const Vec2& location) {
    // Saved before the overwrite, or getDelta would be zero.
    _previousLocation = _location;
    _location = location;
}

void Touch::setLocations(const Vec2& start, const Vec2& previous, const Vec2& current) {
    _startLocation = start;
    _previousLocation = previous;
    _location = current;
}

}  // namespace engine

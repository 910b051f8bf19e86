/*
 * Points are mapped between world and screen through the camera rectangle and scales taken from
 * the last frame given to onDataUpdated. That call has to come first for each new camera, since
 * the mappings read what it stored; the polar forms and blends are static and need none of it.
 */
#include "Data/CoordinateConverter.h"

#include <cmath>

#include "engine/Director.h"

CoordinateConverter::CoordinateConverter()
    : CoordinateConverter(engine::Director::getInstance()->getVisibleSize()) {}

CoordinateConverter::CoordinateConverter(const engine::Size& visibleSize)
    : _visibleSize(visibleSize) {}

void CoordinateConverter::onDataUpdated(const client::data_frame& frame,
                                        const engine::Size& worldSize) {
    _worldSize = worldSize;
    // The frame gives the centre of the view, the rectangle needs its lower edges: a centre of 500
    // and a width of 200 start at 400.
    const double left = frame.sight_center_x - frame.sight_w * 0.5;
    const double bottom = frame.sight_center_y - frame.sight_h * 0.5;
    _viewRect = engine::Rect(static_cast<float>(left), static_cast<float>(bottom), frame.sight_w,
                             frame.sight_h);
    _scaleX = frame.scale_x;
    _scaleY = frame.scale_y;
    _scaledVisibleSize =
        engine::Size(frame.scale_x * _visibleSize.width, frame.scale_y * _visibleSize.height);
}

float CoordinateConverter::physical2pixelx(float x) const {
    // With the view starting at 400 and a scale of 2, world 450 becomes pixel 100; a point left of
    // the view gives a negative pixel.
    return (x - _viewRect.origin.x) * _scaleX;
}

float CoordinateConverter::physical2pixely(float y) const {
    return (y - _viewRect.origin.y) * _scaleY;
}

engine::Vec2 CoordinateConverter::physical2pixel(const engine::Vec2& point, bool wrap) const {
    // The wrap works in world units, so it has to come before the scaling.
    const engine::Vec2 world = wrap ? fixPhysical(point) : point;
    return {physical2pixelx(world.x), physical2pixely(world.y)};
}

engine::Vec2 CoordinateConverter::pixel2physical(const engine::Vec2& point, bool) const {
    // Divides by the scales, so neither may be 0.
    return {point.x / _scaleX + _viewRect.origin.x, point.y / _scaleY + _viewRect.origin.y};
}

engine::Vec2 CoordinateConverter::polar2cartesian(const engine::Vec2& polar) {
    return {polar.y * std::cos(polar.x), polar.y * std::sin(polar.x)};
}

engine::Vec2 CoordinateConverter::cartesian2polar(const engine::Vec2& vector) {
    return {std::atan2(vector.y, vector.x), std::sqrt(vector.x * vector.x + vector.y * vector.y)};
}

engine::Rect CoordinateConverter::linearScaleRect(const engine::Rect& a, const engine::Rect& b,
                                                  double t) {
    return {linearScale(a.origin.x, b.origin.x, t), linearScale(a.origin.y, b.origin.y, t),
            linearScale(a.size.width, b.size.width, t),
            linearScale(a.size.height, b.size.height, t)};
}

engine::Vec2 CoordinateConverter::centerPoint(const engine::Rect& rect) {
    return {rect.getMidX(), rect.getMidY()};
}

#include "Data/CoordinateConverter.h"

#include <cfloat>
#include <cmath>

#include "Data/FrameCacheManager.h"
#include "engine/Director.h"

namespace {

// One axis of the wrap: `point` moved by one world length toward `camera` when it lies more
// than half a world away, as long as the world is wider than what the screen can show.
float nearestCopy(float point, float camera, float world, float scaledVisible) {
    if (!(world > scaledVisible)) {
        return point;
    }
    const float half = world / 2;
    if (camera - point > half) {
        return point + world;
    }
    if (point - camera > half) {
        return point - world;
    }
    return point;
}

}  // namespace

CoordinateConverter::CoordinateConverter()
    : CoordinateConverter(engine::Director::getInstance()->getVisibleSize()) {}

CoordinateConverter::CoordinateConverter(const engine::Size& visibleSize)
    : _visibleSize(visibleSize) {}

void CoordinateConverter::onDataUpdated(const FrameCacheManager& cache) {
    const FrameCacheManager::Reader reader(cache);
    onDataUpdated(reader.frame(), reader.worldSize());
}

void CoordinateConverter::onDataUpdated(const client::data_frame& frame,
                                        const engine::Size& worldSize) {
    _worldSize = worldSize;
    const double left = frame.sight_center_x - frame.sight_w * 0.5;
    const double bottom = frame.sight_center_y - frame.sight_h * 0.5;
    _viewRect = engine::Rect(static_cast<float>(left), static_cast<float>(bottom), frame.sight_w,
                             frame.sight_h);
    _scaleX = frame.scale_x;
    _scaleY = frame.scale_y;
    _scaledVisibleSize =
        engine::Size(frame.scale_x * _visibleSize.width, frame.scale_y * _visibleSize.height);
}

engine::Vec2 CoordinateConverter::fixPhysical(const engine::Vec2& point) const {
    const float cameraX = _viewRect.origin.x + _viewRect.size.width / 2;
    const float cameraY = _viewRect.origin.y + _viewRect.size.height / 2;
    return {nearestCopy(point.x, cameraX, _worldSize.width, _scaledVisibleSize.width),
            nearestCopy(point.y, cameraY, _worldSize.height, _scaledVisibleSize.height)};
}

float CoordinateConverter::physical2pixelx(float x) const {
    return (x - _viewRect.origin.x) * _scaleX;
}

float CoordinateConverter::physical2pixely(float y) const {
    return (y - _viewRect.origin.y) * _scaleY;
}

engine::Vec2 CoordinateConverter::physical2pixel(const engine::Vec2& point, bool wrap) const {
    const engine::Vec2 world = wrap ? fixPhysical(point) : point;
    return {physical2pixelx(world.x), physical2pixely(world.y)};
}

engine::Vec2 CoordinateConverter::pixel2physical(const engine::Vec2& point, bool) const {
    return {point.x / _scaleX + _viewRect.origin.x, point.y / _scaleY + _viewRect.origin.y};
}

engine::Vec2 CoordinateConverter::polar2cartesian(const engine::Vec2& polar) {
    return {polar.y * std::cos(polar.x), polar.y * std::sin(polar.x)};
}

engine::Vec2 CoordinateConverter::cartesian2polar(const engine::Vec2& vector) {
    return {std::atan2(vector.y, vector.x), std::sqrt(vector.x * vector.x + vector.y * vector.y)};
}

float CoordinateConverter::linearScale(float a, float b, double t) {
    const float difference = b - a;
    return static_cast<float>(a + difference * t);
}

engine::Vec2 CoordinateConverter::linearScaleVec2(const engine::Vec2& a, const engine::Vec2& b,
                                                  double t) {
    if (std::fabs(b.x - a.x) < FLT_EPSILON && std::fabs(b.y - a.y) < FLT_EPSILON) {
        return b;
    }
    return {linearScale(a.x, b.x, t), linearScale(a.y, b.y, t)};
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

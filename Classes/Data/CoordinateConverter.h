// The geometry of the shown world snapshot: the copy of a point nearest the camera in a world
// that wraps around, world-to-screen mapping, polar forms and linear blends. Main thread only.
// The wrap and the blends are defined here: every interpolating tick runs them per object.
#pragma once

#include <cfloat>
#include <cmath>

#include "Data/data_frame.h"
#include "Util/ISingleton.h"
#include "engine/Types.h"

class CoordinateConverter : public ISingleton<CoordinateConverter> {
public:
    // The identity mapping and no wrapping (world size 0) until the first camera; the visible
    // size is the engine's, read now.
    CoordinateConverter();
    explicit CoordinateConverter(const engine::Size& visibleSize);
    virtual ~CoordinateConverter() = default;

    // Takes the camera of a frame and the world size: those of the snapshot cache's current
    // frame, read inside a FrameCacheManager::Reader scope.
    void onDataUpdated(const client::data_frame& frame, const engine::Size& worldSize);

    // The copy of a world point nearest the camera: one world length at most is added or taken
    // away per axis, and only where the world is wider than the scaled view.
    engine::Vec2 fixPhysical(const engine::Vec2& point) const {
        const float cameraX = _viewRect.origin.x + _viewRect.size.width / 2;
        const float cameraY = _viewRect.origin.y + _viewRect.size.height / 2;
        return {nearestCopy(point.x, cameraX, _worldSize.width, _scaledVisibleSize.width),
                nearestCopy(point.y, cameraY, _worldSize.height, _scaledVisibleSize.height)};
    }
    float physical2pixelx(float x) const;
    float physical2pixely(float y) const;
    engine::Vec2 physical2pixel(const engine::Vec2& point, bool wrap) const;
    // Screen to world, never wrapped; the flag has no effect.
    engine::Vec2 pixel2physical(const engine::Vec2& point, bool wrap) const;

    // (angle, length) to (x, y) and back; angles in radians counter-clockwise from +x.
    static engine::Vec2 polar2cartesian(const engine::Vec2& polar);
    static engine::Vec2 cartesian2polar(const engine::Vec2& vector);
    // a + (b - a) * t per coordinate; b itself when a and b differ by less than the float
    // epsilon on both axes.
    static engine::Vec2 linearScaleVec2(const engine::Vec2& a, const engine::Vec2& b, double t) {
        if (std::fabs(b.x - a.x) < FLT_EPSILON && std::fabs(b.y - a.y) < FLT_EPSILON) {
            return b;
        }
        return {linearScale(a.x, b.x, t), linearScale(a.y, b.y, t)};
    }
    static engine::Rect linearScaleRect(const engine::Rect& a, const engine::Rect& b, double t);
    static engine::Vec2 centerPoint(const engine::Rect& rect);
    // The blend of every interpolated number: the difference in float, the rest in double.
    static float linearScale(float a, float b, double t) {
        const float difference = b - a;
        return static_cast<float>(a + difference * t);
    }

private:
    // One axis of the wrap: `point` moved by one world length toward `camera` when it lies more
    // than half a world away, as long as the world is wider than what the screen can show.
    static float nearestCopy(float point, float camera, float world, float scaledVisible) {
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

    engine::Size _worldSize;
    engine::Size _visibleSize;
    engine::Rect _viewRect;  // the world rectangle shown, from its left and bottom edges
    // Bounds the wrap test only: scales times the visible size (a product, not a quotient).
    engine::Size _scaledVisibleSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
};

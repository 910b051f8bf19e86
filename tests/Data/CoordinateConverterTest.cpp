/*
 * Checks the mapping between world positions and screen pixels in a world whose opposite edges
 * meet, and the static helpers for polar forms and linear blends. The camera's frame and the world
 * size arrive through onDataUpdated, and the mappings depend on the last such call; before it,
 * points map to themselves. On the way to the screen a point can first be moved to its copy
 * nearest the camera, then it is taken relative to the view's lower left corner and scaled. The
 * way back does no such move.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Data/CoordinateConverter.h"
#include "support/CameraFrame.h"

namespace {

const engine::Size kVisible{852, 640};

// Scale works in two directions: at 2 the camera sees only 426 x 320 of the world, while the
// scaled view that decides about wrapping is 1704 x 1280.
client::data_frame camera(engine::Vec2 center, float scale = 1.0f) {
    return cameraFrame(center, scale, kVisible);
}

TEST(CoordinateConverter, MapsWorldPointsToTheCopyNearestTheCamera) {
    struct Case {
        const char* name;
        engine::Vec2 center;
        float scale;  // the scaled view is 852 x 640 at 1
        float world;
        engine::Vec2 point;
        engine::Vec2 fixed;
    };
    // With the camera at 950 in a world of 1000, the point 20 is 930 away, more than half a world,
    // and becomes 1020. The point 2990 is shifted only once, to 1990, even though a nearer copy
    // exists. At scale 1.2 the scaled view is 1022.4 x 768, wider than the world but not higher,
    // so only y wraps.
    const Case cases[] = {
        {"right edge: a point near the left is beyond it",
         {950, 500},
         1,
         1000,
         {20, 500},
         {1020, 500}},
        {"exactly half a world away stays", {950, 500}, 1, 1000, {450, 500}, {450, 500}},
        {"just over half a world away moves", {950, 500}, 1, 1000, {449.5f, 500}, {1449.5f, 500}},
        {"lower left: the far corner comes below", {30, 30}, 1, 1000, {990, 990}, {-10, -10}},
        {"near points stay", {30, 30}, 1, 1000, {400, 60}, {400, 60}},
        {"at most one world length", {30, 30}, 1, 1000, {2990, -1990}, {1990, -990}},
        {"world not wider than the scaled view across: only up wraps",
         {30, 30},
         1.2f,
         1000,
         {990, 990},
         {990, -10}},
        {"scaled view wider both ways: nothing wraps", {30, 30}, 2, 1000, {990, 990}, {990, 990}},
        {"no world yet", {30, 30}, 1, 0, {990, 990}, {990, 990}},
    };
    for (const Case& c : cases) {
        CoordinateConverter converter(kVisible);
        converter.onDataUpdated(camera(c.center, c.scale), {c.world, c.world});
        EXPECT_EQ(converter.fixPhysical(c.point), c.fixed) << c.name;
    }
}

TEST(CoordinateConverter, BeforeAnyCameraMapsEveryPointToItself) {
    const CoordinateConverter converter(kVisible);
    for (const engine::Vec2 point :
         {engine::Vec2(0, 0), engine::Vec2(123.5f, -40), engine::Vec2(90000, 90000)}) {
        EXPECT_EQ(converter.physical2pixel(point, true), point);
        EXPECT_EQ(converter.physical2pixel(point, false), point);
    }
}

TEST(CoordinateConverter, MapsWorldToScreenFromTheViewsLowerLeftCorner) {
    CoordinateConverter converter(kVisible);
    // View 426 x 320 centred at (950, 500): its lower left corner is (737, 340).
    converter.onDataUpdated(camera({950, 500}, 2), {1000, 1000});
    // The corner itself is pixel 0. The centre is 213 to the right of it, which at scale 2 gives
    // 426.
    EXPECT_EQ(converter.physical2pixelx(737), 0);
    EXPECT_EQ(converter.physical2pixely(340), 0);
    EXPECT_EQ(converter.physical2pixel({950, 500}, true), engine::Vec2(426, 320));
    // The scaled view (1704 x 1280) is wider than the world, so even a wrapped point stays.
    EXPECT_EQ(converter.physical2pixel({20, 500}, true), engine::Vec2(-1434, 320));

    converter.onDataUpdated(camera({950, 500}, 1), {1000, 1000});
    // The corner is now (524, 180). The point 20 wraps to 1020 and lands at 496; with the flag off
    // it stays at 20 and lands at -504.
    EXPECT_EQ(converter.physical2pixel({20, 500}, true), engine::Vec2(496, 320));
    EXPECT_EQ(converter.physical2pixel({20, 500}, false), engine::Vec2(-504, 320));
}

TEST(CoordinateConverter, ScreenToWorldIgnoresItsFlagAndNeverWraps) {
    CoordinateConverter converter(kVisible);
    converter.onDataUpdated(camera({950, 500}, 2), {1000, 1000});
    const engine::Vec2 screen = converter.physical2pixel({20, 480}, false);
    // Undoes the scaling and then the offset: -1434 / 2 + 737 is 20. Halving is exact in float, so
    // plain equality works.
    EXPECT_EQ(converter.pixel2physical(screen, true), engine::Vec2(20, 480));
    EXPECT_EQ(converter.pixel2physical(screen, false), engine::Vec2(20, 480));
}

TEST(CoordinateConverter, PolarAndCartesianForms) {
    const float pi = static_cast<float>(M_PI);
    EXPECT_EQ(CoordinateConverter::cartesian2polar({0, 0}), engine::Vec2(0, 0));
    // A polar value carries the angle in x and the length in y. The origin has no direction and
    // gets angle 0.
    EXPECT_EQ(CoordinateConverter::cartesian2polar({-2, 0}), engine::Vec2(pi, 2));
    const engine::Vec2 diagonal = CoordinateConverter::cartesian2polar({3, -4});
    EXPECT_FLOAT_EQ(diagonal.x, std::atan2(-4.0f, 3.0f));
    EXPECT_FLOAT_EQ(diagonal.y, 5);

    const engine::Vec2 up = CoordinateConverter::polar2cartesian({pi / 2, 2});
    // The float nearest pi/2 is not exact, so its cosine is a tiny number instead of 0.
    EXPECT_NEAR(up.x, 0, 1e-6);
    EXPECT_FLOAT_EQ(up.y, 2);
    const engine::Vec2 back = CoordinateConverter::polar2cartesian(diagonal);
    EXPECT_FLOAT_EQ(back.x, 3);
    EXPECT_FLOAT_EQ(back.y, -4);
}

TEST(CoordinateConverter, LinearBlends) {
    EXPECT_EQ(CoordinateConverter::linearScaleVec2({0, 0}, {10, 20}, 0.25), engine::Vec2(2.5f, 5));
    // The factor is not limited to the range from 0 to 1: 4 + 1.5 * (-8) is -8 and 4 + 1.5 * 4 is
    // 10.
    EXPECT_EQ(CoordinateConverter::linearScaleVec2({4, 4}, {-4, 8}, 1.5), engine::Vec2(-8, 10));
    EXPECT_EQ(CoordinateConverter::linearScaleVec2({1, 1}, {1, 1 + 1e-8f}, 0.5),
              engine::Vec2(1, 1 + 1e-8f));
    // Points closer than the float epsilon give the second point, where a blend would round
    // back to the first.
    const engine::Vec2 close{0.5f, std::nextafter(0.5f, 1.0f)};
    EXPECT_EQ(CoordinateConverter::linearScaleVec2({0.5f, 0.5f}, close, 0.5), close);
    // The scalar blend has no such shortcut: halfway between two neighbouring floats rounds back
    // to 0.5.
    EXPECT_EQ(CoordinateConverter::linearScale(0.5f, close.y, 0.5), 0.5f);

    const engine::Rect from(0, 0, 10, 20);
    const engine::Rect to(10, -10, 30, 20);
    // Origin and size are blended separately: x goes half the way to 10, y half the way to -10,
    // the width from 10 to 20, and the height stays.
    EXPECT_EQ(CoordinateConverter::linearScaleRect(from, to, 0.5), engine::Rect(5, -5, 20, 20));
    EXPECT_EQ(CoordinateConverter::centerPoint(to), engine::Vec2(25, 0));
}

}  // namespace

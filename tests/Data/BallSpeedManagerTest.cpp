/*
 * Measures balls between pairs of consecutive frames and checks the step length, the averaged
 * direction and the shown direction that eases toward that average. The fixture remembers where
 * ball 1 stands, so successive calls to step form one continuous path. Reading is not neutral:
 * getRenderSpeed moves the shown angle on each call, so tests that need the value from before a
 * read go through recordOf. The geometry is shared with the manager by way of its constructor,
 * which lets a test turn on wrapping at the world's edge. The last test covers nearestTurn alone,
 * the function that keeps angles comparable across the jump at pi.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "Data/BallSpeedManager.h"
#include "Data/CoordinateConverter.h"
#include "support/CameraFrame.h"

namespace {

const engine::Size kVisible{852, 640};
const double kPi = M_PI;

struct Position {
    std::uint32_t id;
    float x;
    float y;
};

client::data_frame ownBalls(std::initializer_list<Position> balls) {
    client::data_frame frame;
    for (const Position& ball : balls) {
        frame.self_balls[ball.id] = game::map_object{ball.id, 7, 1, 0, ball.x, ball.y, 10};
    }
    return frame;
}

class BallSpeed : public ::testing::Test {
protected:
    // Steps ball 1 by (dx, dy) from wherever it is.
    void step(float dx, float dy) {
        // Built before the position changes, so that the two frames differ by exactly this step.
        const client::data_frame previous = ownBalls({{1, x_, y_}});
        x_ += dx;
        y_ += dy;
        speeds.calculatePlayerBallSpeed(previous, ownBalls({{1, x_, y_}}));
    }
    // The record without the easing that getRenderSpeed applies.
    BallSpeedItem recordOf(std::uint32_t id) {
        // This read still eases the manager's own record; only the returned copy is put back.
        BallSpeedItem record = speeds.getRenderSpeed(id);
        record.shownAngle = shownBefore(record);
        return record;
    }

    CoordinateConverter geometry{kVisible};
    BallSpeedManager speeds{geometry};

private:
    static double shownBefore(const BallSpeedItem& eased) {
        // Inverts one easing, shown = 0.9 * before + 0.1 * average. With before 1 and average 2 a
        // read gives 1.1, and (1.1 - 0.2) / 0.9 is 1 again.
        return (eased.shownAngle - eased.averageAngle * 0.1) / 0.9;
    }
    float x_ = 100;
    float y_ = 100;
};

TEST_F(BallSpeed, FirstStepGivesTheStepsLengthAndDirection) {
    step(3, 4);
    const BallSpeedItem record = speeds.getRenderSpeed(1);
    EXPECT_DOUBLE_EQ(record.stepLength, 5);
    // The float overload matters: the angle is measured in float, and a double atan2 would differ
    // by more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(record.averageAngle, std::atan2(4.0f, 3.0f));
    EXPECT_DOUBLE_EQ(record.shownAngle, record.averageAngle * 0.1);  // eased once from 0
}

TEST_F(BallSpeed, StandingBallAddsDirectionZero) {
    step(0, 10);
    step(0, 0);
    const BallSpeedItem record = recordOf(1);
    EXPECT_EQ(record.stepLength, 0);
    // The standing step counts as a sample of angle 0, so pi/2 and 0 average to pi/4.
    EXPECT_DOUBLE_EQ(record.averageAngle, static_cast<float>(kPi / 2) / 2);
}

TEST_F(BallSpeed, OnlyBallsInBothFramesAreMeasured) {
    // Ball 1 is gone from the second frame and ball 3 is missing from the first, which leaves only
    // ball 2 with a step.
    speeds.calculatePlayerBallSpeed(ownBalls({{1, 0, 0}, {2, 0, 0}}),
                                    ownBalls({{2, 5, 0}, {3, 9, 9}}));
    EXPECT_DOUBLE_EQ(speeds.getRenderSpeed(2).stepLength, 5);
    for (const std::uint32_t unmeasured : {1u, 3u, 99u}) {
        const BallSpeedItem& zeros = speeds.getRenderSpeed(unmeasured);
        EXPECT_EQ(zeros.shownAngle, 0) << unmeasured;
        EXPECT_EQ(zeros.stepLength, 0) << unmeasured;
        EXPECT_EQ(zeros.averageAngle, 0) << unmeasured;
        // The same address twice: an id without a measurement keeps giving one and the same record
        // of zeros.
        EXPECT_EQ(&zeros, &speeds.getRenderSpeed(unmeasured));
    }
}

TEST_F(BallSpeed, SteadyLeftwardMotionAveragesNearPiNotZero) {
    for (int i = 0; i < 12; ++i) {
        step(-10, i % 2 == 0 ? 0.01f : -0.01f);  // just below pi, then just above -pi
    }
    EXPECT_NEAR(recordOf(1).averageAngle, kPi, 0.001);
    // Turning on counter-clockwise, down, right and up, leaves (-pi, pi].
    for (const engine::Vec2 direction :
         {engine::Vec2(0, -10), engine::Vec2(10, 0), engine::Vec2(0, 10)}) {
        // Ten steps are enough to push out the direction before: the end value of 2.5 pi shows no
        // trace of the steps right at 2 pi.
        for (int i = 0; i < 10; ++i) {
            step(direction.x, direction.y);
        }
    }
    EXPECT_NEAR(recordOf(1).averageAngle, 2.5 * kPi, 0.001);
}

TEST_F(BallSpeed, StepAcrossTheWorldsEdgeIsMeasuredShort) {
    // With the camera at x = 9995, the point 5 is nearest as 10005, so the step from 9990 is 15 to
    // the right. Without wrapping it would be 9985 to the left.
    geometry.onDataUpdated(cameraFrame({9995, 500}, 1, kVisible), {10000, 10000});
    speeds.calculatePlayerBallSpeed(ownBalls({{1, 9990, 500}}), ownBalls({{1, 5, 500}}));
    const BallSpeedItem record = recordOf(1);
    EXPECT_FLOAT_EQ(static_cast<float>(record.stepLength), 15);
    EXPECT_EQ(record.averageAngle, 0);
}

TEST_F(BallSpeed, ShownDirectionEasesTowardTheAverageOnEveryRead) {
    step(0, 10);
    const double target = static_cast<float>(kPi / 2);
    for (int n = 1; n <= 20; ++n) {
        // Each read leaves 0.9 of the remaining distance, so two reads show 1 - 0.81 = 0.19 of the
        // target.
        EXPECT_NEAR(speeds.getRenderSpeed(1).shownAngle, target * (1 - std::pow(0.9, n)), 1e-12)
            << n << " reads";
    }
    // A new measurement moves the average, not the shown direction.
    const double shown = speeds.getRenderSpeed(1).shownAngle;
    step(10, 0);
    EXPECT_DOUBLE_EQ(recordOf(1).shownAngle, shown);
}

TEST_F(BallSpeed, ResetStartsNewAveragesAndKeepsTheShownDirection) {
    for (int i = 0; i < 5; ++i) {
        step(0, 10);
    }
    const double shown = speeds.getRenderSpeed(1).shownAngle;
    speeds.reset();
    step(10, 0);
    const BallSpeedItem record = recordOf(1);
    EXPECT_EQ(record.averageAngle, 0);  // the upward steps are forgotten
    EXPECT_DOUBLE_EQ(record.shownAngle, shown);
}

TEST(BallSpeedTurns, AnglesMoveByWholeTurnsToWithinPiOfTheMean) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float angle;
        float mean;
        float expected;
    };
    // For 3.1 toward -3.1 the distance of 6.2 exceeds pi, so one turn is taken off and gives about
    // -3.18. A mean of 20 takes three turns, to about 18.95. A mean that is not a number leaves
    // the angle as it is.
    const Case cases[] = {
        {1.0f, 0.5f, 1.0f},
        {3.1f, -3.1f, static_cast<float>(3.1f - 2 * kPi)},
        {-3.1f, 3.1f, static_cast<float>(-3.1f + 2 * kPi)},
        {0.1f, 20.0f, static_cast<float>(0.1f + 6 * kPi)},
        {0.1f, -20.0f, static_cast<float>(0.1f - 6 * kPi)},
        {0.5f, nan, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(BallSpeedManager::nearestTurn(c.angle, c.mean), c.expected)
            << c.angle << " toward " << c.mean;
    }
    // So large a mean that a turn does not change a float near it: one step still lands there.
    for (const float huge : {1e9f, -1e30f, 3e38f}) {
        const float turned = BallSpeedManager::nearestTurn(0.5f, huge);
        // The difference is taken in double so that it is not rounded itself, and the tolerance
        // grows with the mean because the spacing of floats does.
        EXPECT_LE(std::fabs(static_cast<double>(huge) - turned), std::fabs(huge) * 1e-6) << huge;
    }
}

}  // namespace

/*
 * For each own ball found in two successive frames, the step between its positions becomes an
 * angle and a length. The angle feeds a per-ball average, and readers see another angle that eases
 * toward it. Averages and records sit in separate tables under the same ball id, so a reset can
 * drop the averages and leave the shown directions standing.
 */
#include "Data/BallSpeedManager.h"

#include <cmath>

#include "Data/CoordinateConverter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTurn = 2 * kPi;
constexpr double kEasing = 0.1;

// The record of every ball never measured; nothing writes it.
const BallSpeedItem kStanding{};

}  // namespace

BallSpeedManager::BallSpeedManager()
    : BallSpeedManager(ISingleton<CoordinateConverter>::instance()) {}

BallSpeedManager::BallSpeedManager(const CoordinateConverter& geometry) : _geometry(geometry) {}

void BallSpeedManager::calculatePlayerBallSpeed(const client::data_frame& previous,
                                                const client::data_frame& current) {
    for (const auto& ball : current.self_balls) {
        const auto before = previous.self_balls.find(ball.first);
        if (before != previous.self_balls.end()) {
            measure(ball.first, before->second, ball.second);
        }
    }
}

void BallSpeedManager::measure(std::uint32_t id, const game::map_object& from,
                               const game::map_object& to) {
    // Both ends wrapped toward the camera, so a step across the world's edge is measured short.
    const engine::Vec2 step =
        _geometry.fixPhysical({to.x, to.y}) - _geometry.fixPhysical({from.x, from.y});
    const engine::Vec2 polar = CoordinateConverter::cartesian2polar(step);
    float angle = polar.x;
    const auto known = _angleAverages.find(id);
    // The angle of a step jumps between pi and -pi, so it is moved next to the mean before
    // averaging: with a mean of 3.1, an angle of -3.1 goes in as about 3.18 instead of pulling the
    // mean toward 0.
    if (known != _angleAverages.end()) {
        angle = nearestTurn(angle, static_cast<float>(known->second.getAverage()));
    }
    SampleAverage& average = _angleAverages[id];
    average.addNew(angle);

    // A ball's first record starts with its shown direction at 0.
    BallSpeedItem& record = _speedItems[id];
    record.averageAngle = average.getAverage();
    record.stepLength = polar.y;
}

const BallSpeedItem& BallSpeedManager::getRenderSpeed(std::uint32_t id) {
    const auto record = _speedItems.find(id);
    if (record == _speedItems.end()) {
        return kStanding;
    }
    BallSpeedItem& speed = record->second;
    // Each call closes a tenth of the gap: from 0 toward 1 the readings are 0.1, 0.19, 0.271.
    speed.shownAngle += (speed.averageAngle - speed.shownAngle) * kEasing;
    return speed;
}

void BallSpeedManager::reset() { _angleAverages.clear(); }

float BallSpeedManager::nearestTurn(float angle, float mean) {
    const float gap = mean - angle;
    // Negated so that a NaN gap also returns the angle unchanged.
    if (!(std::fabs(gap) > kPi)) {
        return angle;
    }
    // Taking off the remainder leaves a whole number of turns, and round removes the float error:
    // angle -3.1 and mean 3.1 give a gap of 6.2, a remainder of about -0.083 and one turn.
    const double turns = std::round((gap - std::remainder(gap, kTurn)) / kTurn);
    return static_cast<float>(angle + turns * kTurn);
}

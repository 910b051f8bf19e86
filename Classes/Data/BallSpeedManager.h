// Direction and step length of each own ball between interpolated frames, averaged so that the
// trails the renderer draws do not jitter. Main thread only, without a lock.
#pragma once

#include <cstdint>

#include "Data/BallSpeedItem.h"
#include "Data/data_frame.h"
#include "Util/SampleAverage.h"
#include "Util/contiguous_hash.h"

class CoordinateConverter;

class BallSpeedManager {
public:
    // Measures across the wrap with the shared geometry.
    BallSpeedManager();
    explicit BallSpeedManager(const CoordinateConverter& geometry);

    // Measures the step of every own ball that both frames hold; a ball new in `current` is
    // measured from the next frame on.
    void calculatePlayerBallSpeed(const client::data_frame& previous,
                                  const client::data_frame& current);
    // The ball's record with its shown direction eased once more toward the average (every call
    // eases); a ball without a record gets the shared record of zeros. The reference lasts
    // until the next calculatePlayerBallSpeed.
    const BallSpeedItem& getRenderSpeed(std::uint32_t id);
    // Starts every ball's average anew; the records keep their shown direction.
    void reset();

    // `angle` shifted by whole turns to lie within pi of `mean`, in one step, so that a mean
    // too large for a turn to change it still gives an answer.
    static float nearestTurn(float angle, float mean);

private:
    using AngleAverages = contiguous_hash<chash_map_config_t<std::uint32_t, SampleAverage>>;
    using SpeedItems = contiguous_hash<chash_map_config_t<std::uint32_t, BallSpeedItem>>;

    void measure(std::uint32_t id, const game::map_object& from, const game::map_object& to);

    const CoordinateConverter& _geometry;
    AngleAverages _angleAverages;
    SpeedItems _speedItems;
};

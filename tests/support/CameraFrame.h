// A frame that only places a camera: how the geometry tests give CoordinateConverter a chosen
// state.
#pragma once

#include "Data/data_frame.h"
#include "engine/Types.h"

// The camera at `center`, `scale` pixels per world unit, showing `visible` pixels.
inline client::data_frame cameraFrame(engine::Vec2 center, float scale,
                                      const engine::Size& visible) {
    client::data_frame frame;
    frame.sight_center_x = center.x;
    frame.sight_center_y = center.y;
    frame.scale_x = scale;
    frame.scale_y = scale;
    frame.sight_w = visible.width / scale;
    frame.sight_h = visible.height / scale;
    return frame;
}

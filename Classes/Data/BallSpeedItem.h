// The speed record of one own ball: the direction its trail is drawn against and the length of
// its last step. The lobby previews build their own to drive their trails.
#pragma once

struct BallSpeedItem {
    // Radians; eases toward averageAngle each time the record is read for drawing.
    double shownAngle = 0;
    // World units between the last two interpolated frames.
    double stepLength = 0;
    // Mean of the recent step directions, unwrapped: it may leave (-pi, pi] after full turns.
    double averageAngle = 0;
};

// One step of the tutorial, as the tutorial's scene sees it.
#pragma once

class IGuide {
public:
    // The step is over; the scene moves on in its next frame.
    virtual bool finished() = 0;
    // 1, 2 or 3, in the order the steps are shown.
    virtual int getId() = 0;

protected:
    // Steps are engine nodes, released through the scene graph, never through this interface.
    ~IGuide() = default;
};

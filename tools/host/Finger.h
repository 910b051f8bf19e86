// One finger on the view: put down, moved and lifted through the view's touch entry points, as
// the platform delivers a person's touches. A tap or a drag lifts the finger only after the next
// frame, so that the control under it sees a press that lasts a frame, as a person's does.
#pragma once

#include "engine/Types.h"

class Finger {
public:
    explicit Finger(int id) : _id(id) {}

    bool isDown() const { return _down; }
    void down(const engine::Vec2& at);
    void moveTo(const engine::Vec2& to);
    // Nothing for a finger that is up.
    void lift();
    // Down at `from`, moved to `to`, lifted after the next frame.
    void drag(const engine::Vec2& from, const engine::Vec2& to);
    void tap(const engine::Vec2& at) { drag(at, at); }

    // Once a frame, after the frame's step: lifts the finger of a tap or drag made before it.
    void afterFrame();

private:
    const int _id;
    bool _down = false;
    bool _liftAfterFrame = false;
    engine::Vec2 _at;
};

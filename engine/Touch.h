// One finger on the screen: its id and its start, previous and current locations in world
// points (the design resolution's coordinates, y upward). The same object stands for the
// finger from the touch's beginning to its end.
#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }
    // In view coordinates: from the top-left corner of the visible area, y downward.
    Vec2 getLocationInView() const;
    Vec2 getPreviousLocationInView() const;
    Vec2 getStartLocationInView() const;

    // The finger moved: the current location becomes the previous one.
    void moveTo(const Vec2& location);
    // Sets all three locations at once, for tests that need a touch in a given state.
    void setLocations(const Vec2& start, const Vec2& previous, const Vec2& current);

private:
    Touch() = default;

    int _id = 0;
    Vec2 _startLocation;
    Vec2 _previousLocation;
    Vec2 _location;
};

}  // namespace engine

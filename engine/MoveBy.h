// Moves the target by a fixed offset from where it stands when the action starts.
#pragma once

#include "engine/ActionInterval.h"
#include "engine/Types.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    MoveBy() = default;

    Vec2 _delta;
    Vec2 _start;
};

}  // namespace engine

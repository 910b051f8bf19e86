// Turns the target by a number of degrees (clockwise) from its rotation at the start.
#pragma once

#include "engine/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);

    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    RotateBy() = default;

    float _delta = 0.0f;
    float _start = 0.0f;
};

}  // namespace engine

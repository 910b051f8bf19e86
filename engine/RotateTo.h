// Turns the target to an angle in degrees the short way round (at most 180 degrees).
#pragma once

#include "engine/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    RotateTo() = default;

    float _destination = 0.0f;
    float _start = 0.0f;
    float _delta = 0.0f;
};

}  // namespace engine

// An action spread over its duration: every step adds the frame's dt to the elapsed time,
// including the first step after it starts, and applies elapsed / duration (at most 1).
#pragma once

#include "engine/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return _elapsed; }

protected:
    ActionInterval() = default;
    void initWithDuration(float duration);

private:
    float _elapsed = 0.0f;
};

}  // namespace engine

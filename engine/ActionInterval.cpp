/*
 * Turns frame time into progress from 0 to 1: starting resets the clock, and each step advances it
 * and calls update().
 */
#include "engine/ActionInterval.h"

#include <algorithm>

namespace engine {

void ActionInterval::initWithDuration(float duration) { _duration = std::max(0.0f, duration); }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // At 0.5 s of 2 s the progress is 0.25, and at 2.1 s it is cut to 1. A zero duration skips the
    // division and goes straight to the end.
    update(_duration > 0.0f ? std::min(1.0f, _elapsed / _duration) : 1.0f);
}

bool ActionInterval::isDone() const { return _elapsed >= _duration; }

}  // namespace engine

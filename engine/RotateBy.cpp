/*
 * Sets the rotation from the start angle and the progress, not from the previous step, so rounding
 * errors do not add up: start 30, delta 90 and progress 0.5 give 75.
 */
#include "engine/RotateBy.h"

#include <new>

#include "engine/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* rotate = new (std::nothrow) RotateBy();
    if (rotate) {
        rotate->initWithDuration(duration);
        rotate->_delta = deltaDegrees;
    }
    return finishCreate(rotate, rotate != nullptr);
}

RotateBy* RotateBy::clone() const { return create(getDuration(), _delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at every start, so a repeated turn continues from the angle reached.
    _start = target ? target->getRotation() : 0.0f;
}

void RotateBy::update(float progress) {
    if (_target) {
        _target->setRotation(_start + _delta * progress);
    }
}

}  // namespace engine

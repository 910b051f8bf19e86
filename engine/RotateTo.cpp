/*
 * Works out the turn when it starts, then applies the share of it that the progress gives.
 */
#include "engine/RotateTo.h"

#include <cmath>
#include <new>

#include "engine/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* rotate = new (std::nothrow) RotateTo();
    if (rotate) {
        rotate->initWithDuration(duration);
        rotate->_destination = degrees;
    }
    return finishCreate(rotate, rotate != nullptr);
}

RotateTo* RotateTo::clone() const { return create(getDuration(), _destination); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getRotation() : 0.0f;
    // The remainder lies within -180 to 180: from 350 to 10 the difference of -340 becomes 20, so
    // the turn ends at 370, the same direction as 10.
    _delta = std::remainder(_destination - _start, 360.0f);
}

void RotateTo::update(float progress) {
    if (_target) {
        _target->setRotation(_start + _delta * progress);
    }
}

}  // namespace engine

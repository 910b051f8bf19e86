/*
 * Moves a node by a fixed offset, computing the position from the recorded start rather than
 * adding steps, so rounding errors do not pile up.
 */
#include "engine/MoveBy.h"

#include <new>

#include "engine/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* move = new (std::nothrow) MoveBy();
    if (move) {
        move->initWithDuration(duration);
        move->_delta = delta;
    }
    return finishCreate(move, move != nullptr);
}

MoveBy* MoveBy::clone() const { return create(getDuration(), _delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2::ZERO;
}

void MoveBy::update(float progress) {
    if (_target) {
        // Start (10, 0) and delta (4, 0) give (12, 0) at progress 0.5.
        _target->setPosition(_start + _delta * progress);
    }
}

}  // namespace engine

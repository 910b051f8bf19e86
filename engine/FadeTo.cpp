/*
 * Moves a node's opacity in a straight line from the value it has when the action starts to a
 * fixed end value.
 */
#include "engine/FadeTo.h"

#include <cmath>
#include <new>

#include "engine/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* fade = new (std::nothrow) FadeTo();
    if (fade) {
        fade->initWithDuration(duration, opacity);
    }
    return finishCreate(fade, fade != nullptr);
}

void FadeTo::initWithDuration(float duration, std::uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
}

FadeTo* FadeTo::clone() const { return create(getDuration(), _toOpacity); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so a clone need not carry it.
    _fromOpacity = target ? target->getOpacity() : 0;
}

void FadeTo::update(float progress) {
    if (!_target) {
        return;
    }
    // From 255 to 0 at progress 0.5 this is 127.5, which lround takes to 128.
    const float opacity = _fromOpacity + (_toOpacity - _fromOpacity) * progress;
    _target->setOpacity(static_cast<std::uint8_t>(std::lround(opacity)));
}

}  // namespace engine

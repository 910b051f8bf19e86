/*
 * Holds a reference to an inner action, passes each step to it and restarts it on the same target
 * once it is done.
 */
#include "engine/RepeatForever.h"

#include <new>

#include "engine/ActionInterval.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = action ? new (std::nothrow) RepeatForever(action) : nullptr;
    return finishCreate(repeat, repeat != nullptr);
}

RepeatForever::RepeatForever(ActionInterval* action) : _inner(action) { _inner->retain(); }

RepeatForever::~RepeatForever() { _inner->release(); }

// The inner action is cloned too, so the two repeats do not share its progress.
RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

// One restart per step at most, so a round of zero duration cannot spin.
void RepeatForever::step(float dt) {
    _inner->step(dt);
    if (!_inner->isDone()) {
        return;
    }
    // Taken before the restart, while the elapsed time still belongs to the finished round: 1.25 s
    // elapsed of a 1 s round gives the next one 0.25 s.
    const float overshoot = _inner->getElapsed() - _inner->getDuration();
    _inner->stop();
    _inner->startWithTarget(_target);
    if (overshoot > 0.0f && _inner->getDuration() > 0.0f) {
        _inner->step(overshoot);
    }
}

void RepeatForever::update(float progress) { _inner->update(progress); }

}  // namespace engine

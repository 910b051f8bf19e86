/*
 * Drives several child actions from one shared clock. Creation retains the children and takes the
 * longest duration as its own; startWithTarget starts them and clears the flags in _finished,
 * which run parallel to _actions, index for index. On each update the common progress is rescaled
 * to every unfinished child's own length, and stop closes just the children still running.
 */
#include "engine/Spawn.h"

#include <algorithm>
#include <new>

#include "engine/Log.h"

namespace engine {

Spawn* Spawn::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new (std::nothrow) Spawn();
    return finishCreate(spawn, spawn && spawn->initWithActions(actions));
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float duration = 0.0f;
    for (FiniteTimeAction* action : actions) {
        ENGINE_ASSERT(action != nullptr, "Spawn: null action");
        if (!action) {
            continue;
        }
        action->retain();
        _actions.push_back(action);
        duration = std::max(duration, action->getDuration());
    }
    _finished.assign(_actions.size(), false);
    initWithDuration(duration);
    return !_actions.empty();
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : _actions) {
        action->release();
    }
}

Spawn* Spawn::clone() const { return createWithActions(cloneEach(_actions)); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* action : _actions) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) {
            _actions[i]->stop();
            _finished[i] = true;
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float progress) {
    // With children of 1 and 4 seconds, progress 0.5 gives now = 2: the first is past its end, so
    // it gets 1.0 and is stopped, while the second gets 0.5.
    const float now = progress * getDuration();
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) {
            continue;
        }
        const float duration = _actions[i]->getDuration();
        // Testing progress as well makes the last step finish each child even if rounding leaves
        // now just short of its duration; the zero test guards the division.
        if (progress < 1.0f && duration > 0.0f && now < duration) {
            _actions[i]->update(now / duration);
            continue;
        }
        _actions[i]->update(1.0f);
        _actions[i]->stop();
        _finished[i] = true;
    }
}

}  // namespace engine

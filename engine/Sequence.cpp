/*
 * Maps its own progress to a time in seconds and hands each child action its share. _starts holds
 * the time at which each child begins, parallel to _actions, while _current and _currentStarted
 * say which child is due and whether it has been started. The index only moves forward during a
 * run; startWithTarget() sets it back.
 */
#include "engine/Sequence.h"

#include <new>

#include "engine/Log.h"

namespace engine {

Sequence* Sequence::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new (std::nothrow) Sequence();
    return finishCreate(sequence, sequence && sequence->initWithActions(actions));
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float duration = 0.0f;
    for (FiniteTimeAction* action : actions) {
        ENGINE_ASSERT(action != nullptr, "Sequence: null action");
        if (!action) {
            continue;
        }
        action->retain();
        _actions.push_back(action);
        // Durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3.
        _starts.push_back(duration);
        duration += action->getDuration();
    }
    initWithDuration(duration);
    return !_actions.empty();
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : _actions) {
        action->release();
    }
}

Sequence* Sequence::clone() const { return createWithActions(cloneEach(_actions)); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only a child that was started and not yet finished needs stopping; update() has stopped the
    // earlier ones.
    if (_currentStarted && _current < _actions.size()) {
        _actions[_current]->stop();
        _currentStarted = false;
    }
    ActionInterval::stop();
}

void Sequence::update(float progress) {
    const float now = progress * getDuration();
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current];
        const float start = _starts[_current];
        // At progress 1 the time comparisons are skipped, so float rounding cannot leave a last
        // child unfinished.
        if (progress < 1.0f && now < start) {
            return;
        }
        if (!_currentStarted) {
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        const float duration = action->getDuration();
        if (progress < 1.0f && duration > 0.0f && now < start + duration) {
            // With durations 1, 0 and 2, progress 0.5 is time 1.5: the first two are finished and
            // the third gets (1.5 - 1) / 2 = 0.25.
            action->update((now - start) / duration);
            return;
        }
        action->update(1.0f);
        action->stop();
        ++_current;
        _currentStarted = false;
    }
}

}  // namespace engine

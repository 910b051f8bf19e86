/*
 * Runs the clock of an interval action and hands each progress value, bent by ease(), to a
 * retained inner action. The inner action is started and stopped with the outer one but never
 * stepped here, so its own elapsed time plays no part. Starting, stopping and updating need a
 * successful initWithAction first.
 */
#include "engine/ActionEase.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        return false;
    }
    action->retain();
    _inner = action;
    initWithDuration(action->getDuration());
    return true;
}

ActionEase::~ActionEase() {
    if (_inner) {
        _inner->release();
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float progress) { _inner->update(ease(progress)); }

}  // namespace engine

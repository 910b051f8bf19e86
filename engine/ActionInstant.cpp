/*
 * Finishes on the first step after each start, whatever dt is.
 */
#include "engine/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set before update, which may drop the last reference to this action; no member is touched
    // after it.
    _done = true;
    update(1.0f);
}

}  // namespace engine

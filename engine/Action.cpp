#include "engine/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) { _target = target; }

// The target stays known, so a stopped sequence still finishes the step it was stopped in.
void Action::stop() {}

}  // namespace engine

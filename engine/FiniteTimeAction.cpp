/*
 * Clones a list of actions in order; entries must not be null, since each is dereferenced.
 */
#include "engine/FiniteTimeAction.h"

namespace engine {

std::vector<FiniteTimeAction*> FiniteTimeAction::cloneEach(
    const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (const FiniteTimeAction* action : actions) {
        copies.push_back(action->clone());
    }
    return copies;
}

}  // namespace engine

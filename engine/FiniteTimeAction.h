// An action with a known duration in seconds: the building block of sequences and spawns.
#pragma once

#include <vector>

#include "engine/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;

    float getDuration() const { return _duration; }

protected:
    FiniteTimeAction() = default;
    static std::vector<FiniteTimeAction*> cloneEach(const std::vector<FiniteTimeAction*>& actions);

    float _duration = 0.0f;
};

}  // namespace engine

// Removes the target from its parent, by default with cleanup (its actions and schedules
// stop). Actions after it in the same sequence still run within the same step.
#pragma once

#include "engine/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    void update(float progress) override;

private:
    RemoveSelf() = default;

    bool _cleanup = true;
};

}  // namespace engine

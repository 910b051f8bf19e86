// Does nothing for its duration: the pause inside a sequence.
#pragma once

#include "engine/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    void update(float) override {}

private:
    DelayTime() = default;
};

}  // namespace engine

// Calls a function once, when it is reached.
#pragma once

#include <functional>

#include "engine/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    void update(float progress) override;

private:
    CallFunc() = default;

    std::function<void()> _function;
};

}  // namespace engine

// Changes the target's opacity from its value at the start to a given value.
#pragma once

#include <cstdint>

#include "engine/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    // Opacities in between are rounded to the nearest step.
    void update(float progress) override;

protected:
    FadeTo() = default;
    void initWithDuration(float duration, std::uint8_t opacity);

private:
    std::uint8_t _fromOpacity = 0;
    std::uint8_t _toOpacity = 0;
};

}  // namespace engine

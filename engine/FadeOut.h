// Fades the target from its present opacity to fully transparent.
#pragma once

#include "engine/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;

private:
    FadeOut() = default;
};

}  // namespace engine

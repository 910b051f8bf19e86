// Fades the target from its present opacity to fully opaque.
#pragma once

#include "engine/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;

private:
    FadeIn() = default;
};

}  // namespace engine

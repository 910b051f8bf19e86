/*
 * A fade whose end opacity is fixed at 255, so a clone needs only the duration.
 */
#include "engine/FadeIn.h"

#include <new>

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* fade = new (std::nothrow) FadeIn();
    if (fade) {
        fade->initWithDuration(duration, 255);
    }
    return finishCreate(fade, fade != nullptr);
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }

}  // namespace engine

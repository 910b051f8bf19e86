/*
 * A fade whose end opacity is fixed at 0, so a clone needs only the duration.
 */
#include "engine/FadeOut.h"

#include <new>

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* fade = new (std::nothrow) FadeOut();
    if (fade) {
        fade->initWithDuration(duration, 0);
    }
    return finishCreate(fade, fade != nullptr);
}

FadeOut* FadeOut::clone() const { return create(getDuration()); }

}  // namespace engine

/*
 * Builds a delay that carries only a duration; a clone starts fresh with the same full duration.
 */
#include "engine/DelayTime.h"

#include <new>

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* delay = new (std::nothrow) DelayTime();
    if (delay) {
        delay->initWithDuration(duration);
    }
    return finishCreate(delay, delay != nullptr);
}

DelayTime* DelayTime::clone() const { return create(getDuration()); }

}  // namespace engine

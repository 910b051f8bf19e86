/*
 * Allocates an all-at-once touch listener without throwing and passes it to finishCreate with a
 * success flag.
 */
#include "engine/EventListenerTouchAllAtOnce.h"

#include <new>

namespace engine {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new (std::nothrow) EventListenerTouchAllAtOnce();
    return finishCreate(listener, listener != nullptr);
}

}  // namespace engine

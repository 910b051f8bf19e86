/*
 * Allocates a keyboard listener without throwing and passes it to finishCreate with a success
 * flag.
 */
#include "engine/EventListenerKeyboard.h"

#include <new>

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    return finishCreate(listener, listener != nullptr);
}

}  // namespace engine

// The one-by-one touch listener that a screen keeps while it is on stage: made and registered
// with scene-graph priority for the screen when it enters, removed when it leaves.
#pragma once

#include "Util/CCSafeObject.h"
#include "engine/EventListenerTouchOneByOne.h"

namespace engine {
class Node;
}

// A listener for `owner` with the given handlers (an empty one is not called), registered.
CCSafeObject<engine::EventListenerTouchOneByOne> listenToTouches(
    engine::Node* owner, bool swallow, engine::EventListenerTouchOneByOne::BeganHandler began,
    engine::EventListenerTouchOneByOne::Handler moved,
    engine::EventListenerTouchOneByOne::Handler ended);

// Removes the listener from the dispatcher and lets go of it; nothing for an empty holder.
void stopListening(CCSafeObject<engine::EventListenerTouchOneByOne>& listener);

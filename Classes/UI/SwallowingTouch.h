// The touch listener of a screen, dialog or cell while it is on stage: one touch at a time, at
// the node's scene-graph priority, and the touches it claims hidden from everything below.
#pragma once

#include "Util/CCSafeObject.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Node.h"

using TouchListener = CCSafeObject<engine::EventListenerTouchOneByOne>;

// Registers a new listener for `node` with the two handlers, held in `listener`.
void listenToTouches(TouchListener& listener, engine::Node* node,
                     engine::EventListenerTouchOneByOne::BeganHandler began,
                     engine::EventListenerTouchOneByOne::Handler ended);
// Removes the listener held, if any.
void stopListening(TouchListener& listener);

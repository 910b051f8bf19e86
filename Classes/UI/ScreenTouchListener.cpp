/*
 * Keeps at most one touch listener registered with the engine's dispatcher for a screen: start()
 * takes off the old one before it registers a new one, and stop() takes it off and forgets it, so
 * a screen may call them in either order.
 */
#include "UI/ScreenTouchListener.h"

#include <utility>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace {

engine::EventDispatcher& dispatcher() {
    return *engine::Director::getInstance()->getEventDispatcher();
}

// The engine's handler for `handler`, or an empty one, which the dispatcher does not call.
engine::EventListenerTouchOneByOne::Handler engineHandler(ScreenTouchListener::Handler handler) {
    if (!handler) {
        return nullptr;
    }
    return [handler = std::move(handler)](engine::Touch* touch, engine::Event*) { handler(touch); };
}

}  // namespace

void ScreenTouchListener::start(engine::Node* owner, bool swallow, Began began, Handler ended,
                                Handler moved) {
    // _listener can hold only one listener; without this, a second start() would leave the first
    // registered with no way for stop() to reach it.
    stop();
    _listener = engine::EventListenerTouchOneByOne::create();
    if (!_listener) {
        return;
    }
    _listener->setSwallowTouches(swallow);
    _listener->onTouchBegan = [began = std::move(began)](engine::Touch* touch, engine::Event*) {
        return began(touch);
    };
    _listener->onTouchMoved = engineHandler(std::move(moved));
    _listener->onTouchEnded = engineHandler(std::move(ended));
    dispatcher().addEventListenerWithSceneGraphPriority(_listener.get(), owner);
}

void ScreenTouchListener::stop() {
    if (_listener) {
        dispatcher().removeEventListener(_listener.get());
        _listener = nullptr;
    }
}

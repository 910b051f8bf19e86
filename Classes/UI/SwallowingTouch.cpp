/*
 * Keeps at most one registered touch listener per holder, replacing or removing it through the
 * director's event dispatcher.
 */
#include "UI/SwallowingTouch.h"

#include <utility>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

void listenToTouches(TouchListener& listener, engine::Node* node,
                     engine::EventListenerTouchOneByOne::BeganHandler began,
                     engine::EventListenerTouchOneByOne::Handler ended) {
    // Overwriting the holder alone would leave the earlier listener registered and still calling
    // its handlers.
    stopListening(listener);
    listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = std::move(began);
    listener->onTouchEnded = std::move(ended);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener.get(), node);
}

void stopListening(TouchListener& listener) {
    if (listener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
        // An emptied holder makes a second stop do nothing.
        listener = nullptr;
    }
}

/*
 * Creates a touch listener tied to a node's place in the scene graph and later takes it off the
 * dispatcher. The caller keeps the returned holder and passes the same one to stopListening.
 */
#include "UI/TouchListening.h"

#include <utility>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace {

engine::EventDispatcher& dispatcher() {
    return *engine::Director::getInstance()->getEventDispatcher();
}

}  // namespace

CCSafeObject<engine::EventListenerTouchOneByOne> listenToTouches(
    engine::Node* owner, bool swallow, engine::EventListenerTouchOneByOne::BeganHandler began,
    engine::EventListenerTouchOneByOne::Handler moved,
    engine::EventListenerTouchOneByOne::Handler ended) {
    CCSafeObject<engine::EventListenerTouchOneByOne> listener;
    listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) {
        // The caller gets an empty holder here, which stopListening accepts.
        return listener;
    }
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    dispatcher().addEventListenerWithSceneGraphPriority(listener.get(), owner);
    return listener;
}

void stopListening(CCSafeObject<engine::EventListenerTouchOneByOne>& listener) {
    if (listener) {
        dispatcher().removeEventListener(listener.get());
        // Emptying the holder makes a second call do nothing.
        listener = nullptr;
    }
}

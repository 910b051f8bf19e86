#include "UI/ScreenTouchListener.h"

#include <utility>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

void ScreenTouchListener::start(engine::Node* owner, bool swallow, Began began, Ended ended) {
    stop();
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(swallow);
    _listener->onTouchBegan = [began = std::move(began)](engine::Touch* touch, engine::Event*) {
        return began(touch);
    };
    if (ended) {
        _listener->onTouchEnded = [ended = std::move(ended)](engine::Touch* touch, engine::Event*) {
            ended(touch);
        };
    }
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _listener.get(), owner);
}

void ScreenTouchListener::stop() {
    if (!_listener) {
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
    _listener = nullptr;
}

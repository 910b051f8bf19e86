#include "UI/ScreenTouchListener.h"

#include <utility>

#include "UI/TouchListening.h"

void ScreenTouchListener::start(engine::Node* owner, bool swallow, Began began, Ended ended) {
    stop();
    engine::EventListenerTouchOneByOne::Handler onEnded;
    if (ended) {
        onEnded = [ended = std::move(ended)](engine::Touch* touch, engine::Event*) {
            ended(touch);
        };
    }
    _listener = listenToTouches(
        owner, swallow,
        [began = std::move(began)](engine::Touch* touch, engine::Event*) { return began(touch); },
        nullptr, std::move(onEnded));
}

void ScreenTouchListener::stop() { stopListening(_listener); }

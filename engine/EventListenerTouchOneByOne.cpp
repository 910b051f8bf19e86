/*
 * Builds one-by-one touch listeners and keeps the list of touches each one has claimed, compared
 * by address.
 */
#include "engine/EventListenerTouchOneByOne.h"

#include <algorithm>
#include <new>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    return finishCreate(listener, listener != nullptr);
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) !=
           _claimedTouches.end();
}

// The check keeps each touch in the list at most once, however often it is claimed.
void EventListenerTouchOneByOne::claim(Touch* touch) {
    if (!hasClaimed(touch)) {
        _claimedTouches.push_back(touch);
    }
}

// Forgetting a touch that was not claimed changes nothing.
void EventListenerTouchOneByOne::forget(const Touch* touch) {
    _claimedTouches.erase(std::remove(_claimedTouches.begin(), _claimedTouches.end(), touch),
                          _claimedTouches.end());
}

}  // namespace engine

// The one-by-one touch listener a screen holds while it is on the stage, heard in the screen's
// place in the scene graph. Screens start it when they enter the stage and stop it when they
// leave; a screen that enters again gets a new one.
#pragma once

#include <functional>

#include "Util/CCSafeObject.h"
#include "engine/EventListenerTouchOneByOne.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class ScreenTouchListener {
public:
    using Began = std::function<bool(engine::Touch* touch)>;
    // What a claimed touch does when it moves or ends.
    using Handler = std::function<void(engine::Touch* touch)>;

    // The `began` of a screen that takes every touch, such as a modal dialog.
    static bool claimAll(engine::Touch*) { return true; }

    ScreenTouchListener() = default;
    ScreenTouchListener(const ScreenTouchListener&) = delete;
    ScreenTouchListener& operator=(const ScreenTouchListener&) = delete;

    // Registers a new listener for `owner`, replacing one still registered. `began` claims a
    // touch by answering true; only claimed touches reach `ended` and `moved` (either may be
    // empty), and a swallowing listener hides them from every listener after it.
    void start(engine::Node* owner, bool swallow, Began began, Handler ended = nullptr,
               Handler moved = nullptr);
    // Nothing when no listener is registered.
    void stop();

private:
    CCSafeObject<engine::EventListenerTouchOneByOne> _listener;
};

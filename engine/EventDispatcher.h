// Delivers touch and key events to listeners in priority order: fixed priorities below zero
// first (lowest first), then the listeners tied to nodes, topmost node first (reverse draw
// order across the running scene), then fixed priorities above zero. Listeners of nodes off
// stage are paused. Listeners added during a dispatch join after it; listeners removed during
// a dispatch hear nothing more. A listener and its node are retained while a handler runs.
#pragma once

#include <vector>

namespace engine {

class Event;
class EventListener;
class EventTouch;
class EventKeyboard;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0, the place of the node listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeAllEventListeners();

    // A disabled dispatcher drops every event.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);

private:
    void addListener(EventListener* listener);
    void unregister(EventListener* listener);
    std::vector<EventListener*> sortedListeners() const;
    static bool isAvailable(const EventListener* listener);
    void dispatchTouchEvent(EventTouch* event);
    void dispatchOneByOne(EventTouch* event, const std::vector<EventListener*>& listeners,
                          std::vector<Touch*>& unswallowed);
    void dispatchAllAtOnce(EventTouch* event, const std::vector<EventListener*>& listeners,
                           const std::vector<Touch*>& touches);
    void forgetFinishedTouches(const std::vector<Touch*>& touches);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void commitPending();

    std::vector<EventListener*> _listeners;  // in registration order
    std::vector<EventListener*> _pendingAdds;
    int _dispatchDepth = 0;
    bool _enabled = true;
};

}  // namespace engine

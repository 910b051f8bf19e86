/*
 * Registers listeners and passes each event through a sorted snapshot of them. Touches go first to
 * one-by-one listeners, which can claim and swallow them; what remains goes as a group to the
 * all-at-once listeners. Handlers may add or remove listeners freely: _dispatchDepth makes
 * additions wait in _pendingAdds and removals only clear _registered, until commitPending() runs
 * at the end of the outermost dispatch. The dispatcher holds one reference to each listener in
 * either list, but none to the listener's node outside a handler call.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/EventKeyboard.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/EventTouch.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {
namespace {

using DrawOrder = std::unordered_map<const Node*, int>;

// Numbers the nodes of a tree in the order they are drawn: children below zero, the node,
// then the other children.
void numberInDrawOrder(const Node* node, DrawOrder& order, int& next) {
    // The split at zero relies on the children being ordered by local z. A node with children at
    // -1 and 2 gives them 0 and 2 and takes 1 itself.
    const auto& children = node->getChildren();
    auto child = children.begin();
    for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) {
        numberInDrawOrder(*child, order, next);
    }
    order[node] = next++;
    for (; child != children.end(); ++child) {
        numberInDrawOrder(*child, order, next);
    }
}

// Keeps a listener's node alive and names it as the event's target while a handler runs.
class HandlerScope {
public:
    HandlerScope(EventListener* listener, Event* event)
        : _listener(listener), _node(listener->getAssociatedNode()) {
        // The node pointer is kept in the scope because a handler may register the listener again
        // with another node; the destructor must release the one retained here.
        _listener->retain();
        if (_node) {
            _node->retain();
        }
        event->setCurrentTarget(_node);
    }
    ~HandlerScope() {
        if (_node) {
            _node->release();
        }
        _listener->release();
    }
    // A copy would release the listener and node a second time.
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    EventListener* _listener;
    Node* _node;
};

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    // Releases listeners that were only marked as removed and are still listed.
    commitPending();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENGINE_ASSERT(listener && node, "EventDispatcher: listener and node must not be null");
    // A listener can be registered once at a time; a second call is ignored and keeps the first
    // node or priority.
    if (!listener || !node || listener->_registered) {
        return;
    }
    listener->_node = node;
    // Zero is what marks a listener as tied to a node, both in sorting and in isAvailable().
    listener->_fixedPriority = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    ENGINE_ASSERT(listener && priority != 0,
                  "EventDispatcher: a fixed priority listener needs a priority other than 0");
    if (!listener || priority == 0 || listener->_registered) {
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    addListener(listener);
}

void EventDispatcher::addListener(EventListener* listener) {
    // Removed earlier in this dispatch and still listed: it only needs to be marked again.
    if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) {
        // The reference taken at its first registration is still held, so retaining or listing it
        // again would leave one too many.
        listener->_registered = true;
        return;
    }
    listener->retain();
    listener->_registered = true;
    (_dispatchDepth > 0 ? _pendingAdds : _listeners).push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener && listener->_registered) {
        unregister(listener);
    }
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    if (!node) {
        return;
    }
    for (auto* list : {&_listeners, &_pendingAdds}) {
        // Iterates over a copy, because unregister() may erase from the list being walked.
        const std::vector<EventListener*> listeners = *list;
        for (EventListener* listener : listeners) {
            if (listener->_registered && listener->_node == node) {
                unregister(listener);
            }
        }
    }
    if (recursive) {
        for (const Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* list : {&_listeners, &_pendingAdds}) {
        const std::vector<EventListener*> listeners = *list;
        for (EventListener* listener : listeners) {
            if (listener->_registered) {
                unregister(listener);
            }
        }
    }
}

// During a dispatch the listener stays listed (marked) until the dispatch is over.
void EventDispatcher::unregister(EventListener* listener) {
    listener->_registered = false;
    // A pending listener is in no snapshot, so it can be dropped and released at once, even during
    // a dispatch.
    const auto pending = std::find(_pendingAdds.begin(), _pendingAdds.end(), listener);
    if (pending != _pendingAdds.end()) {
        _pendingAdds.erase(pending);
        listener->release();
        return;
    }
    if (_dispatchDepth > 0) {
        // The reference is kept as well: snapshots of running dispatches may still point to this
        // listener. commitPending() releases it later.
        return;
    }
    const auto found = std::find(_listeners.begin(), _listeners.end(), listener);
    if (found != _listeners.end()) {
        _listeners.erase(found);
        listener->release();
    }
}

// Asked again right before each handler, since an earlier handler may have removed or disabled the
// listener or taken its node off stage after the snapshot was made.
bool EventDispatcher::isAvailable(const EventListener* listener) {
    if (!listener->_registered || !listener->_enabled) {
        return false;
    }
    return listener->_fixedPriority != 0 || (listener->_node && listener->_node->isRunning());
}

std::vector<EventListener*> EventDispatcher::sortedListeners() const {
    DrawOrder order;
    int next = 0;
    if (const Scene* scene = Director::getInstance()->getRunningScene()) {
        numberInDrawOrder(scene, order, next);
    }
    const auto rank = [&order](const EventListener* listener) {
        const auto found = order.find(listener->_node);
        // A node outside the running scene ranks below every drawn one, so its listener comes last
        // among the node listeners.
        return found == order.end() ? -1 : found->second;
    };
    std::vector<EventListener*> sorted;
    for (EventListener* listener : _listeners) {
        if (listener->_registered) {
            sorted.push_back(listener);
        }
    }
    // Fixed priorities ascend while draw ranks descend. Priorities -5, -1 and 2 with nodes ranked
    // 3 and 7 give -5, -1, node 7, node 3, 2. The stable sort leaves equal listeners in
    // registration order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&rank](const EventListener* left, const EventListener* right) {
                         const auto group = [](const EventListener* listener) {
                             const int priority = listener->_fixedPriority;
                             return priority < 0 ? 0 : (priority == 0 ? 1 : 2);
                         };
                         if (group(left) != group(right)) {
                             return group(left) < group(right);
                         }
                         if (left->_fixedPriority != 0) {
                             return left->_fixedPriority < right->_fixedPriority;
                         }
                         return rank(left) > rank(right);
                     });
    return sorted;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event) {
        return;
    }
    // Handlers may dispatch further events, so this is a depth and not a flag; lists are only
    // rebuilt once the outermost dispatch returns.
    ++_dispatchDepth;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else {
        dispatchKeyboardEvent(static_cast<EventKeyboard*>(event));
    }
    if (--_dispatchDepth == 0) {
        commitPending();
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const std::vector<EventListener*> listeners = sortedListeners();
    // A separate copy, so that swallowing a touch can shrink it while the event's own list is
    // being walked.
    std::vector<Touch*> unswallowed = event->getTouches();
    dispatchOneByOne(event, listeners, unswallowed);
    const EventTouch::EventCode code = event->getEventCode();
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // Runs even when a handler stopped the event, because listeners it never reached may still
        // hold claims on these touches.
        forgetFinishedTouches(event->getTouches());
    }
    if (!event->isStopped() && !unswallowed.empty()) {
        dispatchAllAtOnce(event, listeners, unswallowed);
    }
}

void EventDispatcher::dispatchOneByOne(EventTouch* event,
                                       const std::vector<EventListener*>& listeners,
                                       std::vector<Touch*>& unswallowed) {
    using Code = EventTouch::EventCode;
    // Each touch walks the listeners on its own. BEGAN asks who wants it, and later phases reach
    // only those that claimed it. If the first of two touches is swallowed, later listeners and
    // the all-at-once pass see only the second.
    for (Touch* touch : event->getTouches()) {
        for (EventListener* candidate : listeners) {
            if (candidate->getType() != EventListener::Type::TOUCH_ONE_BY_ONE ||
                !isAvailable(candidate)) {
                continue;
            }
            auto* listener = static_cast<EventListenerTouchOneByOne*>(candidate);
            HandlerScope scope(listener, event);
            bool claimed = false;
            if (event->getEventCode() == Code::BEGAN) {
                // Copied so that the callable stays alive if the handler replaces the listener's
                // own callback.
                const auto handler = listener->onTouchBegan;
                claimed = handler && handler(touch, event);
                // The handler may have removed its own listener; then no claim is recorded, though
                // the touch can still be swallowed below.
                if (claimed && listener->_registered) {
                    listener->claim(touch);
                }
            } else if (listener->hasClaimed(touch)) {
                // Set even when there is no handler for this phase, so a swallowing listener keeps
                // hiding its touch from the others.
                claimed = true;
                auto handler = listener->onTouchMoved;
                if (event->getEventCode() != Code::MOVED) {
                    // The claim is dropped before the final handler runs, so it is gone whatever
                    // that handler does.
                    listener->forget(touch);
                    handler = event->getEventCode() == Code::ENDED ? listener->onTouchEnded
                                                                   : listener->onTouchCancelled;
                }
                if (handler) {
                    handler(touch, event);
                }
            }
            if (event->isStopped()) {
                // Stopping ends the event for the remaining touches too, not just for this one.
                return;
            }
            if (claimed && listener->isSwallowTouches()) {
                unswallowed.erase(std::remove(unswallowed.begin(), unswallowed.end(), touch),
                                  unswallowed.end());
                // Leaves only the listener loop; the next touch starts again from the first
                // listener.
                break;
            }
        }
    }
}

void EventDispatcher::dispatchAllAtOnce(EventTouch* event,
                                        const std::vector<EventListener*>& listeners,
                                        const std::vector<Touch*>& touches) {
    using Code = EventTouch::EventCode;
    for (EventListener* candidate : listeners) {
        if (candidate->getType() != EventListener::Type::TOUCH_ALL_AT_ONCE ||
            !isAvailable(candidate)) {
            continue;
        }
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(candidate);
        HandlerScope scope(listener, event);
        EventListenerTouchAllAtOnce::Handler handler;
        switch (event->getEventCode()) {
            case Code::BEGAN:
                handler = listener->onTouchesBegan;
                break;
            case Code::MOVED:
                handler = listener->onTouchesMoved;
                break;
            case Code::ENDED:
                handler = listener->onTouchesEnded;
                break;
            case Code::CANCELLED:
                handler = listener->onTouchesCancelled;
                break;
        }
        if (handler) {
            // One call carries the whole group of unswallowed touches, and each listener here gets
            // the same group, as nothing is claimed or swallowed at this stage.
            handler(touches, event);
        }
        if (event->isStopped()) {
            return;
        }
    }
}

// Listeners that were paused or disabled while a touch they claimed ended must not take a
// later touch at the same address for it.
void EventDispatcher::forgetFinishedTouches(const std::vector<Touch*>& touches) {
    // Walks _listeners and not the snapshot, so listeners marked as removed are covered as well,
    // since they may be registered again before the lists are rebuilt.
    for (EventListener* candidate : _listeners) {
        if (candidate->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) {
            continue;
        }
        for (const Touch* touch : touches) {
            static_cast<EventListenerTouchOneByOne*>(candidate)->forget(touch);
        }
    }
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    // Keys have no claims or swallowing: each available keyboard listener hears the key in order
    // until one stops the event.
    for (EventListener* candidate : sortedListeners()) {
        if (candidate->getType() != EventListener::Type::KEYBOARD || !isAvailable(candidate)) {
            continue;
        }
        auto* listener = static_cast<EventListenerKeyboard*>(candidate);
        HandlerScope scope(listener, event);
        const auto handler = event->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) {
            handler(event->getKeyCode(), event);
        }
        if (event->isStopped()) {
            return;
        }
    }
}

void EventDispatcher::commitPending() {
    std::vector<EventListener*> released;
    std::vector<EventListener*> kept;
    // Listeners still registered keep their order and pending ones follow, which preserves
    // registration order. The pending ones bring the reference taken in addListener(), so no
    // retain is needed.
    for (EventListener* listener : _listeners) {
        (listener->_registered ? kept : released).push_back(listener);
    }
    for (EventListener* listener : _pendingAdds) {
        kept.push_back(listener);
    }
    _pendingAdds.clear();
    _listeners.swap(kept);
    // Released only after both lists are in their final state, because the last release can
    // destroy a listener and whatever its handlers captured, and that may call back into the
    // dispatcher.
    for (EventListener* listener : released) {
        listener->release();
    }
}

}  // namespace engine

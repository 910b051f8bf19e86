/*
 * Turns the touches of one listener into flag changes and control events. The listener is made in
 * init, joins the dispatcher in onEnter and leaves it in onExit, so it is registered only while
 * the control is on stage. A claimed touch runs from touchBegan through touchMoved to touchEnded
 * or touchCancelled, with _touchInside telling a border crossing from a move on one side. Flag
 * changes go through setFlag, which calls stateChanged, so the look is updated before the handlers
 * run in sendEvents.
 */
#include "engine/Control.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"

namespace engine {
namespace {

// The order in which sendEvents fires a combined set; an event missing here would never reach a
// handler.
constexpr Control::EventType kEveryEvent[] = {
    Control::EventType::TOUCH_DOWN,       Control::EventType::DRAG_INSIDE,
    Control::EventType::DRAG_OUTSIDE,     Control::EventType::DRAG_ENTER,
    Control::EventType::DRAG_EXIT,        Control::EventType::TOUCH_UP_INSIDE,
    Control::EventType::TOUCH_UP_OUTSIDE, Control::EventType::TOUCH_CANCEL,
    Control::EventType::VALUE_CHANGED,
};

EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

}  // namespace

Control::~Control() {
    assignRetained(_touchListener, static_cast<EventListenerTouchOneByOne*>(nullptr));
}

bool Control::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) {
        return false;
    }
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    // The control holds its own reference, so the same listener can be added again on a later
    // onEnter after onExit removed it.
    assignRetained(_touchListener, listener);
    return true;
}

void Control::onEnter() {
    Node::onEnter();
    dispatcher().addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Control::onExit() {
    dispatcher().removeEventListener(_touchListener);
    setHighlighted(false);
    Node::onExit();
}

void Control::addHandler(EventType events, Handler handler) {
    if (handler) {
        _bindings.push_back({events, std::move(handler)});
    }
}

void Control::removeAllHandlers() { _bindings.clear(); }

void Control::sendEvents(EventType events) {
    // A handler may remove this control or change its handlers.
    retain();
    // Iterates over a copy: a handler added during the run waits for the next sendEvents, and one
    // removed during it still runs.
    const std::vector<Binding> bindings = _bindings;
    for (EventType event : kEveryEvent) {
        if (!hasEvent(events, event)) {
            continue;
        }
        for (const Binding& binding : bindings) {
            if (hasEvent(binding.events, event)) {
                binding.handler(this, event);
            }
        }
    }
    release();
}

void Control::setFlag(bool& flag, bool value) {
    // stateChanged runs only on a real change, so repeated moves inside the box do not refresh the
    // look each time.
    if (flag != value) {
        flag = value;
        stateChanged();
    }
}

void Control::setEnabled(bool enabled) { setFlag(_enabled, enabled); }
void Control::setSelected(bool selected) { setFlag(_selected, selected); }
void Control::setHighlighted(bool highlighted) { setFlag(_highlighted, highlighted); }

Control::State Control::getState() const {
    if (!_enabled) {
        return State::DISABLED;
    }
    if (_highlighted) {
        return State::HIGHLIGHTED;
    }
    return _selected ? State::SELECTED : State::NORMAL;
}

bool Control::isTouchInside(const Touch* touch) const {
    // The qualified call reads Node's own size even if a subclass supplies another.
    return touch &&
           Rect(Vec2::ZERO, Node::getContentSize()).containsPoint(convertTouchToNodeSpace(touch));
}

bool Control::touchBegan(Touch* touch) {
    if (!_enabled || !isShownWithAncestors() || !isTouchInside(touch)) {
        return false;
    }
    _touchInside = true;
    setHighlighted(true);
    sendEvents(EventType::TOUCH_DOWN);
    return true;
}

// A control disabled while its touch is down ignores the rest of that touch.
void Control::touchMoved(Touch* touch) {
    if (!_enabled) {
        setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    EventType event = inside ? EventType::DRAG_INSIDE : EventType::DRAG_OUTSIDE;
    // _touchInside still holds the side of the previous touch position. Going from inside to
    // outside gives DRAG_EXIT, and the next move outside gives DRAG_OUTSIDE.
    if (inside != _touchInside) {
        event = inside ? EventType::DRAG_ENTER : EventType::DRAG_EXIT;
    }
    _touchInside = inside;
    setHighlighted(inside);
    sendEvents(event);
}

void Control::touchEnded(Touch* touch) {
    const bool inside = isTouchInside(touch);
    _touchInside = false;
    setHighlighted(false);
    if (!_enabled) {
        return;
    }
    if (!inside) {
        sendEvents(EventType::TOUCH_UP_OUTSIDE);
        return;
    }
    // releasedInside may drop the last outside reference, so this one keeps the control alive
    // until sendEvents has run.
    retain();
    releasedInside();
    sendEvents(EventType::TOUCH_UP_INSIDE);
    release();
}

void Control::touchCancelled() {
    _touchInside = false;
    setHighlighted(false);
    sendEvents(EventType::TOUCH_CANCEL);
}

}  // namespace engine

// Base of the touchable controls (push button, edit box): enabled, selected and highlighted
// flags, handlers per control event, and its own swallowing touch listener while it is on
// stage. A touch is claimed only when the control is enabled, visible together with every
// ancestor, and the touch lies inside its box; the control stays highlighted while the claimed
// touch is inside it, and the touch's end fires touch-up-inside or touch-up-outside.
#pragma once

#include <functional>
#include <vector>

#include "engine/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class Control : public Node {
public:
    enum class State { NORMAL, HIGHLIGHTED, DISABLED, SELECTED };

    // Bit flags: a handler may listen to several events at once.
    enum class EventType : unsigned {
        TOUCH_DOWN = 1u << 0,
        DRAG_INSIDE = 1u << 1,
        DRAG_OUTSIDE = 1u << 2,
        DRAG_ENTER = 1u << 3,
        DRAG_EXIT = 1u << 4,
        TOUCH_UP_INSIDE = 1u << 5,
        TOUCH_UP_OUTSIDE = 1u << 6,
        TOUCH_CANCEL = 1u << 7,
        VALUE_CHANGED = 1u << 8,
    };

    // Called with the control and the one event that fired.
    using Handler = std::function<void(Ref* sender, EventType event)>;

    ~Control() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Handlers run in the order they were added.
    void addHandler(EventType events, Handler handler);
    void removeAllHandlers();
    // Runs the handlers of each event in `events`; what a touch does, and what tests can do.
    void sendEvents(EventType events);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    // Disabled over highlighted over selected over normal.
    State getState() const;

    // Whether `touch` lies inside the control's box (its content rectangle), borders included.
    bool isTouchInside(const Touch* touch) const;

protected:
    Control() = default;
    // The state changed: a subclass shows the look of the new state.
    virtual void stateChanged() {}
    // The claimed touch ended inside: a subclass may act before the handlers run.
    virtual void releasedInside() {}

private:
    struct Binding {
        EventType events;
        Handler handler;
    };

    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    void setFlag(bool& flag, bool value);

    std::vector<Binding> _bindings;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
    bool _touchInside = false;
};

constexpr Control::EventType operator|(Control::EventType left, Control::EventType right) {
    return static_cast<Control::EventType>(static_cast<unsigned>(left) |
                                           static_cast<unsigned>(right));
}

// Whether the set `events` holds `event`.
constexpr bool hasEvent(Control::EventType events, Control::EventType event) {
    return (static_cast<unsigned>(events) & static_cast<unsigned>(event)) != 0;
}

}  // namespace engine

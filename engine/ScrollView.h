// A window (the view size, the node's own box) onto a larger content (the container), which
// the scroll view moves by its content offset: the container's position. The offset always
// lies between the minimum (the view size minus the content size, or 0 when the content is the
// smaller) and the maximum (0) on each axis the view scrolls along; code that sets it, with or
// without animation, is clamped.
//
// Dragging: a touch that starts inside the view (shown with every ancestor, touch enabled) is
// claimed without swallowing, so the nodes below still hear it. Once the finger has moved more
// than kDragThreshold points from its start the content follows it along the view's
// direction; beyond an edge a bounceable view gives half the finger's movement and glides back
// inside over kRelocateSeconds when the finger lifts, a view that does not bounce stops at the
// edge. There is no inertia.
//
// The content size of a scroll view is its container's size; children added to a scroll view
// go into the container.
#pragma once

#include "engine/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class ScrollViewDelegate;
class Touch;

class ScrollView : public Node {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    static constexpr float kDragThreshold = 7.0f;
    static constexpr float kRelocateSeconds = 0.2f;
    // The duration of an animated offset change.
    static constexpr float kAnimationSeconds = 0.2f;

    // Without a container the view makes a plain node of its own.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    bool initWithViewSize(const Size& viewSize, Node* container);
    void onEnter() override;
    void onExit() override;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return Node::getContentSize(); }
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    Node* getContainer() const { return _container; }

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    // A view without touch handling can still be moved by code.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    bool isDragging() const { return _dragging; }

    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // Not retained.
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    ScrollView() = default;
    // The content moved; the base tells the delegate.
    virtual void offsetChanged();
    virtual bool touchBegan(Touch* touch);
    virtual void touchMoved(Touch* touch);
    virtual void touchEnded(Touch* touch);
    virtual void touchCancelled(Touch* touch);
    bool isTracking(const Touch* touch) const { return touch && touch == _touch; }

private:
    friend class ScrollAnimation;

    // Moves the container to `offset` as it is, then reports the change.
    void moveContainer(const Vec2& offset);
    Vec2 clamped(const Vec2& offset) const;
    // The finger's offset along the scrolling axes, with the half-speed overshoot of a bounce.
    Vec2 draggedOffset(const Vec2& pointInView) const;
    void stopAnimation();
    void finishDrag();

    Node* _container = nullptr;
    Direction _direction = Direction::BOTH;
    bool _bounceable = true;
    bool _touchEnabled = true;
    ScrollViewDelegate* _delegate = nullptr;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    Touch* _touch = nullptr;
    bool _dragging = false;
    Vec2 _touchStart;
    Vec2 _offsetAtTouchStart;
};

}  // namespace engine

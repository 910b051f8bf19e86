/*
 * Moves a container node inside a fixed view box, by code, by animation or by a finger. Each of
 * these ends in moveContainer(), which sets the position and reports real changes through
 * offsetChanged(). Callers clamp beforehand; only a bouncing drag, and the glide that brings it
 * back, pass offsets outside the limits. Touches come from a listener registered between onEnter()
 * and onExit(), and _touch names the one finger being followed. Because the size and child methods
 * are redirected to the container, code here that means the view itself calls the Node versions
 * explicitly.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <new>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/ScrollViewDelegate.h"
#include "engine/Touch.h"

namespace engine {

// Glides the content of the scroll view it runs on to an offset.
class ScrollAnimation : public ActionInterval {
public:
    // Lets stopAnimation() find a running glide without keeping a pointer to it.
    static constexpr int kTag = 0x5C011;

    static ScrollAnimation* create(float duration, const Vec2& offset) {
        auto* animation = new (std::nothrow) ScrollAnimation();
        if (animation) {
            animation->initWithDuration(duration);
            animation->_end = offset;
            animation->setTag(kTag);
        }
        return finishCreate(animation, animation != nullptr);
    }

    ScrollAnimation* clone() const override { return create(getDuration(), _end); }

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // The start is read when the glide begins, not when it is created, so a clone glides from
        // wherever the content is then. On a target that is not a scroll view the action does
        // nothing.
        _start = view() ? view()->getContentOffset() : Vec2::ZERO;
    }

    void update(float progress) override {
        if (ScrollView* scrolled = view()) {
            // Not clamped, since a glide back from a bounce starts outside the limits: from -220
            // to -200, progress 0.5 gives -210.
            scrolled->moveContainer(_start + (_end - _start) * progress);
        }
    }

private:
    ScrollAnimation() = default;
    ScrollView* view() const { return dynamic_cast<ScrollView*>(_target); }

    Vec2 _start;
    Vec2 _end;
};

namespace {

EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

float clampedTo(float value, float low, float high) { return std::min(std::max(value, low), high); }

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new (std::nothrow) ScrollView();
    return finishCreate(view, view && view->initWithViewSize(viewSize, container));
}

ScrollView::~ScrollView() {
    assignRetained(_touchListener, static_cast<EventListenerTouchOneByOne*>(nullptr));
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init()) {
        return false;
    }
    Node* content = container ? container : Node::create();
    auto* listener = EventListenerTouchOneByOne::create();
    if (!content || !listener) {
        return false;
    }
    // The callbacks hold a plain `this`; onExit() takes the listener off the dispatcher, and the
    // destructor drops the view's own reference.
    listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { touchCancelled(touch); };
    assignRetained(_touchListener, listener);
    // The view's own addChild() would forward to _container, which is still null here, and the
    // content would be lost.
    Node::addChild(content, 0, INVALID_TAG);
    _container = content;
    // With the anchor at zero, the container's position is its corner, which the offset limits
    // rely on.
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    _container->setPosition(Vec2::ZERO);
    setViewSize(viewSize);
    return true;
}

void ScrollView::onEnter() {
    Node::onEnter();
    dispatcher().addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void ScrollView::onExit() {
    dispatcher().removeEventListener(_touchListener);
    // Once the listener is gone no end of the touch will arrive, and a remembered touch would make
    // touchBegan() refuse every later one.
    _touch = nullptr;
    _dragging = false;
    Node::onExit();
}

void ScrollView::setViewSize(const Size& size) {
    // The overridden setContentSize() would resize the container instead of the view. New sizes
    // move the limits, so the offset is clamped again.
    Node::setContentSize(size);
    moveContainer(clamped(getContentOffset()));
}

void ScrollView::setContentSize(const Size& size) {
    if (!_container) {
        return;
    }
    _container->setContentSize(size);
    moveContainer(clamped(getContentOffset()));
}

const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : Size::ZERO;
}

void ScrollView::setDirection(Direction direction) { _direction = direction; }

void ScrollView::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    if (!enabled) {
        _touch = nullptr;
        _dragging = false;
    }
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationSeconds);
        return;
    }
    stopAnimation();
    moveContainer(clamped(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    // Stopped first, so that two glides never pull the content to different offsets.
    stopAnimation();
    if (seconds <= 0.0f) {
        moveContainer(clamped(offset));
        return;
    }
    runAction(ScrollAnimation::create(seconds, clamped(offset)));
}

Vec2 ScrollView::getContentOffset() const {
    return _container ? _container->getPosition() : Vec2::ZERO;
}

// For a view 100 wide, content 300 wide gives -200, and at scale 0.5 it gives 100 - 150 = -50.
// Content 80 wide would give 20, which the min turns into 0, so small content stays put.
Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getViewSize();
    const Size& content = getContentSize();
    const float scaleX = _container ? _container->getScaleX() : 1.0f;
    const float scaleY = _container ? _container->getScaleY() : 1.0f;
    return Vec2(std::min(0.0f, view.width - content.width * scaleX),
                std::min(0.0f, view.height - content.height * scaleY));
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2::ZERO; }

Vec2 ScrollView::clamped(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    return Vec2(clampedTo(offset.x, low.x, high.x), clampedTo(offset.y, low.y, high.y));
}

void ScrollView::moveContainer(const Vec2& offset) {
    // An unchanged offset is not reported, so the delegate hears about real moves only.
    if (!_container || _container->getPosition() == offset) {
        return;
    }
    _container->setPosition(offset);
    offsetChanged();
}

void ScrollView::offsetChanged() {
    if (_delegate) {
        _delegate->scrolled(this);
    }
}

void ScrollView::stopAnimation() { stopActionByTag(ScrollAnimation::kTag); }

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (_container) {
        _container->addChild(child, localZOrder, tag);
    }
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Children added through the view have the container as parent and are removed there; other
    // nodes go to the base class.
    if (child && _container && child->getParent() == _container) {
        _container->removeChild(child, cleanup);
        return;
    }
    Node::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (_container) {
        _container->removeAllChildrenWithCleanup(cleanup);
    }
}

// Works from the offset at touch start rather than adding up steps, so nothing drifts. With an
// upper limit of 0, a start at 0 and a finger 40 to the right, offset is 40 and inside is 0: a
// bounceable view returns 20, another one 0.
Vec2 ScrollView::draggedOffset(const Vec2& pointInView) const {
    Vec2 offset = _offsetAtTouchStart;
    const Vec2 moved = pointInView - _touchStart;
    if (_direction == Direction::HORIZONTAL || _direction == Direction::BOTH) {
        offset.x += moved.x;
    }
    if (_direction == Direction::VERTICAL || _direction == Direction::BOTH) {
        offset.y += moved.y;
    }
    const Vec2 inside = clamped(offset);
    return _bounceable ? inside + (offset - inside) * 0.5f : inside;
}

bool ScrollView::touchBegan(Touch* touch) {
    // While one finger is followed, a second one is refused.
    if (!_touchEnabled || _touch || !isShownWithAncestors()) {
        return false;
    }
    const Vec2 point = convertTouchToNodeSpace(touch);
    if (!Rect(Vec2::ZERO, getViewSize()).containsPoint(point)) {
        return false;
    }
    // Comes after the hit test, so a touch outside the view leaves a running glide alone, while
    // one inside catches the content where it is.
    stopAnimation();
    _touch = touch;
    _dragging = false;
    _touchStart = point;
    _offsetAtTouchStart = getContentOffset();
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (touch != _touch || _direction == Direction::NONE) {
        return;
    }
    const Vec2 point = convertTouchToNodeSpace(touch);
    // The distance counts both axes, whatever the direction. Once passed, the whole movement since
    // the start applies, so a first step of 8 points moves the content by 8 at once.
    if (!_dragging && point.distance(_touchStart) > kDragThreshold) {
        _dragging = true;
    }
    if (_dragging) {
        moveContainer(draggedOffset(point));
    }
}

void ScrollView::touchEnded(Touch* touch) {
    if (touch == _touch) {
        finishDrag();
    }
}

void ScrollView::touchCancelled(Touch* touch) {
    if (touch == _touch) {
        finishDrag();
    }
}

void ScrollView::finishDrag() {
    _touch = nullptr;
    _dragging = false;
    // Differs from the current offset only when the content was left past an edge; otherwise it
    // stays where the finger let go.
    const Vec2 inside = clamped(getContentOffset());
    if (inside != getContentOffset()) {
        setContentOffsetInDuration(inside, kRelocateSeconds);
    }
}

}  // namespace engine

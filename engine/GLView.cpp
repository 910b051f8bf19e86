/*
 * Derives scales, viewport and visible area from the frame size, the requested design size and the
 * policy, and turns finger and key input into events for the director's dispatcher. Both size
 * setters store their input and then recompute what depends on it. For touches, a map from finger
 * id to Touch links the phases: a begin adds an entry, a move looks it up, and an end or cancel
 * removes it. The view holds one reference per mapped touch.
 */
#include "engine/GLView.h"

#include <algorithm>
#include <new>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventTouch.h"
#include "engine/Touch.h"

namespace engine {
namespace {

// One set for the whole process, so it can be filled in before a view exists.
GLContextAttrs contextAttributes;

void dispatch(Event& event) {
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace

GLView* GLView::create(const std::string& viewName) {
    auto* view = new (std::nothrow) GLView(viewName);
    return finishCreate(view, view != nullptr);
}

GLView* GLView::createWithFrameSize(const std::string& viewName, const Size& frameSize) {
    GLView* view = create(viewName);
    if (view) {
        view->setFrameSize(frameSize.width, frameSize.height);
    }
    return view;
}

GLView::GLView(const std::string& viewName) : _viewName(viewName) { updateDesignResolution(); }

GLView::~GLView() {
    // Touches that have not ended still hold the reference taken when they began.
    for (auto& [id, touch] : _activeTouches) {
        touch->release();
    }
}

void GLView::setGLContextAttrs(const GLContextAttrs& attributes) { contextAttributes = attributes; }

GLContextAttrs GLView::getGLContextAttrs() { return contextAttributes; }

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // Starts again from the requested size because the fixed policies overwrite one side of
    // _designSize; otherwise a second frame change would build on the adjusted value.
    _designSize = _requestedDesignSize;
    // Without a usable design or frame size the design equals the frame at scale 1, which also
    // avoids dividing by zero below.
    if (_designSize.width <= 0.0f || _designSize.height <= 0.0f || _frameSize.width <= 0.0f ||
        _frameSize.height <= 0.0f) {
        _designSize = _frameSize;
        _scaleX = _scaleY = 1.0f;
        _viewPort = Rect(Vec2::ZERO, _frameSize);
        return;
    }
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    switch (_policy) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            // A frame of 852 x 640 and a design of 480 x 320 give scales 1.775 and 2; taking 2
            // makes the viewport 960 x 640, starting at x = -54.
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            // With the same sizes the scale is 2 and the design width becomes 426, so the viewport
            // fills the frame exactly.
            _designSize.width = _frameSize.width / _scaleX;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designSize.height = _frameSize.height / _scaleY;
            break;
    }
    const Size viewPortSize(_designSize.width * _scaleX, _designSize.height * _scaleY);
    _viewPort = Rect((_frameSize.width - viewPortSize.width) / 2.0f,
                     (_frameSize.height - viewPortSize.height) / 2.0f, viewPortSize.width,
                     viewPortSize.height);
}

Size GLView::getVisibleSize() const {
    if (_policy != ResolutionPolicy::NO_BORDER) {
        return _designSize;
    }
    return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy != ResolutionPolicy::NO_BORDER) {
        return Vec2::ZERO;
    }
    // In the 480 x 320 example under NO_BORDER, 426 x 320 is visible, so the origin is (27, 0).
    const Size visible = getVisibleSize();
    return Vec2((_designSize.width - visible.width) / 2.0f,
                (_designSize.height - visible.height) / 2.0f);
}

void GLView::handleTouchesBegin(const std::vector<TouchPoint>& points) {
    std::vector<Touch*> touches;
    for (const TouchPoint& point : points) {
        // An id that is already down is skipped, even within one call; overwriting its entry would
        // lose the earlier touch and its reference.
        if (_activeTouches.count(point.id) != 0) {
            continue;
        }
        Touch* touch = Touch::create(point.id, point.location);
        // This reference belongs to the map and keeps the touch alive between events.
        touch->retain();
        _activeTouches[point.id] = touch;
        touches.push_back(touch);
    }
    if (!touches.empty()) {
        EventTouch event(EventTouch::EventCode::BEGAN, touches);
        dispatch(event);
    }
}

void GLView::handleTouchesMove(const std::vector<TouchPoint>& points) {
    const std::vector<Touch*> touches = moveTouches(points, false);
    if (!touches.empty()) {
        EventTouch event(EventTouch::EventCode::MOVED, touches);
        dispatch(event);
    }
}

std::vector<Touch*> GLView::moveTouches(const std::vector<TouchPoint>& points, bool finishing) {
    std::vector<Touch*> touches;
    for (const TouchPoint& point : points) {
        const auto found = _activeTouches.find(point.id);
        if (found == _activeTouches.end()) {
            continue;
        }
        found->second->moveTo(point.location);
        touches.push_back(found->second);
        // The entry goes before the event is sent, so a handler already finds the id free. Its
        // reference passes to the caller, and an id repeated in the same call is ignored the
        // second time.
        if (finishing) {
            _activeTouches.erase(found);
        }
    }
    return touches;
}

void GLView::handleTouchesEnd(const std::vector<TouchPoint>& points) {
    finishTouches(points, false);
}

void GLView::handleTouchesCancel(const std::vector<TouchPoint>& points) {
    finishTouches(points, true);
}

void GLView::finishTouches(const std::vector<TouchPoint>& points, bool cancelled) {
    // These touches have left the map, so this method now owes each of them one release.
    const std::vector<Touch*> touches = moveTouches(points, true);
    if (touches.empty()) {
        return;
    }
    EventTouch event(cancelled ? EventTouch::EventCode::CANCELLED : EventTouch::EventCode::ENDED,
                     touches);
    dispatch(event);
    // Released with the frame, so a finished touch never shares its address with a touch
    // that begins in the same frame.
    for (Touch* touch : touches) {
        touch->autorelease();
    }
}

void GLView::handleKeyPressed(EventKeyboard::KeyCode keyCode) {
    EventKeyboard event(keyCode, true);
    dispatch(event);
}

void GLView::handleKeyReleased(EventKeyboard::KeyCode keyCode) {
    EventKeyboard event(keyCode, false);
    dispatch(event);
}

}  // namespace engine

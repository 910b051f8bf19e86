/*
 * Turns one finger's state into touch events for the view: a move or an end goes out only while
 * the finger is down, and the end carries the last position sent.
 */
#include "tools/host/Finger.h"

#include "engine/Director.h"
#include "engine/GLView.h"

namespace {

engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }

}  // namespace

void Finger::down(const engine::Vec2& at) {
    engine::GLView* surface = view();
    if (_down || !surface) {
        return;
    }
    _down = true;
    _liftAfterFrame = false;
    _at = at;
    surface->handleTouchesBegin({{_id, at}});
}

void Finger::moveTo(const engine::Vec2& to) {
    if (!_down || to == _at) {
        return;
    }
    _at = to;
    view()->handleTouchesMove({{_id, to}});
}

void Finger::lift() {
    if (!_down) {
        return;
    }
    _down = false;
    _liftAfterFrame = false;
    view()->handleTouchesEnd({{_id, _at}});
}

void Finger::drag(const engine::Vec2& from, const engine::Vec2& to) {
    down(from);
    moveTo(to);
    // Takes _down rather than true, so a drag that found no view leaves no lift pending.
    _liftAfterFrame = _down;
}

void Finger::afterFrame() {
    if (_liftAfterFrame) {
        lift();
    }
}

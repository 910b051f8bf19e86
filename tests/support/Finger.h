// One finger on the test view, as the platform's touch input reports it.
#pragma once

#include <vector>

#include "engine/Director.h"
#include "engine/GLView.h"

namespace finger {

// Down at `path`'s first point, moved through the others, up at the last.
inline void drag(const std::vector<engine::Vec2>& path, int id = 1) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->handleTouchesBegin({{id, path.front()}});
    for (std::size_t i = 1; i < path.size(); ++i) {
        view->handleTouchesMove({{id, path[i]}});
    }
    view->handleTouchesEnd({{id, path.back()}});
}

// Down and up at one place, with no move between.
inline void tap(const engine::Vec2& at, int id = 1) { drag({at}, id); }

}  // namespace finger

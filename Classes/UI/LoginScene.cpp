/*
 * Builds the lobby by making its frame and adding it as the only child; without the frame the
 * whole scene fails.
 */
#include "UI/LoginScene.h"

#include <new>

#include "UI/BgLayer.h"

LoginScene* LoginScene::create() {
    auto* screen = new (std::nothrow) LoginScene();
    return engine::finishCreate(screen, screen && screen->init());
}

bool LoginScene::init() {
    if (!engine::Node::init()) {
        return false;
    }
    _frame = BgLayer::create();
    if (!_frame) {
        return false;
    }
    addChild(_frame);
    return true;
}

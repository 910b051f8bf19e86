#include "UI/LoginScene.h"

#include <new>

LoginScene* LoginScene::create() {
    auto* screen = new (std::nothrow) LoginScene();
    return engine::finishCreate(screen, screen && screen->init());
}

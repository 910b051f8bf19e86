#include "UI/WorldScene.h"

#include <new>

WorldScene* WorldScene::create() {
    auto* screen = new (std::nothrow) WorldScene();
    return engine::finishCreate(screen, screen && screen->init());
}

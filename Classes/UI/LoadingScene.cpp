#include "UI/LoadingScene.h"

#include <new>

LoadingScene* LoadingScene::create() {
    auto* screen = new (std::nothrow) LoadingScene();
    return engine::finishCreate(screen, screen && screen->init());
}

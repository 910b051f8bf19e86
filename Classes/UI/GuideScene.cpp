#include "UI/GuideScene.h"

#include <new>

GuideScene* GuideScene::create() {
    auto* screen = new (std::nothrow) GuideScene();
    return engine::finishCreate(screen, screen && screen->init());
}

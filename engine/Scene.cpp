/*
 * Creates a scene and sizes it to the window through fillWindow() during init().
 */
#include "engine/Scene.h"

#include <new>

namespace engine {

Scene* Scene::create() {
    auto* scene = new (std::nothrow) Scene();
    return finishCreate(scene, scene && scene->init());
}

bool Scene::init() {
    fillWindow();
    return true;
}

}  // namespace engine

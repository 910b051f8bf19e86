/*
 * Assembles the battle screen from three layers, each added over the one before, and reports
 * failure to the factory if a layer is missing.
 */
#include "UI/WorldScene.h"

#include <new>
#include <utility>

#include "engine/Layer.h"

WorldScene* WorldScene::create() { return create(WorldLayer::hubSources()); }

WorldScene* WorldScene::create(WorldLayer::Sources sources) {
    auto* scene = new (std::nothrow) WorldScene();
    return engine::finishCreate(scene, scene && scene->initWithSources(std::move(sources)));
}

bool WorldScene::initWithSources(WorldLayer::Sources sources) {
    if (!Node::init()) {
        return false;
    }
    _worldLayer = WorldLayer::create(std::move(sources));
    _emptyLayer = engine::Layer::create();
    _interactLayer = InteractLayer::create();
    // Checked before any layer is added, so a failed scene never holds only some of them.
    if (!_worldLayer || !_emptyLayer || !_interactLayer) {
        return false;
    }
    addChild(_worldLayer);
    addChild(_emptyLayer);
    addChild(_interactLayer);
    return true;
}

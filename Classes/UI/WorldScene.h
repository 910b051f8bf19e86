// The battle screen: the world, an empty layer and the controls on top, in that order.
#pragma once

#include "UI/WorldLayer.h"
#include "engine/Node.h"

namespace engine {
class Layer;
}

class WorldScene : public engine::Node {
public:
    // The data hub's battle; null when the initialisation fails.
    static WorldScene* create();
    static WorldScene* create(WorldLayer::Sources sources);

    WorldLayer* worldLayer() const { return _worldLayer; }
    engine::Layer* emptyLayer() const { return _emptyLayer; }
    // A plain layer until the battle's controls take its place.
    engine::Layer* interactLayer() const { return _interactLayer; }

protected:
    WorldScene() = default;
    bool initWithSources(WorldLayer::Sources sources);

private:
    WorldLayer* _worldLayer = nullptr;
    engine::Layer* _emptyLayer = nullptr;
    engine::Layer* _interactLayer = nullptr;
};

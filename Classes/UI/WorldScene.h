// The battle screen: the world, an empty layer and the controls on top, in that order.
#pragma once

#include "UI/InteractLayer.h"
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
    // The stick, the buttons and the head-up display, on top; they work on the data hub.
    InteractLayer* interactLayer() const { return _interactLayer; }

protected:
    WorldScene() = default;
    bool initWithSources(WorldLayer::Sources sources);

private:
    WorldLayer* _worldLayer = nullptr;
    engine::Layer* _emptyLayer = nullptr;
    InteractLayer* _interactLayer = nullptr;
};

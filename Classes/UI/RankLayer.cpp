#include "UI/RankLayer.h"

#include <new>

engine::Node* RankLayer::scene() {
    auto* layer = new (std::nothrow) RankLayer();
    layer = engine::finishCreate(layer, layer && layer->init());
    engine::Node* node = layer ? engine::Node::create() : nullptr;
    if (node) {
        node->addChild(layer);
    }
    return node;
}

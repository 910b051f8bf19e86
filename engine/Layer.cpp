#include "engine/Layer.h"

#include <new>

namespace engine {

Layer* Layer::create() {
    auto* layer = new (std::nothrow) Layer();
    return finishCreate(layer, layer && layer->init());
}

bool Layer::init() {
    fillWindow();
    return true;
}

}  // namespace engine

// The result screen: an empty layer in a plain node until the screen itself is built.
#pragma once

#include "engine/Layer.h"

class RankLayer : public engine::Layer {
public:
    // A plain node holding a new result screen; null when either could not be made.
    static engine::Node* scene();

protected:
    RankLayer() = default;
};

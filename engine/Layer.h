// A full-window node that screens derive from: it fills the window, its position names its
// lower-left corner and it scales and turns about its centre.
#pragma once

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine

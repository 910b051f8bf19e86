// The root of a scene graph that the director runs. Like a layer it fills the window and its
// position names its lower-left corner.
#pragma once

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine

// The tutorial: an empty node until the screen itself is built.
#pragma once

#include "engine/Node.h"

class GuideScene : public engine::Node {
public:
    // Null when the initialisation fails.
    static GuideScene* create();

protected:
    GuideScene() = default;
};

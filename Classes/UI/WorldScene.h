// The battle view: an empty node until the screen itself is built.
#pragma once

#include "engine/Node.h"

class WorldScene : public engine::Node {
public:
    // Null when the initialisation fails.
    static WorldScene* create();

protected:
    WorldScene() = default;
};

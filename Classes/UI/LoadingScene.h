// The loading screen: an empty node until the screen itself is built.
#pragma once

#include "engine/Node.h"

class LoadingScene : public engine::Node {
public:
    // Null when the initialisation fails.
    static LoadingScene* create();

protected:
    LoadingScene() = default;
};

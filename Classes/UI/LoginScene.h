// The lobby frame: an empty node until the screen itself is built.
#pragma once

#include "engine/Node.h"

class LoginScene : public engine::Node {
public:
    // Null when the initialisation fails.
    static LoginScene* create();

protected:
    LoginScene() = default;
};

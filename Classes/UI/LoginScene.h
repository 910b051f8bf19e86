// The lobby: a plain node whose only child is the lobby frame.
#pragma once

#include "engine/Node.h"

class BgLayer;

class LoginScene : public engine::Node {
public:
    // Null when the node or its frame cannot be made.
    static LoginScene* create();

    bool init() override;

    BgLayer* getFrame() const { return _frame; }

protected:
    LoginScene() = default;

private:
    // A view into the node's own tree.
    BgLayer* _frame = nullptr;
};

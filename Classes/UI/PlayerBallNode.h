// A player's ball: the ball with the player's name over it.
#pragma once

#include "UI/BallNode.h"

namespace engine {
class Label;
}

class PlayerBallNode : public BallNode {
public:
    static PlayerBallNode* create();
    bool init() override;
    void reset() override;

    engine::Label* nameLabel() const { return _nameLabel; }

protected:
    PlayerBallNode() = default;

private:
    engine::Label* _nameLabel = nullptr;
};

// One of the player's own balls: a player ball with a drawing node for its direction.
#pragma once

#include "UI/PlayerBallNode.h"

class SelfBallNode : public PlayerBallNode {
public:
    static SelfBallNode* create();
    bool init() override;
    void reset() override;

    engine::DrawNode* directionNode() const { return _directionNode; }

protected:
    SelfBallNode() = default;

private:
    engine::DrawNode* _directionNode = nullptr;
};

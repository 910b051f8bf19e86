// A ball of the battle: a drawing node for its body and a sprite for its skin. Pellet-sized
// kinds (ejected weights, viruses) use it as it is; player balls extend it.
#pragma once

#include "engine/Node.h"

namespace engine {
class DrawNode;
class Sprite;
}  // namespace engine

class BallNode : public engine::Node {
public:
    // The z, and tag, of each child, bottom to top; a subclass adds its own between them.
    enum ChildZ : int {
        BodyZ = 8,
        SkinZ = 9,
        NameZ = 10,
        TrailZ = 18,
        DirectionZ = 25,
    };

    static BallNode* create();
    bool init() override;
    // Takes the ball off screen for the next pass: what its children show is hidden. The node
    // itself stays as it is.
    virtual void reset();

    engine::DrawNode* bodyNode() const { return _bodyNode; }
    engine::Sprite* skinSprite() const { return _skinSprite; }

protected:
    BallNode() = default;

private:
    engine::DrawNode* _bodyNode = nullptr;
    engine::Sprite* _skinSprite = nullptr;
};

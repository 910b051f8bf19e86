/*
 * Adds to a player ball a drawing node that reset() empties and hides.
 */
#include "UI/SelfBallNode.h"

#include <new>

#include "engine/DrawNode.h"

SelfBallNode* SelfBallNode::create() {
    auto* node = new (std::nothrow) SelfBallNode();
    return engine::finishCreate(node, node && node->init());
}

bool SelfBallNode::init() {
    if (!PlayerBallNode::init()) {
        return false;
    }
    _directionNode = engine::DrawNode::create(2);
    if (!_directionNode) {
        return false;
    }
    addChild(_directionNode, DirectionZ, DirectionZ);
    return true;
}

// Dereferences the node made in init(), so it must not run before that has succeeded.
void SelfBallNode::reset() {
    PlayerBallNode::reset();
    _directionNode->clear();
    _directionNode->setVisible(false);
}

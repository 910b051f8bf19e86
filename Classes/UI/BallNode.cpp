/*
 * Builds a ball from a drawing node and a sprite, and hides both between passes.
 */
#include "UI/BallNode.h"

#include <new>

#include "engine/DrawNode.h"
#include "engine/Sprite.h"

BallNode* BallNode::create() {
    auto* node = new (std::nothrow) BallNode();
    return engine::finishCreate(node, node && node->init());
}

bool BallNode::init() {
    if (!Node::init()) {
        return false;
    }
    _bodyNode = engine::DrawNode::create(2);
    _skinSprite = engine::Sprite::create();
    if (!_bodyNode || !_skinSprite) {
        return false;
    }
    addChild(_bodyNode, BodyZ, BodyZ);
    addChild(_skinSprite, SkinZ, SkinZ);
    return true;
}

void BallNode::reset() {
    // The drawing is erased as well as hidden, so an old body cannot reappear when the node is
    // reused.
    _bodyNode->clear();
    _bodyNode->setVisible(false);
    _skinSprite->setVisible(false);
}

/*
 * Extends the ball with one centred name label, made empty in init() and kept for the node's life,
 * so that a reset only has to hide it.
 */
#include "UI/PlayerBallNode.h"

#include <new>

#include "Data/GameConfig.h"
#include "engine/Label.h"

PlayerBallNode* PlayerBallNode::create() {
    // A failed allocation gives null, which the next line tests before calling init().
    auto* node = new (std::nothrow) PlayerBallNode();
    return engine::finishCreate(node, node && node->init());
}

bool PlayerBallNode::init() {
    if (!BallNode::init()) {
        return false;
    }
    const GameConfig& config = GameConfig::instance();
    // Names are drawn at twice the game's base size and scaled down with the ball.
    _nameLabel = engine::Label::createWithTTF(
        "", config.defaultFontPath, 2 * config.ballNameFontSize, engine::Size::ZERO,
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // Failing here lets reset() use the label without a null test.
    if (!_nameLabel) {
        return false;
    }
    _nameLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(_nameLabel, NameZ, NameZ);
    return true;
}

void PlayerBallNode::reset() {
    BallNode::reset();
    _nameLabel->setVisible(false);
}

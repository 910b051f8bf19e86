/*
 * Connects a drag on a drawn stick with the base class's rolling ball. A touch that starts inside
 * the stick's circle is claimed; dragging it left shifts the handle and sets _moving, after which
 * the roll runs on by itself, finger down or not. While it rolls, the base class calls
 * eatOnTheWay, which offers the ball each uneaten pellet before the target is tested. The pellet
 * table and _snacks are matched by index, so both need the same order and length.
 */
#include "UI/GuideMove.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Data/GameConfig.h"
#include "UI/GaintBallNode.h"
#include "UI/SkinManager.h"
#include "UI/StickLook.h"
#include "Util/ISingleton.h"
#include "engine/DrawNode.h"
#include "engine/Touch.h"

namespace {

// In points per second: on a screen 1000 points wide the way from 0.75 to the end line at 0.15 is
// 600 points, about 4 seconds.
constexpr double kSpeed = 150;
constexpr double kEndLine = 0.15;

// The position is given in fractions of the screen, to be passed through pointAt.
struct Snack {
    engine::Vec2 position;
    unsigned skin;
};
// Along the ball's way, so that it eats all three before the target.
const Snack kSnacks[] = {
    {{0.48f, 0.61f}, 2},
    {{0.53f, 0.6f}, 3},
    {{0.51f, 0.58f}, 5},
};

// Both balls share y 0.6 because the roll changes x only; food farther above or below that line
// than the ball's radius would be missed.
const engine::Vec2 kPlayerBallPosition(0.75f, 0.6f);
const engine::Vec2 kTargetBallPosition(0.25f, 0.6f);
const engine::Vec2 kStickHome(0.5f, 0.15f);
const engine::Vec2 kCommentCentre(0.8f, 0.15f);

const GameConfig& config() { return GameConfig::instance(); }

}  // namespace

GuideMove* GuideMove::create() {
    auto* step = new (std::nothrow) GuideMove();
    return engine::finishCreate(step, step && step->init());
}

GuideMove::GuideMove() : GuideDemonstration(kSpeed, kEndLine) {}

bool GuideMove::init() {
    if (!initStep(kPicture)) {
        return false;
    }
    // Pellets come before the balls so that, as earlier siblings, they are drawn beneath them.
    createSnacks();
    createBalls();
    createGameStick();
    createComment("guide_move_001", kCommentCentre, Tail::LEFT);
    return true;
}

void GuideMove::createSnacks() {
    for (const Snack& snack : kSnacks) {
        engine::Sprite* sprite = engine::Sprite::create();
        ISingleton<SkinManager>::instance().loadSnackSkin(snack.skin, sprite);
        const float width = sprite->getContentSize().width;
        if (width > 0) {
            // A pellet is 32 points across, so a picture 64 wide is scaled by 0.5.
            sprite->setScale(static_cast<float>(2 * kSnackRadius / width));
            sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            sprite->setPosition(pointAt(snack.position));
            sprite->setVisible(true);
        }
        // Added even when no picture was loaded, which keeps one entry in _snacks for each row of
        // the table.
        addChild(sprite);
        _snacks.emplace_back() = sprite;
    }
}

void GuideMove::createBalls() {
    _targetBall = createBall(kTargetSkin, kTargetRadius, kTargetBallPosition);
    _playerBall = createBall(kBallSkin, kBallRadius, kPlayerBallPosition);
}

void GuideMove::createGameStick() {
    const engine::Vec2 home = getStickHome();
    _guideStickBase = engine::DrawNode::create();
    stick::drawBase(_guideStickBase, home, _guideSize.height);
    addChild(_guideStickBase);

    _guideStickHandle = engine::Sprite::create();
    stick::dressHandle(_guideStickHandle, _guideSize.height);
    _guideStickHandle->setPosition(home);
    addChild(_guideStickHandle);
}

engine::Vec2 GuideMove::getStickHome() const { return pointAt(kStickHome); }

double GuideMove::stickRadius() const { return stick::radius(_guideSize.height); }

bool GuideMove::onTouchBegan(engine::Touch* touch) {
    // Asked first, so that after the end a touch anywhere counts, not just one on the stick.
    if (finishOnTouchAfterTheEnd()) {
        return false;
    }
    const engine::Vec2 home = getStickHome();
    const engine::Vec2 at = touch->getLocation();
    return std::hypot(static_cast<double>(at.x) - home.x, static_cast<double>(at.y) - home.y) <
           stickRadius();
}

void GuideMove::onTouchMoved(engine::Touch* touch) {
    // Only a drag to the left counts.
    const double d = static_cast<double>(touch->getStartLocation().x) - touch->getLocation().x;
    // Measured from where the touch began, not from the stick's centre. Back at or right of that
    // point, the handle stays where it was last put until the release.
    if (d <= 0) {
        return;
    }
    // The handle's ratio taken as points: the smallest drag that sets the ball going.
    if (d > config().stickKnobRatio) {
        _moving = true;
    }
    // The handle slides along x only and stops at the rim: with a stick radius of 80, a drag of
    // 200 puts it 80 points left of home.
    const engine::Vec2 home = getStickHome();
    _guideStickHandle->setPosition(
        engine::Vec2(static_cast<float>(home.x - std::min(d, stickRadius())), home.y));
}

// Only the handle returns; _moving stays set and the ball rolls on.
void GuideMove::onTouchEnded(engine::Touch*) { _guideStickHandle->setPosition(getStickHome()); }

void GuideMove::eatOnTheWay(const engine::Vec2& at) {
    for (std::size_t index = 0; index < _snacks.size(); ++index) {
        engine::Sprite* snack = _snacks[index].get();
        if (snack->isVisible()) {
            // A hit enlarges _radius at once, so the next pellet in the same pass meets the bigger
            // ball: the first one takes 60 to sqrt(3600 + 256), about 62.1.
            swallow(snack, pointAt(kSnacks[index].position), kSnackRadius, at);
        }
    }
}

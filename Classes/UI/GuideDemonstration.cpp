/*
 * Runs the scripted roll from the frame update, steered by two flags. A derived step sets _moving
 * in its touch handling; from then on each update shifts the ball given by movingBall(), offers it
 * the food of eatOnTheWay() and then the target, and grows _radius with each meal. Past the end
 * line _reached halts the ball, and finishOnTouchAfterTheEnd() turns the next touch into
 * _guideFinished. The derived init has to create the moving ball and the target first, because
 * update uses both.
 */
#include "UI/GuideDemonstration.h"

#include <cmath>
#include <iterator>

#include "Data/GameConfig.h"
#include "UI/GaintBallNode.h"
#include "UI/NodeScaling.h"
#include "UI/SkinManager.h"
#include "Util/ISingleton.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

// The width at which the comment wraps, in points. Its height follows from the text, and the
// bubble is sized from the result.
constexpr float kCommentWidth = 360;
// Room around the comment inside its bubble.
constexpr float kBubblePadding = 8;

double distance(const engine::Vec2& a, const engine::Vec2& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void GuideDemonstration::onEnter() {
    GuideLayer::onEnter();
    scheduleUpdate();
}

void GuideDemonstration::onExit() {
    unscheduleUpdate();
    GuideLayer::onExit();
}

void GuideDemonstration::update(float dt) {
    if (!_moving) {
        return;
    }
    GaintBallNode* ball = movingBall();
    engine::Vec2 position = ball->getPosition();
    // Tested before the step, so the ball halts slightly beyond the line: at a width of 1000 and
    // an _endLine of 0.15 the line is at 150, and a ball at 151 still takes one more step. _moving
    // stays true, which also keeps GuideSplit from splitting again.
    if (position.x < _endLine * _guideSize.width) {
        _reached = true;
        return;
    }
    // Scaling by dt keeps the pace independent of the frame rate: at a speed of 150, a frame of
    // 0.02 s moves the ball 3 points.
    position.x = static_cast<float>(position.x - static_cast<double>(dt) * _speed);
    ball->setPosition(position);
    eatOnTheWay(position);
    // Visibility doubles as the "not yet eaten" mark; without this test the ball would grow again
    // in each frame spent over the target.
    if (_targetBall->isVisible()) {
        swallow(_targetBall, _targetBall->getPosition(), kTargetRadius, position);
    }
}

void GuideDemonstration::swallow(engine::Node* food, const engine::Vec2& place, double foodRadius,
                                 const engine::Vec2& at) {
    // Only the ball's own radius counts: the food is eaten once its centre is inside the ball.
    if (distance(place, at) >= _radius) {
        return;
    }
    food->setVisible(false);
    // Areas add up, not radii: a ball of 60 that eats a target of 36 gets sqrt(3600 + 1296), about
    // 70. The new radius has to be stored before the skin is scaled to it.
    _radius = std::sqrt(_radius * _radius + foodRadius * foodRadius);
    scaleToWidth(movingBall()->skinSprite(), 2 * _radius);
}

bool GuideDemonstration::finishOnTouchAfterTheEnd() {
    if (_reached) {
        _guideFinished = true;
    }
    return _reached;
}

engine::Vec2 GuideDemonstration::pointAt(const engine::Vec2& fraction) const {
    return engine::Vec2(fraction.x * _guideSize.width, fraction.y * _guideSize.height);
}

// The skin is loaded before showSkin, which needs the picture's width. With `sized` false, the
// caller has to call showSkin later.
GaintBallNode* GuideDemonstration::createBall(unsigned skin, double radius,
                                              const engine::Vec2& position, bool sized) {
    GaintBallNode* ball = GaintBallNode::create();
    ISingleton<SkinManager>::instance().loadPlayerSkin(skin, ball->skinSprite());
    if (sized) {
        showSkin(ball, radius);
    }
    ball->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    ball->setPosition(pointAt(position));
    addChild(ball);
    return ball;
}

void GuideDemonstration::showSkin(GaintBallNode* ball, double radius) {
    engine::Sprite* skin = ball->skinSprite();
    const float width = skin->getContentSize().width;
    if (width <= 0) {
        return;
    }
    // The width sets the scale for both axes: a picture 200 points wide at radius 60 gets 120 /
    // 200 = 0.6.
    skin->setScale(static_cast<float>(2 * radius / width));
    skin->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    skin->setPosition(engine::Vec2::ZERO);
    skin->setVisible(true);
}

void GuideDemonstration::createComment(const char* key, const engine::Vec2& centre, Tail tail) {
    // The bubble joins the layer empty, ahead of the label, so that it lies beneath the text. It
    // can be drawn only afterwards, once the label's laid-out size is known.
    _guideBubble = engine::DrawNode::create();
    addChild(_guideBubble);
    const engine::Vec2 middle = pointAt(centre);
    _guideComment = createCommentLabel(key, kCommentWidth, middle);
    const engine::Size text = _guideComment->getContentSize();
    // The padding is added once per axis, which leaves 4 points on each side of the text.
    drawBubble(_guideBubble, middle,
               engine::Size(text.width + kBubblePadding, text.height + kBubblePadding), tail);
}

void GuideDemonstration::drawBubble(engine::DrawNode* bubble, const engine::Vec2& centre,
                                    const engine::Size& size, Tail tail) {
    const GameConfig& config = GameConfig::instance();
    const float left = centre.x - size.width / 2;
    const float right = centre.x + size.width / 2;
    const float bottom = centre.y - size.height / 2;
    const float top = centre.y + size.height / 2;
    // The side the tail leaves from, and the other one.
    const float near = tail == Tail::LEFT ? left : right;
    const float far = tail == Tail::LEFT ? right : left;
    // The tail sticks out by a tenth of the width. For a bubble 200 wide and 100 high with its
    // lower left corner at (0, 0), a LEFT tail has its tip at (-20, 50) and its roots at y 60 and
    // 40.
    const float tip = tail == Tail::LEFT ? left - 0.1f * size.width : right + 0.1f * size.width;
    const engine::Vec2 tailTop(near, bottom + 0.6f * size.height);
    const engine::Vec2 tailTip(tip, centre.y);
    const engine::Vec2 tailBottom(near, bottom + 0.4f * size.height);

    bubble->drawSolidRect(engine::Vec2(left, bottom), engine::Vec2(right, top),
                          config.guideHighlightColor);
    bubble->drawTriangle(tailTop, tailTip, tailBottom, config.guideHighlightColor);
    // Walks from the tail's upper root round the tip and the four corners back to the start. The
    // stretch between the two roots is left out, so no line separates the tail from the rectangle.
    // Working with near and far makes one list serve both sides.
    const engine::Vec2 outline[] = {tailTop,
                                    tailTip,
                                    tailBottom,
                                    engine::Vec2(near, bottom),
                                    engine::Vec2(far, bottom),
                                    engine::Vec2(far, top),
                                    engine::Vec2(near, top),
                                    tailTop};
    for (std::size_t line = 0; line + 1 < std::size(outline); ++line) {
        bubble->drawLine(outline[line], outline[line + 1], config.guideLineColor);
    }
}

/*
 * Starts the shared roll from a button instead of a drag. Two balls lie on the same spot, one of
 * them hidden; a release on the button calls split(), which halves the area, shows both and sets
 * _moving, so that the base class rolls the second one. A touch after the end line finishes the
 * step.
 */
#include "UI/GuideSplit.h"

#include <cmath>
#include <new>

#include "Data/GameConfig.h"
#include "UI/ButtonSplit.h"
#include "UI/GaintBallNode.h"
#include "engine/Touch.h"

namespace {

constexpr double kSpeed = 550;
constexpr double kEndLine = 0.3;

const engine::Vec2 kBallPosition(0.6f, 0.6f);
const engine::Vec2 kTargetBallPosition(0.4f, 0.6f);
const engine::Vec2 kCommentCentre(0.65f, 0.15f);

}  // namespace

GuideSplit* GuideSplit::create() {
    auto* step = new (std::nothrow) GuideSplit();
    return engine::finishCreate(step, step && step->init());
}

GuideSplit::GuideSplit() : GuideDemonstration(kSpeed, kEndLine) {}

bool GuideSplit::init() {
    if (!initStep(kPicture)) {
        return false;
    }
    createBalls();
    createButton();
    // The touch handlers use the button, so the step cannot run without it.
    if (!_guideSplitButton) {
        return false;
    }
    createComment("guide_split_001", kCommentCentre, Tail::RIGHT);
    return true;
}

void GuideSplit::createBalls() {
    _targetBall = createBall(kTargetSkin, kTargetRadius, kTargetBallPosition);
    _splitBall = createBall(kBallSkin, kBallRadius, kBallPosition);
    // Left unsized because split() sizes it to the halved radius.
    _movingBall = createBall(kBallSkin, kBallRadius, kBallPosition, false);
    _movingBall->setVisible(false);
}

void GuideSplit::createButton() {
    _guideSplitButton = ButtonSplit::create();
    if (!_guideSplitButton) {
        return;
    }
    _guideSplitButton->placeAsInBattle(_guideSize);
    addChild(_guideSplitButton);
}

bool GuideSplit::onTouchBegan(engine::Touch* touch) {
    // The end is tested first, so the finishing touch does not press the button even when it lands
    // on it.
    if (finishOnTouchAfterTheEnd() || !_guideSplitButton->hit(touch->getLocation())) {
        return false;
    }
    _guideSplitButton->onPress(touch);
    return true;
}

void GuideSplit::onTouchMoved(engine::Touch* touch) {
    if (_guideSplitButton->hit(touch->getLocation())) {
        _guideSplitButton->onHover(touch);
    }
}

void GuideSplit::onTouchEnded(engine::Touch* touch) {
    // Passed on even when the finger has left the button; only a release inside it splits, and
    // only once.
    _guideSplitButton->onRelease(touch);
    if (_guideSplitButton->hit(touch->getLocation()) && !_moving) {
        split();
    }
}

void GuideSplit::split() {
    // Halves the area, not the radius: 60 becomes sqrt(1800), about 42.4. Both halves take this
    // size, and swallow goes on from it.
    _radius = std::sqrt(_radius * _radius / 2);
    showSkin(_splitBall, _radius);
    showSkin(_movingBall, _radius);
    _movingBall->setVisible(true);
    _moving = true;
}

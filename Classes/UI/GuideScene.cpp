/*
 * Sequences the tutorial by polling: each update asks the step on show whether it is finished, and
 * the current id then selects its successor. showStep swaps the new step in and records its
 * getId(), so those ids and the cases of onGuideFinished have to agree.
 */
#include "UI/GuideScene.h"

#include <new>

#include "GameManager.h"
#include "UI/GuideIntro.h"
#include "UI/GuideMove.h"
#include "UI/GuideSplit.h"

GuideScene* GuideScene::create() {
    auto* screen = new (std::nothrow) GuideScene();
    return engine::finishCreate(screen, screen && screen->init());
}

// The first step is in place before updates are scheduled, as update relies on a current step.
bool GuideScene::init() { return engine::Node::init() && showStep(GuideIntro::create()); }

void GuideScene::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void GuideScene::onExit() {
    unscheduleUpdate();
    engine::Node::onExit();
}

void GuideScene::update(float) {
    if (_currentGuide->finished()) {
        onGuideFinished();
    }
}

void GuideScene::onGuideFinished() {
    switch (_currentGuideId) {
        case 1:
            // If the step cannot be made, the finished one stays and the next frame tries again.
            showStep(GuideMove::create());
            return;
        case 2:
            showStep(GuideSplit::create());
            return;
        case 3:
            // Replaces the whole tutorial, this scene included.
            ISingleton<GameManager>::instance().onGameStart();
            return;
        default:
            return;
    }
}

IGuide* GuideScene::getCurrentGuide() const { return _currentGuide; }

bool GuideScene::showStep(GuideLayer* step) {
    if (!step) {
        return false;
    }
    if (_currentGuide) {
        // Reached from update, so the old step is not removed inside its own touch callback.
        removeChild(_currentGuide, true);
    }
    addChild(step);
    _currentGuide = step;
    _currentGuideId = step->getId();
    return true;
}

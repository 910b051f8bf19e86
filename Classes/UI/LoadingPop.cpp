/*
 * Counts nested loading requests and shows one spinner for all of them. The first start puts the
 * sprite into the overlay slot, further starts only raise the depth, and the last finish goes
 * through clear, which resets sprite, depth, input and timer together. A blocking start also arms
 * a timer on the root scene that ends in the same clear.
 */
#include "UI/LoadingPop.h"

#include "GameManager.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kSpinnerFrame = "Loading.png";
constexpr const char* kSafetyKey = "LOADING_SAFETY";
// The spinner jumps 30 degrees every 0.1 s, so twelve jumps make a full turn in 1.2 s.
constexpr float kTurnDegrees = 30.0f;
constexpr float kTurnInterval = 0.1f;

void enableInput(bool enabled) {
    engine::Director::getInstance()->getEventDispatcher()->setEnabled(enabled);
}

engine::Node* rootScene() { return GameManager::instance().getRootScene(); }

}  // namespace

LoadingPop::LoadingPop() {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kSpinnerFrame)) {
        _sprite = engine::Sprite::createWithSpriteFrameName(kSpinnerFrame);
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        _sprite->setPosition(window.width / 2.0f, window.height / 2.0f);
    } else {
        engine::log("LoadingPop: no sprite frame %s, the spinner shows nothing", kSpinnerFrame);
    }
    _action = engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateBy::create(0.0f, kTurnDegrees), engine::DelayTime::create(kTurnInterval)));
    clear();
}

LoadingPop::~LoadingPop() { clear(); }

void LoadingPop::startLoading(bool block) {
    ++_depth;
    if (block) {
        enableInput(false);
        armSafetyTimeout();
    }
    if (_depth == 1 && _sprite) {
        GameManager::instance().addSceneBySlot(SceneSlot::OVERLAY, _sprite.get(), false);
        // A fresh clone runs each time, which keeps the stored action as an unused template for
        // the next showing.
        _sprite->runAction(_action->clone());
    }
}

// From depth 2 this only counts down to 1, and blocked input stays blocked even if the finished
// request was the blocking one. At depth 1 or 0 everything is reset, so a surplus finish cannot
// make the depth negative.
void LoadingPop::finishLoading() {
    if (_depth > 1) {
        --_depth;
        return;
    }
    clear();
}

void LoadingPop::clear() {
    if (_sprite) {
        _sprite->removeFromParent();
    }
    _depth = 0;
    enableInput(true);
    disarmSafetyTimeout();
}

// Restarted by every blocking start, so the newest blocking request gets the whole time.
void LoadingPop::armSafetyTimeout() {
    disarmSafetyTimeout();
    rootScene()->scheduleOnce(
        [this](float) {
            engine::log("LoadingPop: no finish within %.0f s, input is given back",
                        kBlockingSafetySeconds);
            clear();
        },
        kBlockingSafetySeconds, kSafetyKey);
}

void LoadingPop::disarmSafetyTimeout() { rootScene()->unschedule(kSafetyKey); }

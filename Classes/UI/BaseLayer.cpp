/*
 * Follows the back key while a layer is on stage and animates a toast. onEnter registers a
 * keyboard listener that hands released keys to onBackKey, and onExit takes it away. A first press
 * there shows a toast through makeToastText; a second soon after quits through JniController. The
 * toast's two nodes are made together once, kept in members and started again by later calls.
 */
#include "UI/BaseLayer.h"

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "Platform/JniController.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EaseSineIn.h"
#include "engine/EaseSineOut.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/MoveBy.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"

namespace {

constexpr float kToastFontSize = 24.0f;
const engine::Color4B kToastBackdropColor(130, 120, 120, 255);
constexpr float kToastPaddingWidth = 20.0f;
constexpr float kToastPaddingHeight = 15.0f;
constexpr float kToastRise = 200.0f;
constexpr float kBackKeyToastSeconds = 2.0f;

// Fade in over a fifth, hold, fade out; meanwhile rise, hold and sink back to the start.
engine::FiniteTimeAction* toastAnimation(float seconds) {
    // For a toast of 2 seconds d is 0.4: the opacity takes 0.4 + 0.6 + 1.0 = 2 seconds, the
    // movement 0.4 + 0.8 + 0.67 = 1.87, so the toast is back at its start just before it has faded
    // out.
    const float d = seconds / 5.0f;
    auto* opacity =
        engine::Sequence::create(engine::FadeIn::create(d), engine::DelayTime::create(1.5f * d),
                                 engine::FadeOut::create(2.5f * d));
    auto* movement = engine::Sequence::create(
        engine::EaseSineIn::create(engine::MoveBy::create(d, engine::Vec2(0.0f, kToastRise))),
        engine::DelayTime::create(2.0f * d),
        engine::EaseSineOut::create(
            engine::MoveBy::create(seconds / 3.0f, engine::Vec2(0.0f, -kToastRise))));
    return engine::Spawn::create(opacity, movement);
}

}  // namespace

void BaseLayer::onEnter() {
    // The flag is read on entering only; a change made on stage counts from the next onEnter.
    if (_backKeyEnabled) {
        _keyboardListener = engine::EventListenerKeyboard::create();
        _keyboardListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode keyCode,
                                                  engine::Event*) { onBackKey(keyCode); };
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(_keyboardListener.get(), this);
    }
    engine::Layer::onEnter();
}

void BaseLayer::onExit() {
    // Goes by the listener rather than the flag, so it is removed even if the flag has been
    // cleared since onEnter.
    if (_keyboardListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
            _keyboardListener.get());
        _keyboardListener = nullptr;
    }
    engine::Layer::onExit();
}

void BaseLayer::makeToastText(engine::Node* parent, const std::string& text, float seconds) {
    if (!_toastLabel) {
        createToast(parent, text);
    }
    // A toast restarted before the last one ended must not run two animations at once.
    _toastBackground->stopAllActions();
    _toastLabel->stopAllActions();
    for (engine::Node* node : {static_cast<engine::Node*>(_toastBackground.get()),
                               static_cast<engine::Node*>(_toastLabel.get())}) {
        // removeToast leaves the nodes hidden and an interrupted fade leaves them partly opaque,
        // so both properties are reset before the fade in.
        node->setVisible(true);
        node->setOpacity(0);
    }
    engine::FiniteTimeAction* animation = toastAnimation(seconds);
    _toastBackground->runAction(animation);
    // A running action keeps the state of the one node it moves, so the label needs a copy of its
    // own.
    _toastLabel->runAction(animation->clone());
}

void BaseLayer::removeToast() {
    // Only hides: the nodes stay with their parent and their actions are not stopped. createToast
    // sets both members, so testing the label covers the backdrop too.
    if (_toastLabel) {
        _toastLabel->setVisible(false);
        _toastBackground->setVisible(false);
    }
}

void BaseLayer::createToast(engine::Node* parent, const std::string& text) {
    _toastLabel = engine::Label::createWithSystemFont(text, GameConfig::instance().defaultFontPath,
                                                      kToastFontSize);
    _toastLabel->setTextColor(engine::Color4B::WHITE);
    _toastLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    const engine::Size labelSize = _toastLabel->getContentSize();
    // Both nodes are centred on one position, so the padding is split between opposite sides: a
    // label of 200 x 30 gets a backdrop of 220 x 45, 10 wider at each side and 7.5 higher above
    // and below.
    _toastBackground =
        engine::LayerColor::create(kToastBackdropColor, labelSize.width + kToastPaddingWidth,
                                   labelSize.height + kToastPaddingHeight);
    // Without this the layer would be placed by its lower left corner and not sit centred behind
    // the label.
    _toastBackground->setIgnoreAnchorPointForPosition(false);
    _toastBackground->setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    // The backdrop goes in first, so that the label is drawn over it.
    parent->addChild(_toastBackground.get());
    parent->addChild(_toastLabel.get());
    // A label 30 high has its centre at -30 and its backdrop's top at -7.5, so both start out of
    // view; the rise of 200 brings the centre to 170.
    const engine::Vec2 belowBottom(engine::Director::getInstance()->getVisibleSize().width / 2.0f,
                                   -labelSize.height);
    _toastBackground->setPosition(belowBottom);
    _toastLabel->setPosition(belowBottom);
}

void BaseLayer::onBackKey(engine::EventKeyboard::KeyCode keyCode) {
    if (keyCode != engine::EventKeyboard::KeyCode::KEY_BACK) {
        return;
    }
    engine::log("KEY_BACK");
    const std::uint64_t now = engine::Clock::nowMilliseconds();
    // Unsigned: if the clock is set back between two presses, the difference wraps to a huge value
    // and the press counts as a first one.
    const std::uint64_t diff = now - _lastBackKeyTime;
    engine::log("key back space %llu", static_cast<unsigned long long>(diff));
    // After a toast at 10000, a press at 11400 (1400) quits, while one at 11500 (1500) toasts
    // again and starts a new wait.
    if (diff >= kDoublePressMs) {
        _lastBackKeyTime = now;
        makeToastText(this, lang("double_tap_to_exit"), kBackKeyToastSeconds);
        return;
    }
    engine::log("key back space %llu, end", static_cast<unsigned long long>(diff));
    JniController::getInstance()->killGame();
}

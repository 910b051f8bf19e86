/*
 * Builds a round button with two hidden children, a digit label and a grey radial overlay, and
 * runs at most one timed state at a time. doCountDown and doCoolDown set a flag and schedule a
 * tick under the shared key; the ticks use up the remaining time and end in cancel, as does
 * leaving the stage during a count-down. The flags gate touches and decide when the enabled tint
 * may be shown.
 */
#include "UI/ButtonVoice.h"

#include <new>
#include <string>
#include <utility>

#include "UI/SkinManager.h"
#include "Util/ISingleton.h"
#include "Util/truncate_nonnegative.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"

namespace {

constexpr float kCountDownFontSize = 50;
constexpr float kCountDownRaise = 5;
constexpr float kCoolDownStartPercent = 99.9f;

std::string wholeSeconds(float seconds) {
    return std::to_string(truncate_nonnegative<unsigned>(seconds));
}

}  // namespace

ButtonVoice* ButtonVoice::create() {
    auto* button = new (std::nothrow) ButtonVoice();
    return engine::finishCreate(button, button && button->init());
}

bool ButtonVoice::init() {
    if (!initWithUISkin(SkinManager::BtnRecordAudio)) {
        return false;
    }
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);

    _countDownLabel = engine::Label::createWithSystemFont(
        "", "Arial", kCountDownFontSize, engine::Size::ZERO, engine::TextHAlignment::CENTER,
        engine::TextVAlignment::CENTER);
    engine::Sprite* overlay = engine::Sprite::create();
    ISingleton<SkinManager>::instance().loadUISkin(SkinManager::BtnRecordAudio, overlay);
    _coolDownTimer = engine::ProgressTimer::create(overlay);
    if (!_countDownLabel || !_coolDownTimer) {
        return false;
    }
    _countDownLabel->setColor(engine::Color3B::GREEN);
    _countDownLabel->setVisible(false);
    _countDownLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _countDownLabel->setPosition(centre.x, centre.y + kCountDownRaise);
    addChild(_countDownLabel);

    _coolDownTimer->setColor(engine::Color3B::GRAY);
    _coolDownTimer->setVisible(false);
    _coolDownTimer->setReverseDirection(true);
    _coolDownTimer->setPosition(centre);
    addChild(_coolDownTimer);
    return true;
}

bool ButtonVoice::hit(const engine::Vec2& point) {
    return BasicRoundButton::hit(point) && _buttonEnabled && !busy();
}

void ButtonVoice::changeButtonState(bool enabled) {
    _buttonEnabled = enabled;
    // A running timed state keeps its own tint; cancel applies the tint of the new flag when that
    // state ends.
    if (!busy()) {
        showStateTint();
    }
}

void ButtonVoice::doCountDown(float seconds, std::function<void()> completion) {
    if (busy()) {
        engine::log("Doing stuff , can not doCountDown now!");
        return;
    }
    _countDownRemain = seconds;
    _countingDown = true;
    _countDownCallback = std::move(completion);
    setColor(engine::Color3B::GRAY);
    _countDownLabel->setString(wholeSeconds(seconds));
    _countDownLabel->setVisible(true);
    schedule([this](float dt) { tickCountDown(dt); }, kTimerKey);
}

void ButtonVoice::doCoolDown(float seconds) {
    if (busy()) {
        engine::log("Doing stuff , can not doCoolDown now!");
        return;
    }
    _coolDownRemain = seconds;
    _coolingDown = true;
    setColor(engine::Color3B::WHITE);
    _coolDownTimer->setPercentage(kCoolDownStartPercent);
    _coolDownTimer->setVisible(true);
    // Spreads the starting 99.9 percent over the whole time: for 10 seconds that is 9.99 percent
    // per second, so a tick of 0.5 seconds takes off 4.995.
    const float percentPerSecond = kCoolDownStartPercent / seconds;
    schedule([this, percentPerSecond](float dt) { tickCoolDown(dt, percentPerSecond); }, kTimerKey);
}

void ButtonVoice::onExit() {
    // Done before the base class handles the exit. A cool-down has no completion to run and is
    // left as it is.
    if (_countingDown) {
        cancel();
    }
    BasicRoundButton::onExit();
}

void ButtonVoice::cancel() {
    // One key serves both states, so this stops whichever runs; with neither running, cancel only
    // restores the tint.
    unschedule(kTimerKey);
    if (_coolingDown) {
        _coolingDown = false;
        _coolDownTimer->setVisible(false);
    }
    const bool countDownEnded = _countingDown;
    if (_countingDown) {
        _countingDown = false;
        _countDownLabel->setVisible(false);
    }
    // Flags and tint are settled before the completion runs, so that a doCoolDown called from it
    // passes the busy check and its white tint is not overwritten.
    showStateTint();
    if (countDownEnded && _countDownCallback) {
        // A copy, so that a completion which starts a new count-down may replace the stored
        // one while it runs.
        const std::function<void()> completion = _countDownCallback;
        completion();
    }
}

void ButtonVoice::tickCountDown(float dt) {
    _countDownRemain -= dt;
    if (_countDownRemain < 0) {
        cancel();
        return;
    }
    // One is added before truncating: 9.9 seconds left read 10 and 0.4 left read 1, so a tick
    // never shows 0.
    _countDownLabel->setString(wholeSeconds(_countDownRemain + 1));
}

void ButtonVoice::tickCoolDown(float dt, float percentPerSecond) {
    _coolDownRemain -= dt;
    if (_coolDownRemain < 0) {
        cancel();
        return;
    }
    _coolDownTimer->setPercentage(_coolDownTimer->getPercentage() - dt * percentPerSecond);
}

void ButtonVoice::showStateTint() {
    setColor(_buttonEnabled ? engine::Color3B::WHITE : engine::Color3B::GRAY);
}

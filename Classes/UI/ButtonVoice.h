// The voice button of the battle: enabled or disabled by its owner, and two timed states during
// which it answers no touch: a count-down in large digits while the player records and a
// cool-down shown as a shrinking radial overlay. Main thread only.
#pragma once

#include <functional>

#include "UI/BasicRoundButton.h"

namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine

class ButtonVoice : public BasicRoundButton {
public:
    // The one schedule key of both timed states, shared by every voice button.
    static constexpr const char* kTimerKey = "_342VoiceRecord_90";

    static ButtonVoice* create();
    bool init() override;

    // Also false while disabled, counting down or cooling down.
    bool hit(const engine::Vec2& point) override;

    // White when enabled, grey when not; while a timed state runs only the flag changes.
    void changeButtonState(bool enabled);
    // Refused, with a log line, while a timed state runs; the refused completion never runs.
    void doCountDown(float seconds, std::function<void()> completion);
    void doCoolDown(float seconds);
    // Ends the timed state that runs; a count-down's completion runs last, so it may start the
    // cool-down.
    void cancel();
    // A count-down cut short by leaving the screen still completes: its completion may stop
    // what it started (a recording), which nothing else would.
    void onExit() override;

    bool isEnabled() const { return _buttonEnabled; }
    bool isCountingDown() const { return _countingDown; }
    bool isCoolingDown() const { return _coolingDown; }
    engine::Label* getCountDownLabel() const { return _countDownLabel; }
    engine::ProgressTimer* getCoolDownTimer() const { return _coolDownTimer; }

protected:
    ButtonVoice() = default;

private:
    void tickCountDown(float dt);
    void tickCoolDown(float dt, float percentPerSecond);
    void showStateTint();
    bool busy() const { return _countingDown || _coolingDown; }

    float _countDownRemain = 0;
    float _coolDownRemain = 0;
    bool _buttonEnabled = false;
    bool _countingDown = false;
    bool _coolingDown = false;
    engine::Label* _countDownLabel = nullptr;
    engine::ProgressTimer* _coolDownTimer = nullptr;
    std::function<void()> _countDownCallback;
};

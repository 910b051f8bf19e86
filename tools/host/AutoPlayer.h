// Plays like a person while nothing is drawn, through touches put into the view on the real
// screens: the tutorial's three steps, the hall's start button, the battle's stick, split and
// eject buttons and its rebirth dialog, then the result screen and the ranking list's back
// button, and again from the lobby. The screen on stage chooses each frame's step; a person's
// pause comes before every action.
#pragma once

#include "tools/host/Finger.h"
#include "tools/host/Screens.h"

class GuideScene;
class InteractLayer;
class LoginScene;
class RankView;
class WorldScene;

class AutoPlayer {
public:
    // A person's pauses in battle: between two manoeuvres, which take turns (a split, then an
    // eject), and in the rebirth dialog before taking the rebirth.
    static constexpr float kManoeuvreSeconds = 8.0f;
    static constexpr float kRebirthSeconds = 1.5f;

    // Once a frame of `dt` seconds, after the frame's step.
    void afterFrame(float dt);

private:
    void playTutorial(const GuideScene& tutorial);
    void playLobby(const LoginScene& lobby);
    void playBattle(const WorldScene& battle);
    void playResult();
    void playRanking(const RankView& ranking);

    void steer(const InteractLayer& controls);
    void splitOrEject(const InteractLayer& controls);
    void takeRebirth(const InteractLayer& controls);

    // A new part of the screen to look at (a tutorial step, the rebirth dialog): a person
    // pauses before acting on it.
    void lookAt(const engine::Node* part);
    bool rested(float seconds) const { return _sinceAction >= seconds; }
    // Logs the action and starts the next pause.
    void acted(const char* action);

    // The stick's finger, and the one that taps everything else.
    Finger _stick{1};
    Finger _hand{2};
    const engine::Node* _screen = nullptr;
    ScreenKind _kind = ScreenKind::None;
    const engine::Node* _part = nullptr;
    float _sinceAction = 0.0f;
    // Splits and ejects take turns.
    bool _splitNext = true;
    // Whether this battle has been steered yet: the log tells the first move.
    bool _steered = false;
    // Whether this lobby's start button has been pressed already.
    bool _startPressed = false;
};

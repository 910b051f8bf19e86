// Logs what a person would see change in a headless session: the screen in the screen slot, the
// tutorial's step, the game state (login, reconnecting, phase, life) and the own place on the
// result screen.
#pragma once

#include <string>

class GuideLayer;

namespace engine {
class Node;
}  // namespace engine

class SessionWatcher {
public:
    // Once a frame, after the frame's step.
    void afterFrame();

private:
    void watchScreen(const engine::Node* screen);
    void watchTutorialStep(const engine::Node* screen);

    const engine::Node* _screen = nullptr;
    const GuideLayer* _tutorialStep = nullptr;
    std::string _screenName;
    std::string _state;
};

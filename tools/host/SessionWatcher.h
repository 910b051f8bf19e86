// Logs what a person would see change in a headless session: the screen in the screen slot, the
// game state (login, reconnecting, phase, life) and the own place on the result screen.
#pragma once

#include <string>

namespace engine {
class Node;
}  // namespace engine

class SessionWatcher {
public:
    // Once a frame, after the frame's step.
    void afterFrame();

    // The game state in a few words.
    static std::string describeState();
    // The own entry of the last game's ranking in a few words.
    static std::string describeResult();

private:
    const engine::Node* _screen = nullptr;
    std::string _screenName;
    std::string _state;
};

// Logs what a person would see change in a headless session: the screen in the screen slot and
// the game state (connection, login, phase, life).
#pragma once

#include <string>

namespace engine {
class Node;
}  // namespace engine

class SessionWatcher {
public:
    // Once a frame, after the frame's step.
    void afterFrame();

    // The class name of a node, as the log shows it.
    static std::string nameOf(const engine::Node* node);
    // The game state in a few words.
    static std::string describeState();

private:
    const engine::Node* _screen = nullptr;
    std::string _screenName;
    std::string _state;
};

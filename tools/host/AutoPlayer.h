// Plays like a person while nothing is drawn: once logged in it starts a game from the lobby,
// steers its balls toward the nearest pellet, and leaves the result screen for the lobby again.
// It uses the calls the screens make (GameManager's screen changes, the hub's move command).
#pragma once

namespace engine {
class Node;
}  // namespace engine

class AutoPlayer {
public:
    // Once a frame of `dt` seconds, after the frame's step.
    void afterFrame(float dt);

    // The stick's direction toward the nearest pellet from the own balls' centre, in radians
    // counter-clockwise from +x, on the wrapping world; false without a ball or a pellet.
    static bool headingToNearestPellet(float& angle);

private:
    void steer();

    const engine::Node* _screen = nullptr;
    // Seconds on the present screen, and since the last move.
    float _onScreen = 0.0f;
    float _sinceMove = 0.0f;
    // Whether this screen's battle has been steered yet: the log tells the first move.
    bool _steered = false;
};

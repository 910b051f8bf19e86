// The host's first screen while the game's loading screen is still a placeholder: the start-up
// road in its least form. With the server selector the host handed to the hub, it starts the
// hub once the selector names a server, ticks the hub every frame and opens the lobby once the
// login has succeeded. Remove it when the loading screen is built.
#pragma once

#include "engine/Node.h"

class StartupScreen : public engine::Node {
public:
    // Null when the initialisation fails.
    static StartupScreen* create();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    StartupScreen() = default;

private:
    bool _hubStarted = false;
};

// The application object the engine drives: the launch sets up the view and the frame, the
// debug counters and the screen switcher and shows the first screen; entering the background
// and the foreground stop and start the frame loop and tell the sound and data layers.
#pragma once

#include "engine/Application.h"

class GameApplication : private engine::Application {
public:
    GameApplication() = default;

private:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// While it lives, one of the game's screens is made by a stand-in that counts the screen
// changes to it and makes nothing, so a test of the hub can let a change run without building
// the screen; the screen's factory is restored afterwards.
#pragma once

#include "GameManager.h"

class ScreenStandIn {
public:
    explicit ScreenStandIn(GameManager::Screen screen)
        : screen_(screen),
          previous_(ISingleton<GameManager>::instance().setScreenFactory(screen, [this] {
              ++changes_;
              return nullptr;
          })) {}
    ~ScreenStandIn() { ISingleton<GameManager>::instance().setScreenFactory(screen_, previous_); }
    ScreenStandIn(const ScreenStandIn&) = delete;
    ScreenStandIn& operator=(const ScreenStandIn&) = delete;

    int changes() const { return changes_; }

private:
    GameManager::Screen screen_;
    GameManager::ScreenFactory previous_;
    int changes_ = 0;
};

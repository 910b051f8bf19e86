// The screen switcher as each test finds it: its root scene running on a fresh director, both
// slots empty, no music chosen and the game's own screens; afterwards the director is reset.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameManager.h"
#include "engine/AudioEngine.h"

class ScreenSwitchFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static GameManager& screens() { return ISingleton<GameManager>::instance(); }
    static engine::Node* slot(SceneSlot which) { return screens().getSlot(which); }
    // The only child of the screen slot, or null when it holds none or several.
    static engine::Node* currentScreen();
    // The music files asked to play since the test began, in order.
    static std::vector<std::string> musicPlayed();
    static void endFrame();
    // Empties both slots on a fresh director and forgets the music; the screens stay as set.
    static void freshStage();
};

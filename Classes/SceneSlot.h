// The slot containers of the screen switcher's root scene: the current screen below, the
// pop-ups above it.
#pragma once

enum class SceneSlot : int {
    MAIN = 0,
    OVERLAY = 1,
};

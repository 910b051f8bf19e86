// The screen switcher's root scene running on a fresh 852 x 640 stage with both slots empty, and
// the shipped common atlas (the spinner's and the message box's frames) loaded unless a test
// takes them out.
#pragma once

#include <vector>

#include "engine/Node.h"
#include "support/ScreenSwitchFixture.h"

class OverlayFixture : public ScreenSwitchFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps the director `frames` times by `dt`.
    static void step(float dt, int frames = 1);
    static engine::Node* overlay() { return slot(SceneSlot::OVERLAY); }
    static const std::vector<engine::Node*>& overlayNodes() { return overlay()->getChildren(); }
};

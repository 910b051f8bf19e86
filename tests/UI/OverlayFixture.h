// The screen switcher's root scene running on a fresh 852 x 640 stage with both slots empty, and
// the shipped common atlas (the spinner's and the message box's frames) loaded unless a test
// takes them out.
#pragma once

#include <vector>

#include "GameManager.h"
#include "engine/Node.h"
#include "support/EngineFixture.h"

class OverlayFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static engine::Node* overlay() { return GameManager::instance().getSlot(SceneSlot::OVERLAY); }
    static const std::vector<engine::Node*>& overlayNodes() { return overlay()->getChildren(); }
    static bool inputEnabled();
};

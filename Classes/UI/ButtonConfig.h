// The configuration button of the battle, which opens the exit prompt. It sizes itself from the
// visible height and answers touches within twice its drawn radius.
#pragma once

#include "UI/BasicRoundButton.h"

class ButtonConfig : public BasicRoundButton {
public:
    static ButtonConfig* create();
    bool init() override;

    bool hit(const engine::Vec2& point) override;

protected:
    ButtonConfig() = default;
};

// The round button that splits the player's balls; its owner sizes it with setSize (until then
// nothing hits).
#pragma once

#include "UI/BasicRoundButton.h"

class ButtonSplit : public BasicRoundButton {
public:
    static ButtonSplit* create();
    bool init() override;

protected:
    ButtonSplit() = default;
};

// The round button that ejects mass; its owner sizes it with setSize (until then nothing hits).
#pragma once

#include "UI/BasicRoundButton.h"

class ButtonEmit : public BasicRoundButton {
public:
    static ButtonEmit* create();
    bool init() override;

protected:
    ButtonEmit() = default;
};

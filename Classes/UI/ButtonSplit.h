// The round button that splits the player's balls; its owner sizes it with setSize (until then
// nothing hits).
#pragma once

#include "UI/BasicRoundButton.h"

class ButtonSplit : public BasicRoundButton {
public:
    static ButtonSplit* create();
    bool init() override;

    // Sized and placed as the battle shows it on a screen of `screen`, in the bottom right
    // corner; the tutorial puts its button in the very same place.
    void placeAsInBattle(const engine::Size& screen);

protected:
    ButtonSplit() = default;
};

// The user information dialog, a stand-in that only remembers which tab it opened on (0 the
// information, 1 the skin and effect choice) until the dialog itself is built.
#pragma once

#include "UI/BaseCCBLayer.h"

class UserBGView : public BaseCCBLayer {
public:
    // Null when the initialisation fails.
    static UserBGView* create(int tab);

    int getTab() const { return _tab; }

private:
    UserBGView() = default;

    int _tab = 0;
};

// The settings page, an empty dialog until the page itself is built.
#pragma once

#include "UI/BaseCCBLayer.h"

class SettingView : public BaseCCBLayer {
public:
    // Null when the initialisation fails.
    static SettingView* create();

private:
    SettingView() = default;
};

// The shop, an empty screen in a plain node until the shop itself is built.
#pragma once

#include "UI/BaseCCBLayer.h"

class ShopView : public BaseCCBLayer {
public:
    // A plain node holding a new shop; null when either could not be made.
    static engine::Node* scene();

private:
    ShopView() = default;
};

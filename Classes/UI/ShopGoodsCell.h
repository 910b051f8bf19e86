// One goods of a shop page: a tap on its picture opens the goods' detail view above the shop.
// Its touches are not swallowed, so the same finger also pages the shop's list.
#pragma once

#include "UI/ShopGoodsView.h"

class ShopGoodsCell : public ShopGoodsView {
public:
    // How far a tap may move on either axis before it counts as a drag.
    static constexpr float kTapTolerance = 10.0f;

    // Null when the cell could not be made.
    static ShopGoodsCell* create(MallItem goods);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    ShopGoodsCell();
};

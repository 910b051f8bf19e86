// The pop-up of one goods above the shop: a larger preview, a description for free goods and a
// buy button whose purchase also rebuilds the shop's list. It takes every touch while it is
// open and closes on one that ends outside its panel.
#pragma once

#include "UI/ShopGoodsView.h"
#include "engine/Scale9Sprite.h"

class ShopGoodsDetailView : public ShopGoodsView {
public:
    // Null when the view could not be made.
    static ShopGoodsDetailView* create(MallItem goods);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;
    void setData(const MallItem& goods) override;

    // Bound from the layout document; each may be null when the document lacks it.
    CCSafeObject<engine::Scale9Sprite> m_touchBg;
    CCSafeObject<engine::Label> m_describe;

private:
    ShopGoodsDetailView();
};

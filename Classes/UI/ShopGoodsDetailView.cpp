/*
 * Enlarges one goods into a pop-up built on ShopGoodsView, which does the loading, buying and
 * touch registration. This part claims every touch, closes the view on a release outside the panel
 * and binds two further layout members. Its setData() is called from the base's init(), after the
 * layout has been loaded.
 */
#include "UI/ShopGoodsDetailView.h"

#include <new>

#include "Data/LocaleManager.h"
#include "UI/ControlUtil.h"
#include "UI/LayoutBinding.h"

ShopGoodsDetailView* ShopGoodsDetailView::create(MallItem goods) {
    auto* view = new (std::nothrow) ShopGoodsDetailView();
    return engine::finishCreate(view, view && view->init(std::move(goods)));
}

namespace {

GoodsPreviewLook detailPreview() {
    GoodsPreviewLook look;
    look.motion = BallSpeedItem{-0.5, 0.05, 0.1};
    look.effectBodyWidth = 160.0f;
    look.sporeWidth = 80.0f;
    look.skinWidth = 200.0f;
    look.effectRadius = 80.0;
    return look;
}

}  // namespace

ShopGoodsDetailView::ShopGoodsDetailView()
    : ShopGoodsView(Settings{"ShopGoodsDetailView", /*swallowsTouches=*/true,
                             /*rebuildsShop=*/true, detailPreview()}) {}

bool ShopGoodsDetailView::onTouchBegan(engine::Touch*) { return true; }

void ShopGoodsDetailView::onTouchEnded(engine::Touch* touch) {
    // Without its panel every touch lands outside, so the view can still be closed.
    if (ControlUtil::isTouchInside(m_touchBg.get(), touch, 0)) {
        return;
    }
    closeLayer();
}

bool ShopGoodsDetailView::onAssignCCBMemberVariable(engine::Ref* target,
                                                    const std::string& memberName,
                                                    engine::Node* node) {
    // The names added here are tried first; the rest, such as m_buy, fall through to the base's
    // table.
    if (target == this &&
        bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                         {{"m_touchBg", m_touchBg}, {"m_describe", m_describe}})) {
        return true;
    }
    return ShopGoodsView::onAssignCCBMemberVariable(target, memberName, node);
}

void ShopGoodsDetailView::setData(const MallItem& goods) {
    ShopGoodsView::setData(goods);
    setMemberText(m_describe, lang("free_experience"));
    // The description is meant for free goods: with a price of 0 it stays, with 30 it is hidden.
    if (goods.price.pay_point != 0) {
        setMemberVisible(m_describe, false);
    }
}

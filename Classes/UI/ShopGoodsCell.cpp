/*
 * Shows a goods preview in a shop page and tells taps from drags: a touch is claimed on the
 * picture, and its release opens ShopGoodsDetailView only if it ends on the picture and close to
 * where it began.
 */
#include "UI/ShopGoodsCell.h"

#include <cmath>
#include <new>

#include "GameManager.h"
#include "UI/ControlUtil.h"
#include "UI/ShopGoodsDetailView.h"
#include "engine/Director.h"
#include "engine/Touch.h"

ShopGoodsCell* ShopGoodsCell::create(MallItem goods) {
    auto* cell = new (std::nothrow) ShopGoodsCell();
    return engine::finishCreate(cell, cell && cell->init(std::move(goods)));
}

namespace {

GoodsPreviewLook cellPreview() {
    GoodsPreviewLook look;
    look.motion = BallSpeedItem{-0.5, 0.05, 0.1};
    look.backdrop = true;
    look.effectBodyWidth = 120.0f;
    look.sporeWidth = 60.0f;
    look.skinWidth = 160.0f;
    look.effectRadius = 60.0;
    return look;
}

}  // namespace

ShopGoodsCell::ShopGoodsCell()
    : ShopGoodsView(Settings{"ShopGoodsCell", /*swallowsTouches=*/false, /*rebuildsShop=*/false,
                             cellPreview()}) {}

bool ShopGoodsCell::onTouchBegan(engine::Touch* touch) {
    return ControlUtil::isTouchInside(m_goodsIcon.get(), touch, 0);
}

// Only the distance between start and end counts, on each axis apart: a release 10 units to the
// right and 8 down is still a tap, one 11 units to the side is a drag.
void ShopGoodsCell::onTouchEnded(engine::Touch* touch) {
    const engine::Vec2 moved = touch->getLocation() - touch->getStartLocation();
    if (!ControlUtil::isTouchInside(m_goodsIcon.get(), touch, 0) ||
        std::fabs(moved.x) > kTapTolerance || std::fabs(moved.y) > kTapTolerance) {
        return;
    }
    ShopGoodsDetailView* detail = ShopGoodsDetailView::create(_goods);
    if (!detail) {
        return;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    detail->setPosition(window.width / 2.0f, window.height / 2.0f);
    ISingleton<GameManager>::instance().addSceneBySlot(SceneSlot::MAIN, detail, false);
}

/*
 * Fills a list page with goods cells; setData() empties the page first, so the table can reuse one
 * page object for another index.
 */
#include "UI/ShopGoodsNewCell.h"

#include <new>

#include "UI/ShopGoodsCell.h"
#include "UI/ShopView.h"

ShopGoodsNewCell* ShopGoodsNewCell::create(std::vector<MallItem> goods) {
    auto* cell = new (std::nothrow) ShopGoodsNewCell(std::move(goods));
    return engine::finishCreate(cell, cell && cell->init());
}

bool ShopGoodsNewCell::init() {
    if (!engine::TableViewCell::init()) {
        return false;
    }
    _content = engine::Node::create();
    if (!_content) {
        return false;
    }
    _content->setContentSize(engine::Size(ShopView::kPageWidth, ShopView::kPageHeight));
    _content->setAnchorPoint(engine::Vec2::ZERO);
    addChild(_content);
    return true;
}

void ShopGoodsNewCell::setData(long page) {
    _content->removeAllChildren();
    // Checked before the cast below, which would turn a negative page into a huge index.
    if (page < 0) {
        return;
    }
    for (int k = 0; k < ShopView::kGoodsPerPage; ++k) {
        // With 10 goods, page 2 starts at 2 * 4 = 8 and shows goods 8 and 9; index 10 ends the
        // loop.
        const auto index = static_cast<std::size_t>(page) * ShopView::kGoodsPerPage + k;
        if (index >= _goods.size()) {
            return;
        }
        if (ShopGoodsCell* cell = ShopGoodsCell::create(_goods[index])) {
            cell->setPosition(kFirstCellX + kCellSpacing * k, kCellY);
            _content->addChild(cell);
        }
    }
}

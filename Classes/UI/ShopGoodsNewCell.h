// One page of the shop's list: up to four goods cells side by side, from the shop's goods list
// as it was when the page was made.
#pragma once

#include <vector>

#include "Data/MallList.h"
#include "engine/TableViewCell.h"

class ShopGoodsNewCell : public engine::TableViewCell {
public:
    // The goods cells' centres along a page.
    static constexpr float kFirstCellX = 125.0f;
    static constexpr float kCellSpacing = 270.0f;
    static constexpr float kCellY = 185.0f;

    // Null when the page could not be made.
    static ShopGoodsNewCell* create(std::vector<MallItem> goods);
    bool init() override;

    // Shows the goods of `page`; a page past the end of the list stays empty.
    void setData(long page);
    engine::Node* getContent() const { return _content; }

private:
    explicit ShopGoodsNewCell(std::vector<MallItem> goods) : _goods(std::move(goods)) {}

    std::vector<MallItem> _goods;
    // A child of the cell, so the cell owns it.
    engine::Node* _content = nullptr;
};

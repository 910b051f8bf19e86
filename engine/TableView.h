// A scroll view of cells, one after another along its direction (vertical unless set
// horizontal), sized and made by its data source. Only the cells that overlap the view exist
// in the container; a cell that leaves the view goes into the reusable queue, where the data
// source can take it back with dequeueCell. Vertical tables fill from the bottom up (cell 0 at
// the bottom) or from the top down; the content is at least as long as the view, and the first
// reload shows its top (or its left end). A touch that ends on a cell without dragging the
// table reaches the delegate.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/ScrollView.h"

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // The data source is not retained.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;

    bool initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    // Not retained; it also hears the scrolling.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return _tableDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

    // Asks the data source again for the count, the sizes and the visible cells; the cells
    // shown go into the reusable queue first.
    void reloadData();
    // A cell from the reusable queue, or null when it is empty.
    TableViewCell* dequeueCell();
    // The cell showing `index`, or null when that cell is not in the view.
    TableViewCell* cellAtIndex(std::size_t index) const;
    // The count of the last reload.
    std::size_t getNumberOfCells() const { return _starts.empty() ? 0 : _starts.size() - 1; }

protected:
    TableView() = default;
    void offsetChanged() override;
    void touchEnded(Touch* touch) override;

private:
    bool isHorizontal() const { return getDirection() == Direction::HORIZONTAL; }
    // Distance along the table of a point in the container, from the first cell's edge.
    float alongOf(const Vec2& pointInContainer) const;
    Vec2 cellOrigin(std::size_t index) const;
    std::size_t indexAt(const Vec2& pointInContainer) const;
    void measureCells();
    void showVisibleCells();
    void recycle(TableViewCell* cell);

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::BOTTOM_UP;
    // Where each cell starts along the table, then where the last one ends.
    std::vector<float> _starts;
    // The cells in the view, by index; the container holds them.
    std::vector<TableViewCell*> _cellsUsed;
    // Retained until taken back or the table goes.
    std::vector<TableViewCell*> _cellsFreed;
    bool _reloaded = false;
};

}  // namespace engine

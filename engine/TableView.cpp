/*
 * Lays cells out along one axis and keeps only those overlapping the view in the container. A
 * reload recycles the cells shown, measures all sizes into _starts and fetches the visible cells;
 * each later change of offset runs showVisibleCells again. Cell positions, visibility and touch
 * lookup all rest on _starts, so after the data changes they are out of date until reloadData
 * runs. A cell in _cellsUsed is held by the container, and one in _cellsFreed by a reference of
 * the table's own.
 */
#include "engine/TableView.h"

#include <algorithm>
#include <new>

#include "engine/Log.h"
#include "engine/TableViewCell.h"
#include "engine/TableViewDataSource.h"
#include "engine/TableViewDelegate.h"
#include "engine/Touch.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new (std::nothrow) TableView();
    return finishCreate(table, table && table->initWithDataSource(dataSource, viewSize));
}

TableView::~TableView() {
    for (TableViewCell* cell : _cellsFreed) {
        // Gives back the reference taken in recycle. Cells in _cellsUsed are not released here
        // because the table holds no reference of its own to them.
        cell->release();
    }
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!initWithViewSize(viewSize, nullptr)) {
        return false;
    }
    _dataSource = dataSource;
    setDirection(Direction::VERTICAL);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    _tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_fillOrder == order) {
        return;
    }
    _fillOrder = order;
    // Before the first reload nothing is laid out, so storing the order is enough.
    if (_reloaded) {
        reloadData();
    }
}

void TableView::reloadData() {
    // Ends because recycle takes the cell out of _cellsUsed. The old cells must go first, as their
    // indexes and positions belong to the previous measurement.
    while (!_cellsUsed.empty()) {
        recycle(_cellsUsed.back());
    }
    measureCells();
    // Only the first reload moves the table to its start; later ones do not reset the offset here.
    if (!_reloaded) {
        _reloaded = true;
        setContentOffset(isHorizontal() ? Vec2::ZERO : Vec2(0.0f, minContainerOffset().y));
    }
    showVisibleCells();
}

void TableView::measureCells() {
    const std::size_t count = _dataSource ? _dataSource->numberOfCells(this) : 0;
    // Holds running sums with a leading zero: sizes 40, 60 and 50 give 0, 40, 100, 150. There is
    // one more entry than cells, so back() is valid even for an empty table.
    _starts.assign(1, 0.0f);
    for (std::size_t index = 0; index < count; ++index) {
        const Size size = _dataSource->sizeForCellAtIndex(this, index);
        _starts.push_back(_starts.back() + (isHorizontal() ? size.width : size.height));
    }
    const Size& view = getViewSize();
    const float length = _starts.back();
    // Only the content is stretched to fill the view. With cells 150 long in a view of 200,
    // _starts still ends at 150, so the spare 50 belongs to no cell.
    setContentSize(isHorizontal() ? Size(std::max(length, view.width), view.height)
                                  : Size(view.width, std::max(length, view.height)));
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) {
        return nullptr;
    }
    TableViewCell* cell = _cellsFreed.front();
    _cellsFreed.erase(_cellsFreed.begin());
    // The queue's reference lasts until the frame ends, long enough to be added again.
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(std::size_t index) const {
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->getIndex() == index) {
            return cell;
        }
    }
    return nullptr;
}

void TableView::offsetChanged() {
    showVisibleCells();
    ScrollView::offsetChanged();
}

float TableView::alongOf(const Vec2& pointInContainer) const {
    if (isHorizontal()) {
        return pointInContainer.x;
    }
    // The container's y grows upwards, so top-down order measures from the top: at content height
    // 500, y = 460 is 40 along the table.
    return _fillOrder == VerticalFillOrder::TOP_DOWN ? getContentSize().height - pointInContainer.y
                                                     : pointInContainer.y;
}

Vec2 TableView::cellOrigin(std::size_t index) const {
    if (isHorizontal()) {
        return Vec2(_starts[index], 0.0f);
    }
    // A cell is placed by its lower edge, which in top-down order is where it ends: a cell from 40
    // to 100 in content 500 high goes at y = 400.
    return Vec2(0.0f, _fillOrder == VerticalFillOrder::TOP_DOWN
                          ? getContentSize().height - _starts[index + 1]
                          : _starts[index]);
}

std::size_t TableView::indexAt(const Vec2& pointInContainer) const {
    const float along = alongOf(pointInContainer);
    // Also rejects the spare space after the last cell, and keeps the search below from giving an
    // index out of range.
    if (getNumberOfCells() == 0 || along < 0.0f || along >= _starts.back()) {
        return TableViewCell::INVALID_INDEX;
    }
    // Finds the first start beyond the point and steps back one. With starts 0, 40, 100, a point
    // at 40 finds entry 2 and so gives cell 1.
    return static_cast<std::size_t>(std::upper_bound(_starts.begin(), _starts.end(), along) -
                                    _starts.begin() - 1);
}

void TableView::showVisibleCells() {
    const std::size_t count = getNumberOfCells();
    // The view's two edges along the table, in the cells' distances.
    const Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    // The container moves against the view: an offset of -300 with a view 200 high shows the
    // container from y = 300 to 500.
    const Vec2 low = Vec2::ZERO - offset;
    const Vec2 high = low + Vec2(view.width, view.height);
    const float edgeA = alongOf(low);
    const float edgeB = alongOf(high);
    // In top-down order the lower edge of the view is the farther one along the table, so the two
    // may arrive swapped.
    const float from = std::min(edgeA, edgeB);
    const float to = std::max(edgeA, edgeB);
    std::size_t first = 0;
    std::size_t end = 0;
    if (count > 0) {
        // Counts the cells that end at or before the view's near edge. With starts 0, 40, 100, 150
        // and a view from 40 to 100, first is 1 and end is 2: cells that merely touch an edge are
        // left out.
        first = static_cast<std::size_t>(
            std::upper_bound(_starts.begin() + 1, _starts.end(), from) - (_starts.begin() + 1));
        end = static_cast<std::size_t>(std::lower_bound(_starts.begin(), _starts.end() - 1, to) -
                                       _starts.begin());
    }
    // A copy, because recycle erases from _cellsUsed during the loop.
    const std::vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* cell : used) {
        if (cell->getIndex() < first || cell->getIndex() >= end) {
            recycle(cell);
        }
    }
    for (std::size_t index = first; index < end; ++index) {
        if (cellAtIndex(index)) {
            continue;
        }
        TableViewCell* cell = _dataSource->cellAtIndex(this, index);
        // The gap is not remembered, so the data source is asked for this index again at the next
        // pass while it is in view.
        if (!cell) {
            continue;
        }
        if (cell->getParent()) {
            log("TableView: the cell for index %zu is already in a tree", index);
            continue;
        }
        cell->setIndex(index);
        cell->setPosition(cellOrigin(index));
        getContainer()->addChild(cell);
        // Keeps _cellsUsed sorted by index, also when scrolling back brings in a cell that belongs
        // before the others.
        const auto place = std::upper_bound(_cellsUsed.begin(), _cellsUsed.end(), index,
                                            [](std::size_t wanted, const TableViewCell* other) {
                                                return wanted < other->getIndex();
                                            });
        _cellsUsed.insert(place, cell);
    }
}

void TableView::recycle(TableViewCell* cell) {
    _cellsUsed.erase(std::remove(_cellsUsed.begin(), _cellsUsed.end(), cell), _cellsUsed.end());
    // Retained before the removal, since the container's reference may be the last one; this
    // reference then belongs to the queue.
    cell->retain();
    getContainer()->removeChild(cell, false);
    cell->reset();
    _cellsFreed.push_back(cell);
}

void TableView::touchEnded(Touch* touch) {
    // Worked out before the base class handles the end of the touch, because it reads the tracking
    // and dragging state kept there.
    const bool tapped =
        isTracking(touch) && !isDragging() &&
        Rect(Vec2::ZERO, getViewSize()).containsPoint(convertTouchToNodeSpace(touch));
    ScrollView::touchEnded(touch);
    if (!tapped || !_tableDelegate) {
        return;
    }
    // Converted into the container's space, so the scroll offset is already accounted for. A touch
    // beyond the cells gives INVALID_INDEX, which matches no shown cell.
    TableViewCell* cell = cellAtIndex(indexAt(getContainer()->convertTouchToNodeSpace(touch)));
    if (cell) {
        _tableDelegate->cellTouched(this, cell);
    }
}

}  // namespace engine

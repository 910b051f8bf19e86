// What a table view asks of the object that owns its data.
#pragma once

#include <cstddef>

#include "engine/Types.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    // The size of the cell at `index`; by default every cell has the table's cell size.
    virtual Size sizeForCellAtIndex(TableView* table, std::size_t index) {
        (void)index;
        return sizeForCells(table);
    }
    virtual Size sizeForCells(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    // The cell that shows `index`: one from TableView::dequeueCell or a new one. Null leaves
    // the place empty.
    virtual TableViewCell* cellAtIndex(TableView* table, std::size_t index) = 0;
    virtual std::size_t numberOfCells(TableView* table) = 0;
};

}  // namespace engine

// What a table view tells the object that follows it: its scrolling, and taps on its cells.
#pragma once

#include "engine/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A touch began and ended on `cell` without dragging the table.
    virtual void cellTouched(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

}  // namespace engine

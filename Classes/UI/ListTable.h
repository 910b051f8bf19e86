// The scrolling table that fills a dialog's list node, as the shop, the invite list and the
// result chart use it.
#pragma once

#include <functional>

#include "engine/ScrollView.h"

namespace engine {
class Node;
class TableView;
class TableViewDataSource;
}  // namespace engine

// Makes a table of `source`'s cells as big as `list`, lets `beforeAdding` set it up, adds it to
// `list` and loads its cells. Null, with `list` untouched, when `list` or `source` is missing or
// the table cannot be made.
engine::TableView* fillWithTable(engine::Node* list, engine::TableViewDataSource* source,
                                 engine::ScrollView::Direction direction,
                                 const std::function<void(engine::TableView&)>& beforeAdding = {});

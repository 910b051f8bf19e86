/*
 * Puts a scrolling table into a placeholder node, at that node's content size, and returns null if
 * the node, the source or the table is lacking.
 */
#include "UI/ListTable.h"

#include "engine/TableView.h"

engine::TableView* fillWithTable(engine::Node* list, engine::TableViewDataSource* source,
                                 engine::ScrollView::Direction direction,
                                 const std::function<void(engine::TableView&)>& beforeAdding) {
    if (!list || !source) {
        return nullptr;
    }
    engine::TableView* table = engine::TableView::create(source, list->getContentSize());
    if (!table) {
        return nullptr;
    }
    table->setDirection(direction);
    // The optional hook runs before the rows load, so its settings already hold for the first
    // reload.
    if (beforeAdding) {
        beforeAdding(*table);
    }
    list->addChild(table);
    table->reloadData();
    return table;
}

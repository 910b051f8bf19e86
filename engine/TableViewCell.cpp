/*
 * Allocates without throwing and passes the result of init to finishCreate.
 */
#include "engine/TableViewCell.h"

#include <new>

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new (std::nothrow) TableViewCell();
    return finishCreate(cell, cell && cell->init());
}

}  // namespace engine

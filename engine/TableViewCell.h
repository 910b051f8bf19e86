// One cell of a table view: a plain node that remembers the index it shows. Cells that leave
// the view wait in the table's reusable queue with no index.
#pragma once

#include <cstddef>

#include "engine/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr std::size_t INVALID_INDEX = static_cast<std::size_t>(-1);

    static TableViewCell* create();

    std::size_t getIndex() const { return _index; }
    void setIndex(std::size_t index) { _index = index; }
    // Forgets the index, as the table does when it queues the cell for reuse.
    void reset() { _index = INVALID_INDEX; }

protected:
    TableViewCell() = default;

private:
    std::size_t _index = INVALID_INDEX;
};

}  // namespace engine

// Reads a packaged CSV file into a table from the first cell of each line to its other cells.
// Keys and cells are views into the loader's own copy of the text: valid while it lives and
// is not refilled.
#pragma once

#include <string>
#include <vector>

#include "Util/b_plus_plus_tree.h"
#include "Util/string_ref.h"

class ConfigLoader {
public:
    using cells_t = std::vector<string_ref<char>>;
    using table_t = b_plus_plus_tree<bpptree_map_config_t<string_ref<char>, cells_t, 11, 19>>;

    ConfigLoader() = default;
    ConfigLoader(const ConfigLoader&) = delete;
    ConfigLoader& operator=(const ConfigLoader&) = delete;

    // Starts from an empty table; false for an empty path and a missing or empty file. A file
    // that is missing, empty or no UTF-8 text is logged once.
    bool parseFile(std::string path);
    const table_t& getData() const { return _table; }

private:
    void addLine(string_ref<char> line);

    std::string _text;
    table_t _table;
};

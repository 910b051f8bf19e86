// Filling the content tables from packaged CSV files: rows in key order, lenient numeric cells
// (a missing or non-numeric cell reads 0).
#pragma once

#include <cstddef>
#include <vector>

#include "Data/ConfigLoader.h"
#include "Util/string_ref.h"
#include "Util/string_to_integer.h"

inline unsigned unsignedOf(string_ref<char> text) {
    return string_to_integer<char, unsigned>(text.data(), text.size());
}

inline unsigned unsignedCell(const ConfigLoader::cells_t& cells, std::size_t index) {
    return index < cells.size() ? unsignedOf(cells[index]) : 0u;
}

// Empties `table`, then calls fill(key, cells) for every row of the file in key order; false
// (with the table left empty) when the file cannot be read.
template <class Table, class Fill>
bool refillFromCsv(Table& table, const char* path, Fill&& fill) {
    table.clear();
    ConfigLoader loader;
    if (!loader.parseFile(path)) {
        return false;
    }
    for (const auto& [key, cells] : loader.getData()) {
        fill(key, cells);
    }
    return true;
}

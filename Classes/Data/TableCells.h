// Numeric cells of the packaged CSV tables: lenient, a missing or non-numeric cell reads 0.
#pragma once

#include <cstddef>
#include <vector>

#include "Util/string_ref.h"
#include "Util/string_to_integer.h"

inline unsigned unsignedOf(string_ref<char> text) {
    return string_to_integer<char, unsigned>(text.data(), text.size());
}

inline unsigned unsignedCell(const std::vector<string_ref<char>>& cells, std::size_t index) {
    return index < cells.size() ? unsignedOf(cells[index]) : 0u;
}

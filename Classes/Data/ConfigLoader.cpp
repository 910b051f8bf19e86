/*
 * Loads the whole text first, then files each line's trimmed cells under its key, so every view in
 * the table points into one buffer.
 */
#include "Data/ConfigLoader.h"

#include "Data/TextLines.h"

bool ConfigLoader::parseFile(std::string path) {
    // Goes before the refill of the text, which the old keys and cells still point into.
    _table.clear();
    if (!readTableText("ConfigLoader", path, _text)) {
        return false;
    }
    forEachLine(_text, [this](string_ref<char> line) { addLine(line); });
    return true;
}

// "key, cell ,cell": a line without a comma is its own key and its only cell.
void ConfigLoader::addLine(string_ref<char> line) {
    const size_t comma = line.find(',');
    const string_ref<char> key =
        (comma == string_ref<char>::npos ? line : line.substr(0, comma)).trim();
    const string_ref<char> rest = comma == string_ref<char>::npos ? line : line.substr(comma + 1);

    auto entry = _table.lower_bound(key);
    // A repeated key keeps its entry and gains cells: "a,1" and later "a,2" leave a with 1 and 2.
    if (entry == _table.end() || entry->first != key) {
        entry = _table.insert(entry, table_t::value_type(key, cells_t())).first;
    }
    cells_t& cells = entry->second;
    split_string_ref(rest, ",", [&cells](string_ref<char> cell) { cells.push_back(cell.trim()); });
}

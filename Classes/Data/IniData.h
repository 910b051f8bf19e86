// Reads key=value lines of a packaged text table. Keys and values are views into the object's
// own copy of the text.
#pragma once

#include <string>

#include "Util/b_plus_plus_tree.h"
#include "Util/string_ref.h"

class IniData {
public:
    using table_t =
        b_plus_plus_tree<bpptree_map_config_t<string_ref<char>, string_ref<char>, 14, 19>>;

    IniData() = default;
    // The text tables live in a hash map that moves them when it grows; a move keeps the views
    // valid. A copy would point into the other object's text, so there is none.
    IniData(IniData&& other);
    IniData& operator=(IniData&& other);
    IniData(const IniData&) = delete;
    IniData& operator=(const IniData&) = delete;

    // Starts from an empty table; false for an empty path and a missing or empty file. A file
    // that is missing, empty or no UTF-8 text is logged once.
    bool parseFile(std::string path);
    // The stored value, or the key itself when the table has none.
    std::string getValueForKey(std::string key) const;
    const table_t& getData() const { return _table; }

private:
    void parseText();
    void addLine(string_ref<char> line);

    table_t _table;
    std::string _text;
};

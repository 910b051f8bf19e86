#include "Data/IniData.h"

#include <utility>

#include "Data/TextLines.h"

IniData::IniData(IniData&& other) { *this = std::move(other); }

IniData& IniData::operator=(IniData&& other) {
    if (this == &other) {
        return *this;
    }
    const char* before = other._text.data();
    _text = std::move(other._text);
    _table = std::move(other._table);
    other._text.clear();
    other._table.clear();
    // A short text is stored inside the string object and moves with it: the views must be
    // rebuilt over the new characters.
    if (_text.data() != before) {
        parseText();
    }
    return *this;
}

bool IniData::parseFile(std::string path) {
    _table.clear();
    if (!readTableText("IniData", path, _text)) {
        return false;
    }
    parseText();
    return true;
}

std::string IniData::getValueForKey(std::string key) const {
    const auto found = _table.find(string_ref<char>(key));
    if (found == _table.end()) {
        return key;
    }
    return found->second.str();
}

void IniData::parseText() {
    _table.clear();
    forEachLine(_text, [this](string_ref<char> line) { addLine(line); });
}

// "key = value"; the value may hold further '='. A line without '=' maps to itself; the last
// line with a given key wins.
void IniData::addLine(string_ref<char> line) {
    const size_t equals = line.find('=');
    string_ref<char> key = line.trim();
    string_ref<char> value = key;
    if (equals != string_ref<char>::npos) {
        key = line.substr(0, equals).trim();
        value = line.substr(equals + 1).trim();
    }
    auto entry = _table.lower_bound(key);
    if (entry != _table.end() && entry->first == key) {
        entry->second = value;
        return;
    }
    _table.insert(entry, table_t::value_type(key, value));
}

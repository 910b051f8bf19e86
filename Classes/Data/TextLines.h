// Line cutting shared by the text-table readers.
#pragma once

#include <string>

#include "Util/string_ref.h"
#include "engine/FileUtils.h"

// The whole text of a packaged table; false for an empty path and a missing or empty file.
inline bool readTableText(const std::string& path, std::string& text) {
    if (path.empty()) {
        return false;
    }
    text = engine::FileUtils::getInstance().getStringFromFile(path);
    return !text.empty();
}

// Calls visit(line) for every non-empty line; CR, LF and CR LF all end a line.
template <class Visitor>
void forEachLine(const std::string& text, Visitor&& visit) {
    split_string_ref(string_ref<char>(text), "\r\n", [&visit](string_ref<char> line) {
        if (!line.empty()) {
            visit(line);
        }
    });
}

// Line cutting shared by the text-table readers.
#pragma once

#include <string>

#include "Util/string_ref.h"

// Calls visit(line) for every non-empty line; CR, LF and CR LF all end a line.
template <class Visitor>
void forEachLine(const std::string& text, Visitor&& visit) {
    split_string_ref(string_ref<char>(text), "\r\n", [&visit](string_ref<char> line) {
        if (!line.empty()) {
            visit(line);
        }
    });
}

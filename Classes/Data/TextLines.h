// Line cutting shared by the text-table readers.
#pragma once

#include <cstddef>
#include <string>

#include "Util/string_ref.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

// The line (from 1) of the first byte that is no UTF-8 text (a NUL, or a byte that starts no
// valid sequence), or 0 when there is none. CR, LF and CR LF each end a line.
inline std::size_t firstGarbledLine(const std::string& text) {
    std::size_t line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const engine::utf8::Character character = engine::utf8::characterAt(text, at);
        if (character.codePoint == 0 || (character.length == 1 && character.codePoint >= 0x80)) {
            return line;
        }
        if (character.codePoint == '\n' ||
            (character.codePoint == '\r' && text.compare(at + 1, 1, "\n") != 0)) {
            ++line;
        }
        at += character.length;
    }
    return 0;
}

// The whole text of a packaged table; false for an empty path and a missing or empty file.
// A missing, empty or garbled file is logged once, in a line that `reader` begins; a garbled
// one is still read. An empty path names no file: the caller reports it.
inline bool readTableText(const char* reader, const std::string& path, std::string& text) {
    if (path.empty()) {
        return false;
    }
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    text = files.getStringFromFile(path);
    if (text.empty()) {
        engine::logResourceFailure(
            path, "%s: cannot read %s: %s", reader, path.c_str(),
            files.isFileExist(path) ? "the file is empty" : "file not found");
        return false;
    }
    if (const std::size_t line = firstGarbledLine(text)) {
        engine::logResourceFailure(path, "%s: %s is garbled: no UTF-8 text at line %zu", reader,
                                   path.c_str(), line);
    }
    return true;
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

/*
 * Steps through UTF-8 by letting characterAt say how many bytes to move. length and prefix both
 * advance by that figure, so they agree on where characters begin, and as it is at least 1 their
 * loops end on any input.
 */
#include "engine/Utf8.h"

namespace engine {
namespace utf8 {

Character characterAt(const std::string& text, std::size_t index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0xC0 || lead >= 0xF8) {
        return {1, lead};
    }
    const std::size_t length = lead >= 0xF0 ? 4 : (lead >= 0xE0 ? 3 : 2);
    unsigned codePoint = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        // Past the end a zero stands in; it fails the continuation test, so a cut-off sequence
        // falls back to its lead byte alone.
        const auto next =
            index + k < text.size() ? static_cast<unsigned char>(text[index + k]) : 0u;
        if ((next & 0xC0) != 0x80) {
            return {1, lead};
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    return {length, codePoint};
}

std::size_t length(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t index = 0; index < text.size(); index += characterAt(text, index).length) {
        ++count;
    }
    return count;
}

std::string prefix(const std::string& text, std::size_t count) {
    std::size_t index = 0;
    for (; index < text.size() && count > 0; --count) {
        index += characterAt(text, index).length;
    }
    return text.substr(0, index);
}

}  // namespace utf8
}  // namespace engine

// UTF-8 text walked one character at a time: what the labels measure and the edit boxes count.
// A byte that starts no valid sequence counts as one character of its own.
#pragma once

#include <cstddef>
#include <string>

namespace engine {
namespace utf8 {

struct Character {
    std::size_t length;  // in bytes, 1 to 4
    unsigned codePoint;
};

// The character that starts at byte `index`, which must lie inside `text`.
Character characterAt(const std::string& text, std::size_t index);

// The number of characters.
std::size_t length(const std::string& text);

// The first `count` characters (all of them when there are fewer), never cut inside one.
std::string prefix(const std::string& text, std::size_t count);

}  // namespace utf8
}  // namespace engine

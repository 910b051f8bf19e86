// UTF-8 and UTF-16 conversion for text that crosses into Java: Java strings are UTF-16, and
// JNI's own "modified UTF-8" breaks on characters outside the basic plane and on U+0000.
#pragma once

#include <string>

namespace engine {

// Ill-formed input (a stray or missing continuation byte, an overlong form, an encoded
// surrogate, a value above U+10FFFF) becomes U+FFFD, one for each maximal ill-formed part.
std::u16string utf8ToUtf16(const std::string& utf8);
// An unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& utf16);

}  // namespace engine

// Base64 (RFC 4648) text of bytes and back.
#pragma once

#include <string>

std::string base64_encode(const unsigned char* data, unsigned length);

// Decodes up to the end, the first '=' or the first character outside the alphabet; whatever
// follows is ignored.
std::string base64_decode(const std::string& text);

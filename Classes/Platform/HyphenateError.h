// The result of one voice-chat operation: a code (0 for success) and a text.
#pragma once

#include <string>

struct HyphenateError {
    HyphenateError(int code, const std::string& message) : code(code), message(message) {}

    int code;
    std::string message;
};

// The code that puts the message being played back into the queue.
inline constexpr int kHyphenatePutBackCode = 23232341;
// A play-start code that the voice SDK sends for the same purpose.
inline constexpr int kHyphenateReplayCode = 99999999;

inline const HyphenateError kHyphenateSuccess{0, ""};
inline const HyphenateError kHyphenatePutBack{kHyphenatePutBackCode, ""};

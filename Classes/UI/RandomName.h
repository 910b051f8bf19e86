// Random nicknames in the player's language: an English given name, or for Chinese a prefix
// joined to a suffix or, one time in forty, a standalone name.
#pragma once

#include <string>

class RandomName {
public:
    // Restarts the shared random generator from the current time in seconds.
    RandomName();
    ~RandomName() = default;

    // Draws two numbers for an English or a standalone Chinese name, three for a prefix and
    // suffix; called from the main and the network thread.
    std::string getNextName();

    static const char* const __prefixCH[40];
    // Index 6 and 19 hold the same suffix, so it comes twice as often.
    static const char* const __suffixCH[40];
    static const char* const __standaloneNamesCH[13];
    static const char* const __standaloneNamesEN[152];
};

// One received voice message: its identifier in the voice SDK and the sending player's name.
#pragma once

#include <string>

struct HyphenateMessage {
    std::string id;
    std::string sender;
};

// The three texts of one share, in the order Java receives them.
#pragma once

#include <string>

struct FacebookInfo {
    std::string title;
    std::string description;
    std::string product;
};

// The practice server program's command line: the port, the game length, the numbers of pellets
// and bots and the start value of the world's generator.
#pragma once

#include <string>
#include <vector>

#include "tools/practice/PracticeServer.h"

struct PracticeOptions {
    enum class Outcome { Run, Help, Bad };

    Outcome outcome = Outcome::Run;
    // What was wrong, for Bad.
    std::string problem;
    PracticeServer::Settings settings;

    // The arguments after the program's name.
    static PracticeOptions parse(const std::vector<std::string>& arguments);
    static const char* usage();
};

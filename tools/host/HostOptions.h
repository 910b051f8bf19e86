// The desktop host's command line: how long to run, which game server to use and whether the
// host plays by itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostOptions {
    enum class Outcome { Run, Help, Bad };

    Outcome outcome = Outcome::Run;
    // What was wrong, for Bad.
    std::string problem;
    // 0: until the game quits or a signal comes.
    std::uint32_t seconds = 0;
    // Empty: the game server the client is built for.
    std::string serverHost;
    std::string serverPort;
    bool autoplay = false;

    // The arguments after the program's name.
    static HostOptions parse(const std::vector<std::string>& arguments);
    static const char* usage();
};

// The desktop host's command line: how long to run, which game server to use, whether the host
// plays by itself and whether it plays as a fresh install.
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
    // A new temporary writable folder instead of the kept one: no login, no stored settings.
    bool fresh = false;

    // The arguments after the program's name.
    static HostOptions parse(const std::vector<std::string>& arguments);
    static const char* usage();
};

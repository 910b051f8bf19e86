// The practice game server program: prints the address it listens on as one line, for scripts
// to read, and runs until SIGINT or SIGTERM.
#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tools/practice/PracticeOptions.h"
#include "tools/practice/PracticeServer.h"

// Parses the arguments, then runs the server and the signal wait on one event loop; the exit
// status is 0 after help or a normal stop, 1 when the server fails to start and 2 for bad
// arguments.
int main(int argc, char** argv) {
    const PracticeOptions options =
        PracticeOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (options.outcome == PracticeOptions::Outcome::Help) {
        std::fputs(PracticeOptions::usage(), stdout);
        return 0;
    }
    if (options.outcome == PracticeOptions::Outcome::Bad) {
        std::fprintf(stderr, "rondivel_practice_server: %s\n%s", options.problem.c_str(),
                     PracticeOptions::usage());
        return 2;
    }

    // Declared before the server and the signal set, which use it, so it is destroyed after them.
    asio::io_context loop;
    PracticeServer server(loop, options.settings);
    if (!server.start()) {
        return 1;
    }
    std::printf("practice server listening on 127.0.0.1:%u\n",
                static_cast<unsigned>(server.port()));
    // Piped stdout is usually block-buffered, so without this a script could wait for the line
    // while the loop runs.
    std::fflush(stdout);

    asio::signal_set signals(loop, SIGINT, SIGTERM);
    signals.async_wait([&server](const asio::error_code& error, int signal) {
        if (!error) {
            engine::log("practice server: signal %d, stopping", signal);
            server.stop();
        }
    });
    // The pending signal wait counts as work, so this cannot run dry before a signal arrives.
    loop.run();
    return 0;
}

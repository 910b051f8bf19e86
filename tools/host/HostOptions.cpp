// Flags and two options with a value, each checked before the host starts anything.
#include "tools/host/HostOptions.h"

#include "tools/WholeNumber.h"

namespace {

// 604800 seconds, which fits the 32-bit field that parse casts the value to.
constexpr std::uint64_t kLongestRunSeconds = 7 * 24 * 3600;

// Starts from fresh options, so whatever was parsed before the error is dropped.
HostOptions bad(std::string problem) {
    HostOptions options;
    options.outcome = HostOptions::Outcome::Bad;
    options.problem = std::move(problem);
    return options;
}

// "host:port" with a port from 1 to 65535; the host is everything before the last colon.
bool splitServer(const std::string& text, std::string& host, std::string& port) {
    // "::1:7000" gives the host "::1" and the port "7000"; ":7000" is refused because its host
    // would be empty.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    std::uint64_t number = 0;
    if (!readWholeNumber(text.substr(colon + 1), number) || number < 1 || number > 65535) {
        return false;
    }
    host = text.substr(0, colon);
    port = std::to_string(number);
    return true;
}

}  // namespace

// Reads from left to right and stops at the first help flag or the first error, so "--help
// --bogus" gives Help and "--bogus --help" gives Bad. A repeated option keeps its last value.
HostOptions HostOptions::parse(const std::vector<std::string>& arguments) {
    HostOptions parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            parsed.outcome = Outcome::Help;
            return parsed;
        }
        if (name == "--autoplay" || name == "--no-autoplay") {
            parsed.autoplay = name == "--autoplay";
            continue;
        }
        if (name != "--seconds" && name != "--server") {
            return bad("unknown argument " + name);
        }
        // Without this check the ++i below would index past the end. The next argument is taken as
        // the value even when it looks like a flag: "--server --help" is refused as an address and
        // shows no help.
        if (i + 1 == arguments.size()) {
            return bad(name + " needs a value");
        }
        const std::string& value = arguments[++i];
        std::uint64_t seconds = 0;
        if (name == "--seconds") {
            // Zero is refused because a stored 0 means a run without a limit. The range is checked
            // on 64 bits, before the cast could cut a large number down to a valid one.
            if (!readWholeNumber(value, seconds) || seconds < 1 || seconds > kLongestRunSeconds) {
                return bad("--seconds takes a whole number from 1 to " +
                           std::to_string(kLongestRunSeconds) + ", not " + value);
            }
            parsed.seconds = static_cast<std::uint32_t>(seconds);
        } else if (!splitServer(value, parsed.serverHost, parsed.serverPort)) {
            return bad("--server takes host:port with a port from 1 to 65535, not " + value);
        }
    }
    return parsed;
}

const char* HostOptions::usage() {
    return "usage: rondivel_host [--seconds N] [--server HOST:PORT] [--autoplay | --no-autoplay]\n"
           "  --seconds N          stop after N seconds (default: when the game quits)\n"
           "  --server HOST:PORT   the game server to play on (default: the one built in)\n"
           "  --autoplay           start games from the lobby and steer by itself\n";
}

// One table of options, each a whole decimal number within its bounds.
#include "tools/practice/PracticeOptions.h"

#include <cstdint>
#include <functional>

#include "tools/WholeNumber.h"

namespace {

// Turns the command line into server settings by looking each name up in one static table, which
// holds the bounds of the value and a function that stores it. The arguments are taken as pairs of
// name and value, and the first help request or mistake ends the parsing. Bounds are checked
// before a setter runs, so the setters can narrow the 64-bit number without loss; an upper bound
// beyond the range of its field would break that.
struct Option {
    const char* name;
    std::uint64_t low;
    std::uint64_t high;
    std::function<void(PracticeServer::Settings&, std::uint64_t)> set;
};

const std::vector<Option>& options() {
    using Settings = PracticeServer::Settings;
    static const std::vector<Option> table = {
        {"--port", 0, 65535,
         [](Settings& s, std::uint64_t v) { s.port = static_cast<std::uint16_t>(v); }},
        {"--game-seconds", 1, 86400,
         [](Settings& s, std::uint64_t v) { s.world.gameSeconds = static_cast<float>(v); }},
        {"--pellets", 0, 5000,
         [](Settings& s, std::uint64_t v) { s.world.pellets = static_cast<std::uint32_t>(v); }},
        {"--bots", 0, 50,
         [](Settings& s, std::uint64_t v) { s.world.bots = static_cast<std::uint32_t>(v); }},
        {"--start-value", 0, 0xFFFFFFFFu,
         [](Settings& s, std::uint64_t v) { s.world.startValue = static_cast<std::uint32_t>(v); }},
    };
    return table;
}

// The result carries default settings, not those parsed before the mistake.
PracticeOptions bad(std::string problem) {
    PracticeOptions options;
    options.outcome = PracticeOptions::Outcome::Bad;
    options.problem = std::move(problem);
    return options;
}

}  // namespace

PracticeOptions PracticeOptions::parse(const std::vector<std::string>& arguments) {
    PracticeOptions parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            parsed.outcome = Outcome::Help;
            return parsed;
        }
        const Option* option = nullptr;
        for (const Option& candidate : options()) {
            // The table is static, so the pointer stays good after the loop.
            option = name == candidate.name ? &candidate : option;
        }
        if (option == nullptr) {
            return bad("unknown argument " + name);
        }
        if (i + 1 == arguments.size()) {
            return bad(name + " needs a value");
        }
        // Whatever follows a name is taken as its value, so --port --help is reported as a bad
        // number and not as a request for help.
        const std::string& text = arguments[++i];
        std::uint64_t value = 0;
        if (!readWholeNumber(text, value) || value < option->low || value > option->high) {
            return bad(name + " takes a whole number from " + std::to_string(option->low) + " to " +
                       std::to_string(option->high) + ", not " + text);
        }
        // A repeated option replaces the earlier value: --bots 3 --bots 7 gives 7.
        option->set(parsed.settings, value);
    }
    return parsed;
}

const char* PracticeOptions::usage() {
    return "usage: rondivel_practice_server [--port N] [--game-seconds N] [--pellets N] "
           "[--bots N] [--start-value N]\n"
           "  --port N          listen on 127.0.0.1:N, 0 for a free port (default 9876)\n"
           "  --game-seconds N  length of a game (default 120)\n"
           "  --pellets N       pellets in the world (default 300)\n"
           "  --bots N          bot players in the world (default 5)\n"
           "  --start-value N   start value of the world's generator (default 1)\n";
}

// The practice server program's command line: defaults, every option, help, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/practice/PracticeOptions.h"

namespace {

using Arguments = std::vector<std::string>;
using Outcome = PracticeOptions::Outcome;

TEST(PracticeOptions, WithoutArgumentsTheDefaultsHold) {
    const PracticeOptions options = PracticeOptions::parse({});
    EXPECT_EQ(options.outcome, Outcome::Run);
    EXPECT_EQ(options.settings.port, 9876);
    EXPECT_EQ(options.settings.world.gameSeconds, 120);
    EXPECT_EQ(options.settings.world.pellets, 300u);
    EXPECT_EQ(options.settings.world.bots, 5u);
    EXPECT_EQ(options.settings.world.startValue, 1u);
}

// Several values sit on the edge of their range: port 0 and no bots are valid, and 4294967295 is
// the largest value 32 unsigned bits hold, so the start value must not pass through a signed or
// narrower type.
TEST(PracticeOptions, EveryOptionSetsItsValue) {
    const PracticeOptions options =
        PracticeOptions::parse({"--port", "0", "--game-seconds", "30", "--pellets", "5000",
                                "--bots", "0", "--start-value", "4294967295"});
    EXPECT_EQ(options.outcome, Outcome::Run);
    EXPECT_EQ(options.settings.port, 0);
    EXPECT_EQ(options.settings.world.gameSeconds, 30);
    EXPECT_EQ(options.settings.world.pellets, 5000u);
    EXPECT_EQ(options.settings.world.bots, 0u);
    EXPECT_EQ(options.settings.world.startValue, 4294967295u);
}

TEST(PracticeOptions, HelpAsksForTheUsage) {
    // A valid option before `--help` does not turn the outcome back to Run.
    EXPECT_EQ(PracticeOptions::parse({"--port", "1", "--help"}).outcome, Outcome::Help);
    EXPECT_EQ(PracticeOptions::parse({"-h"}).outcome, Outcome::Help);
}

// The numbers refused lie just outside the range, such as 65536 for a port, 51 for the bots and
// 4294967296 for the start value, or are not whole numbers throughout, such as `80x` and `1e3`. An
// option without its value and an argument with no known name have messages of their own.
TEST(PracticeOptions, BadArgumentsAreRefusedWithWhatWasWrong) {
    struct Case {
        Arguments arguments;
        const char* problem;
    };
    // `problem` is a fragment of the expected message, so a case may give just its end.
    const Case cases[] = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "65536"}, "--port takes a whole number from 0 to 65535, not 65536"},
        {{"--port", "-1"}, "not -1"},
        {{"--port", ""}, "not "},
        {{"--port", "80x"}, "not 80x"},
        {{"--game-seconds", "0"}, "--game-seconds takes a whole number from 1 to 86400"},
        {{"--pellets", "1e3"}, "not 1e3"},
        {{"--bots", "51"}, "--bots takes a whole number from 0 to 50, not 51"},
        {{"--start-value", "4294967296"}, "not 4294967296"},
        {{"--colour", "1"}, "unknown argument --colour"},
        {{"9876"}, "unknown argument 9876"},
    };
    for (const Case& c : cases) {
        const PracticeOptions options = PracticeOptions::parse(c.arguments);
        EXPECT_EQ(options.outcome, Outcome::Bad) << c.problem;
        // The search finds the fragment anywhere in the message; on a failure the whole message is
        // printed.
        EXPECT_NE(options.problem.find(c.problem), std::string::npos) << options.problem;
    }
}

}  // namespace

// The desktop host as `./dev run` runs it: the usage for bad arguments; sessions against the
// practice server from the loading screen to the tutorial on a fresh install and to the lobby
// later, each with a clean stop on a signal; an autoplayed fresh install through the tutorial,
// a battle, the result and the ranking list back to the lobby; retries against a port where
// nothing listens until the seconds are up; and an end at once when the first screen cannot be
// made.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "support/ChildProgram.h"
#include "support/PracticeServerThread.h"
#include "support/RefusingPort.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// The callers append names to this path directly, as in testFolder() + "returning", which relies
// on the path ending in '/'.
std::string testFolder() { return engine::FileUtils::getInstance().getWritablePath(); }

// The host with the writable folder `install` of its own under this test program's, which is
// the temporary folder of a fresh install's as well.
class Host : public ChildProgram {
public:
    // Two hosts given the same `install` share their kept data, so a later run can find what an
    // earlier one stored. Pass another name to keep runs apart.
    explicit Host(const std::vector<std::string>& arguments, const std::string& install = "host",
                  const std::vector<std::string>& environment = {})
        : ChildProgram(RONDIVEL_HOST_PROGRAM, arguments, withFolders(install, environment)) {}

private:
    // Static, because it runs for the base class's arguments, before this object exists. The
    // environment is taken by value, so the test's own entries stay first and the two folders
    // follow them.
    static std::vector<std::string> withFolders(const std::string& install,
                                                std::vector<std::string> environment) {
        environment.push_back("XDG_DATA_HOME=" + testFolder() + install);
        // Puts the temporary folders of --fresh runs directly into testFolder(), where
        // freshFoldersLeft() looks for them.
        environment.push_back("TMPDIR=" + testFolder());
        return environment;
    }
};

// The fresh installs' folders that are left in the temporary folder.
std::size_t freshFoldersLeft() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testFolder())) {
        // rfind with position 0 can match only at the start, so this counts names beginning with
        // the prefix. The kept folders "host" and "returning" do not count, and subfolders are not
        // searched.
        count += entry.path().filename().string().rfind("rondivel-host-", 0) == 0 ? 1 : 0;
    }
    return count;
}

std::string address(const PracticeServerThread& server) { return "127.0.0.1:" + server.service(); }

TEST(HostProgram, BadArgumentsPrintTheUsageAndExitWithTwo) {
    // Covers an unknown option, a missing value, zero, trailing letters, an address without a
    // port, port 0, an empty host name, a port above 65535, and a stray word after an option that
    // takes no value.
    const std::vector<std::vector<std::string>> cases = {
        {"--nonsense"},        {"--seconds"},           {"--seconds", "0"},
        {"--seconds", "3s"},   {"--server", "nohost"},  {"--server", "127.0.0.1:0"},
        {"--server", ":9876"}, {"--server", "h:70000"}, {"--fresh", "now"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        Host host(arguments);
        EXPECT_EQ(host.exitStatus(), 2) << arguments.back();
        const std::string error = host.allOf(true);
        EXPECT_EQ(error.rfind("rondivel_host: ", 0), 0u) << error;
        EXPECT_NE(error.find("usage: rondivel_host"), std::string::npos) << error;
    }
    // Help that was asked for is a success: status 0, and the usage opens the other output stream,
    // without the "rondivel_host: " prefix that errors carry.
    Host help({"--help"});
    EXPECT_EQ(help.exitStatus(), 0);
    EXPECT_EQ(help.allOf(false).rfind("usage: rondivel_host", 0), 0u);
}

TEST(HostProgram, AFirstRunShowsTheTutorialALaterOneTheLobbyAndEachStopsOnASignal) {
    struct Run {
        const char* name;
        std::vector<std::string> arguments;
        int signal;
        const char* screen;
    };
    // The order matters: the first run leaves its data in "returning", the second finds it there
    // and goes to the lobby, and the third shows the tutorial again although that data still
    // exists.
    const Run runs[] = {
        {"a fresh install", {}, SIGINT, "GuideScene"},
        {"the second login", {}, SIGTERM, "LoginScene"},
        {"a fresh install beside the kept folder", {"--fresh"}, SIGINT, "GuideScene"},
    };
    // Without this, data already in the folder would turn the first run into a later login.
    std::filesystem::remove_all(testFolder() + "returning");
    PracticeServerThread server;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        std::vector<std::string> arguments = {"--server", address(server), "--seconds", "60"};
        arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
        Host host(arguments, "returning");
        const std::string screen = std::string("host: screen ") + run.screen;
        // A failed ASSERT leaves the whole test, not just this round, so the later runs never
        // start from a folder that the failed one left half done.
        ASSERT_TRUE(host.waitForErrorLine(screen)) << host.errorText();
        const std::string& log = host.errorText();
        // find gives npos, the largest value, for a missing line. A missing LoadingScene fails
        // here; a missing login would pass here but fails the next comparison, as the screen's
        // line was already waited for.
        EXPECT_LT(log.find("host: screen LoadingScene"), log.find("host: logged in"));
        EXPECT_LT(log.find("host: logged in"), log.find(screen));
        // The two are LoadingScene and the expected screen.
        EXPECT_EQ(linesWith(log, "host: screen "), 2u) << "nothing between: " << log;
        host.signal(run.signal);
        // Status 0 shows that the host handled the signal and left by itself, well before its 60
        // seconds.
        EXPECT_EQ(host.exitStatus(), 0);
        const std::string all = host.allOf(true);
        EXPECT_NE(all.find("host: stopping: a signal"), std::string::npos) << all;
        EXPECT_NE(all.find("host: stopped"), std::string::npos) << all;
        EXPECT_EQ(all.find("autoplay"), std::string::npos) << "autoplay is off by default";
    }
    EXPECT_EQ(freshFoldersLeft(), 0u);
}

TEST(HostProgram, AutoplayTakesAFreshInstallThroughTheTutorialAGameAndTheRankingToTheLobby) {
    PracticeServer::Settings settings;
    // A short game, so that the result and the ranking list come up within the host's 90 seconds.
    settings.world.gameSeconds = 4;
    PracticeServerThread server(settings);
    Host host({"--server", address(server), "--seconds", "90", "--autoplay", "--fresh"});
    // "taps to go on" follows both the move and the split step, and WorldScene opens once out of
    // the tutorial and once from the lobby's start button. The result line leaves the place open,
    // since it depends on the game.
    for (const char* step : {
             "host: screen LoadingScene",
             "host: logged in",
             "host: screen GuideScene",
             "host: tutorial step 1, GuideIntro",
             "host: autoplay taps the tutorial's introduction",
             "host: tutorial step 2, GuideMove",
             "host: autoplay drags the stick toward the target",
             "host: autoplay taps to go on",
             "host: tutorial step 3, GuideSplit",
             "host: autoplay presses the split button",
             "host: autoplay taps to go on",
             "host: screen WorldScene",
             "host: logged in, game battle, life alive",
             "host: autoplay steers toward the nearest pellet",
             "host: screen RankLayer",
             "host: result: place ",
             "host: autoplay opens the ranking list",
             "host: screen RankView",
             "host: autoplay goes back to the lobby",
             "host: screen LoginScene",
             "host: autoplay presses the start button",
             "host: screen WorldScene",
         }) {
        ASSERT_TRUE(host.waitForErrorLine(step)) << step << " in\n" << host.errorText();
    }
    // The second game has just opened, so this stop comes in a battle rather than in the lobby.
    host.signal(SIGTERM);
    EXPECT_EQ(host.exitStatus(), 0);
    EXPECT_EQ(freshFoldersLeft(), 0u);
}

TEST(HostProgram, WithoutAServerItRetriesEvery2000MsUntilItsSecondsAreUp) {
    // Declared before the host, so it is destroyed after it and the port goes on refusing for the
    // whole run.
    const RefusingPort refusing;
    Host host({"--server", "127.0.0.1:" + refusing.port(), "--seconds", "7"});
    EXPECT_EQ(host.exitStatus(std::chrono::seconds(30)), 0);
    const std::string log = host.allOf(true);
    // Refused at once, then after 2, 4 and 6 seconds.
    EXPECT_GE(linesWith(log, "host: not logged in, waiting to reconnect"), 3u) << log;
    // A fifth attempt would fall at 8 seconds, past the 7 allowed. Three are accepted as well,
    // because delays add up and can push the attempt due at 6 seconds past the end.
    EXPECT_LE(linesWith(log, "host: not logged in, waiting to reconnect"), 4u) << log;
    EXPECT_NE(log.find("host: stopping: the time is up"), std::string::npos) << log;
    EXPECT_NE(log.find("host: stopped"), std::string::npos) << log;
}

TEST(HostProgram, AFirstScreenThatCannotBeMadeEndsItAtOnceWithOne) {
    const std::filesystem::path roots = testFolder() + "roots";
    const std::filesystem::path empty = roots / "empty";
    const std::filesystem::path broken = roots / "broken";
    // Also creates `roots`, which the copy below needs: it makes the folder `broken` but not its
    // parent.
    std::filesystem::create_directories(empty);
    std::filesystem::copy(shippedResourceRoot(), broken, std::filesystem::copy_options::recursive);
    // Opening the copy empties it, and the text written breaks off before the value. The unnamed
    // stream closes at the end of the statement, so the host finds the broken text on disk. The
    // other resources stay whole, which leaves this layout as the only cause of failure.
    std::ofstream(broken / "layout" / "LoadingScene.json") << "{\"root\": ";
    struct Case {
        const char* name;
        std::filesystem::path root;
    };
    const Case cases[] = {{"no resource folder", empty}, {"a broken loading layout", broken}};
    const RefusingPort refusing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host({"--server", "127.0.0.1:" + refusing.port(), "--seconds", "60", "--fresh"},
                  "host", {"RONDIVEL_RESOURCE_ROOT=" + c.root.string()});
        // The wait of 20 seconds is shorter than the host's own 60, so a host that merely ran out
        // its time would not pass.
        EXPECT_EQ(host.exitStatus(std::chrono::seconds(20)), 1);
        const std::string log = host.allOf(true);
        EXPECT_NE(log.find("rondivel_host: the first screen could not be made"), std::string::npos)
            << log;
    }
    // The failed start must also remove the folder that --fresh made.
    EXPECT_EQ(freshFoldersLeft(), 0u);
}

}  // namespace

// The desktop host as `./dev run` runs it: the usage for bad arguments, a session against the
// practice server up to the lobby with a clean stop on a signal, an autoplayed game from the
// lobby to its result and back, and retries against a port where nothing listens until the
// seconds are up.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <csignal>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "support/ChildProgram.h"
#include "support/PracticeServerThread.h"

namespace {

// The host with a writable folder of its own under this test program's.
class Host : public ChildProgram {
public:
    explicit Host(const std::vector<std::string>& arguments)
        : ChildProgram(
              RONDIVEL_HOST_PROGRAM, arguments,
              {"XDG_DATA_HOME=" + engine::FileUtils::getInstance().getWritablePath() + "host"}) {}
};

std::string address(const PracticeServerThread& server) { return "127.0.0.1:" + server.service(); }

// The number of lines of `text` that hold `fragment`.
std::size_t linesWith(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + fragment.size())) {
        ++count;
    }
    return count;
}

TEST(HostProgram, BadArgumentsPrintTheUsageAndExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--nonsense"},        {"--seconds"},           {"--seconds", "0"},
        {"--seconds", "3s"},   {"--server", "nohost"},  {"--server", "127.0.0.1:0"},
        {"--server", ":9876"}, {"--server", "h:70000"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        Host host(arguments);
        EXPECT_EQ(host.exitStatus(), 2) << arguments.back();
        const std::string error = host.allOf(true);
        EXPECT_EQ(error.rfind("rondivel_host: ", 0), 0u) << error;
        EXPECT_NE(error.find("usage: rondivel_host"), std::string::npos) << error;
    }
    Host help({"--help"});
    EXPECT_EQ(help.exitStatus(), 0);
    EXPECT_EQ(help.allOf(false).rfind("usage: rondivel_host", 0), 0u);
}

TEST(HostProgram, LogsInShowsTheLobbyAndStopsCleanlyOnASignal) {
    for (const int number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(number);
        PracticeServerThread server;
        Host host({"--server", address(server), "--seconds", "60"});
        ASSERT_TRUE(host.waitForErrorLine("host: screen LoginScene")) << host.errorText();
        const std::string& log = host.errorText();
        EXPECT_LT(log.find("host: screen StartupScreen"), log.find("host: logged in"));
        EXPECT_LT(log.find("host: logged in"), log.find("host: screen LoginScene"));
        host.signal(number);
        EXPECT_EQ(host.exitStatus(), 0);
        const std::string all = host.allOf(true);
        EXPECT_NE(all.find("host: stopping: a signal"), std::string::npos) << all;
        EXPECT_NE(all.find("host: stopped"), std::string::npos) << all;
        EXPECT_EQ(all.find("autoplay"), std::string::npos) << "autoplay is off by default";
    }
}

TEST(HostProgram, AutoplayPlaysAGameToItsResultAndGoesBackToTheLobby) {
    PracticeServer::Settings settings;
    settings.world.gameSeconds = 4;
    PracticeServerThread server(settings);
    Host host({"--server", address(server), "--seconds", "60", "--autoplay"});
    for (const char* step :
         {"host: screen LoginScene", "host: autoplay starts a game", "host: screen WorldScene",
          "host: logged in, game battle, life alive",
          "host: autoplay steers toward the nearest pellet", "host: screen RankLayer",
          "host: result: place ", "host: autoplay goes back to the lobby",
          "host: screen LoginScene", "host: autoplay starts a game"}) {
        ASSERT_TRUE(host.waitForErrorLine(step)) << step << " in\n" << host.errorText();
    }
    host.signal(SIGTERM);
    EXPECT_EQ(host.exitStatus(), 0);
}

TEST(HostProgram, WithoutAServerItRetriesEvery2000MsUntilItsSecondsAreUp) {
    asio::io_context loop;
    std::string port;
    {
        asio::ip::tcp::acceptor free(loop, {asio::ip::address_v4::loopback(), 0});
        port = std::to_string(free.local_endpoint().port());
    }
    Host host({"--server", "127.0.0.1:" + port, "--seconds", "7"});
    EXPECT_EQ(host.exitStatus(std::chrono::seconds(30)), 0);
    const std::string log = host.allOf(true);
    // Refused at once, then after 2, 4 and 6 seconds.
    EXPECT_GE(linesWith(log, "host: not logged in, waiting to reconnect"), 3u) << log;
    EXPECT_LE(linesWith(log, "host: not logged in, waiting to reconnect"), 4u) << log;
    EXPECT_NE(log.find("host: stopping: the time is up"), std::string::npos) << log;
    EXPECT_NE(log.find("host: stopped"), std::string::npos) << log;
}

}  // namespace

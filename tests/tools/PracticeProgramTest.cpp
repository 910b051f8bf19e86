// The practice server program as a script runs it: the line that names its address, a clean end
// on SIGINT and SIGTERM, the usage and exit status 2 for bad arguments, 1 for a taken port.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include "Server/RemoteDataSource.h"
#include "support/ChildProgram.h"
#include "support/LogCapture.h"
#include "support/RecordingReceiver.h"

namespace {

// The practice server program.
class Program : public ChildProgram {
public:
    explicit Program(const std::vector<std::string>& arguments)
        : ChildProgram(RONDIVEL_PRACTICE_SERVER_PROGRAM, arguments) {}
};

TEST(PracticeProgram, ItNamesItsAddressServesAndEndsCleanlyOnASignal) {
    // The signal ends the process, so each of the two gets a program of its own.
    for (const int number : {SIGINT, SIGTERM}) {
        // Port 0 lets the system pick a free port, so runs side by side do not collide; the real
        // number is then read from the program's first line.
        Program program({"--port", "0", "--bots", "1"});
        std::smatch match;
        // The match keeps iterators into the string it was made from, which is why the line is
        // stored in a variable and not passed as a temporary.
        const std::string line = program.firstLine();
        ASSERT_TRUE(std::regex_match(
            line, match, std::regex("practice server listening on 127\\.0\\.0\\.1:([0-9]+)")))
            << line;
        {
            LogCapture log;
            RecordingReceiver receiver;
            RemoteDataSource source("127.0.0.1", match[1].str());
            // The login is sent from the callback at the connection's start, so the one message
            // waited for below shows that the server answers requests and not merely that it
            // accepts connections.
            receiver.setWhenStarted([&source](IServerStub*) {
                game::c2s_login_account login;
                login.version = 3;
                source.onLogin(login);
            });
            // The receiver and its callback are in place before `start`, so the start of the
            // connection cannot be missed.
            source.setDataReceiver(&receiver);
            ASSERT_TRUE(source.start());
            EXPECT_TRUE(receiver.waitFor(RecordingReceiver::Kind::Message, 1)) << number;
        }
        // The client's block has closed by now, so its connection object is destroyed before the
        // program is told to stop.
        program.signal(number);
        EXPECT_EQ(program.exitStatus(), 0) << number;
    }
}

TEST(PracticeProgram, BadArgumentsPrintTheUsageAndExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bots", "x"}, {"--nonsense"}, {"--port"}, {"--game-seconds", "0"}};
    for (const std::vector<std::string>& arguments : cases) {
        Program program(arguments);
        EXPECT_EQ(program.exitStatus(), 2) << arguments.front();
        const std::string error = program.allOf(true);
        // `rfind` with position 0 can match only at the very beginning, which makes this a test
        // for a prefix.
        EXPECT_EQ(error.rfind("rondivel_practice_server: ", 0), 0u) << error;
        EXPECT_NE(error.find("usage: rondivel_practice_server"), std::string::npos) << error;
        // Standard output stays empty on an error, so a script reading the address line from it
        // never takes an error text for one.
        EXPECT_EQ(program.allOf(false), "");
    }
    Program help({"--help"});
    EXPECT_EQ(help.exitStatus(), 0);
    EXPECT_EQ(help.allOf(false).rfind("usage: rondivel_practice_server", 0), 0u);
}

TEST(PracticeProgram, APortThatIsTakenEndsItWithOne) {
    asio::io_context loop;
    // The acceptor binds and listens in its constructor, so the port is taken without the loop
    // ever running, and it stays taken until the test ends.
    asio::ip::tcp::acceptor taken(loop, {asio::ip::address_v4::loopback(), 0});
    const std::string port = std::to_string(taken.local_endpoint().port());
    Program program({"--port", port});
    EXPECT_EQ(program.exitStatus(), 1);
    EXPECT_NE(program.allOf(true).find("cannot listen on 127.0.0.1:" + port), std::string::npos);
    // The address line must not appear when listening failed.
    EXPECT_EQ(program.allOf(false), "");
}

}  // namespace

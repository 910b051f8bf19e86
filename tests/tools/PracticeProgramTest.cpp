// The practice server program as a script runs it: the line that names its address, a clean end
// on SIGINT and SIGTERM, the usage and exit status 2 for bad arguments, 1 for a taken port, and
// accepting again after it ran out of descriptors.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <csignal>
#include <regex>
#include <string>
#include <thread>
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

// The practice server program with at most `descriptors` file descriptors.
class ProgramWithFewDescriptors : public ChildProgram {
public:
    ProgramWithFewDescriptors(int descriptors, const std::vector<std::string>& arguments)
        : ChildProgram("/bin/sh", shellWords(descriptors, arguments)) {}

private:
    static std::vector<std::string> shellWords(int descriptors,
                                               const std::vector<std::string>& arguments) {
        std::vector<std::string> words = {
            "-c", "ulimit -n " + std::to_string(descriptors) + " && exec \"$0\" \"$@\"",
            RONDIVEL_PRACTICE_SERVER_PROGRAM};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return words;
    }
};

// The port the program's first line names, or "" when it names none.
std::string listeningPort(ChildProgram& program) {
    std::smatch match;
    const std::string line = program.firstLine();
    const std::regex named("practice server listening on 127\\.0\\.0\\.1:([0-9]+)");
    return std::regex_match(line, match, named) ? match[1].str() : "";
}

// Whether a login at the port gets an answer.
bool loginIsAnswered(const std::string& port) {
    LogCapture log;
    RecordingReceiver receiver;
    RemoteDataSource source("127.0.0.1", port);
    receiver.setWhenStarted([&source](IServerStub*) {
        game::c2s_login_account login;
        login.version = 3;
        source.onLogin(login);
    });
    source.setDataReceiver(&receiver);
    return source.start() && receiver.waitFor(RecordingReceiver::Kind::Message, 1);
}

TEST(PracticeProgram, ItNamesItsAddressServesAndEndsCleanlyOnASignal) {
    for (const int number : {SIGINT, SIGTERM}) {
        Program program({"--port", "0", "--bots", "1"});
        const std::string port = listeningPort(program);
        ASSERT_NE(port, "");
        EXPECT_TRUE(loginIsAnswered(port)) << number;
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

TEST(PracticeProgram, AfterRunningOutOfDescriptorsItAcceptsAgainOnceTheyAreFree) {
    ProgramWithFewDescriptors program(32, {"--port", "0", "--bots", "1"});
    const std::string port = listeningPort(program);
    ASSERT_NE(port, "");
    {
        asio::io_context loop;
        const asio::ip::tcp::endpoint server(asio::ip::address_v4::loopback(),
                                             static_cast<unsigned short>(std::stoi(port)));
        std::vector<asio::ip::tcp::socket> clients;
        for (int i = 0; i < 48; ++i) {
            clients.emplace_back(loop).connect(server);
        }
        ASSERT_TRUE(program.waitForErrorLine("cannot accept a connection: "))
            << program.errorText();
        // Long enough for many retries, which must not each log a line.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    EXPECT_TRUE(loginIsAnswered(port));
    program.signal(SIGTERM);
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_LE(linesWith(program.allOf(true), "cannot accept a connection: "), 2u);
}

}  // namespace

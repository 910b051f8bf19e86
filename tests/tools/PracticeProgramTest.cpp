// The practice server program as a script runs it: the line that names its address, a clean end
// on SIGINT and SIGTERM, the usage and exit status 2 for bad arguments, 1 for a taken port.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <csignal>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Server/RemoteDataSource.h"
#include "support/LogCapture.h"
#include "support/RecordingReceiver.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kWait{10};

// The program with its standard output and error on pipes.
class Program {
public:
    explicit Program(const std::vector<std::string>& arguments) {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        std::vector<std::string> words{RONDIVEL_PRACTICE_SERVER_PROGRAM};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        const int spawned =
            posix_spawn(&_pid, words.front().c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        _out = out[0];
        _err = err[0];
        EXPECT_EQ(spawned, 0);
    }

    ~Program() {
        if (_pid > 0 && !_ended) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        close(_out);
        close(_err);
    }

    void signal(int number) { kill(_pid, number); }

    // The first line of the standard output, without its end.
    std::string firstLine() {
        std::string line;
        char c = 0;
        while (readable(_out) && read(_out, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }

    std::string allOf(bool error) {
        const int fd = error ? _err : _out;
        std::string text;
        char buffer[512];
        ssize_t n = 0;
        while (readable(fd) && (n = read(fd, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    // The exit status, or -1 for a program that did not exit by itself in time.
    int exitStatus() {
        const auto deadline = Clock::now() + kWait;
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    static bool readable(int fd) {
        pollfd wanted{fd, POLLIN, 0};
        return poll(&wanted, 1, static_cast<int>(kWait.count() * 1000)) == 1;
    }

    pid_t _pid = -1;
    int _out = -1;
    int _err = -1;
    bool _ended = false;
};

TEST(PracticeProgram, ItNamesItsAddressServesAndEndsCleanlyOnASignal) {
    for (const int number : {SIGINT, SIGTERM}) {
        Program program({"--port", "0", "--bots", "1"});
        std::smatch match;
        const std::string line = program.firstLine();
        ASSERT_TRUE(std::regex_match(
            line, match, std::regex("practice server listening on 127\\.0\\.0\\.1:([0-9]+)")))
            << line;
        {
            LogCapture log;
            RecordingReceiver receiver;
            RemoteDataSource source("127.0.0.1", match[1].str());
            receiver.setWhenStarted([&source](IServerStub*) {
                game::c2s_login_account login;
                login.version = 3;
                source.onLogin(login);
            });
            source.setDataReceiver(&receiver);
            ASSERT_TRUE(source.start());
            EXPECT_TRUE(receiver.waitFor(RecordingReceiver::Kind::Message, 1)) << number;
        }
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
        EXPECT_EQ(error.rfind("rondivel_practice_server: ", 0), 0u) << error;
        EXPECT_NE(error.find("usage: rondivel_practice_server"), std::string::npos) << error;
        EXPECT_EQ(program.allOf(false), "");
    }
    Program help({"--help"});
    EXPECT_EQ(help.exitStatus(), 0);
    EXPECT_EQ(help.allOf(false).rfind("usage: rondivel_practice_server", 0), 0u);
}

TEST(PracticeProgram, APortThatIsTakenEndsItWithOne) {
    asio::io_context loop;
    asio::ip::tcp::acceptor taken(loop, {asio::ip::address_v4::loopback(), 0});
    const std::string port = std::to_string(taken.local_endpoint().port());
    Program program({"--port", port});
    EXPECT_EQ(program.exitStatus(), 1);
    EXPECT_NE(program.allOf(true).find("cannot listen on 127.0.0.1:" + port), std::string::npos);
    EXPECT_EQ(program.allOf(false), "");
}

}  // namespace

/*
 * Starts a program with its standard output and error on two pipes and reads them with
 * poll-bounded waits. Standard error gathers in one buffer that the line search, the full read and
 * the exit wait all append to, so text read by one stays visible to the others. Standard output is
 * not kept: each byte goes to the call that reads it. Once the exit wait has reaped the process,
 * the destructor leaves its pid alone.
 */
#include "support/ChildProgram.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Whether `fd` has something to read (or its end) within `milliseconds`.
bool readable(int fd, int milliseconds) {
    pollfd wanted{fd, POLLIN, 0};
    return poll(&wanted, 1, milliseconds) == 1;
}

// Appends what `fd` holds now; false at its end.
bool readSome(int fd, std::string& into) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        return false;
    }
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
}

int remainingMilliseconds(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Never negative, because poll() takes a negative timeout as no limit; at 0 it still reports
    // data that is already there.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

ChildProgram::ChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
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
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers are taken only once the vector is complete, since growing it could move the
    // strings they point into.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables(environment);
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable) {
        envp.push_back(*variable);
    }
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const int spawned =
        posix_spawn(&_pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or its reads would never meet the end of the stream
    // after the child exits.
    close(out[1]);
    close(err[1]);
    _out = out[0];
    _err = err[0];
    EXPECT_EQ(spawned, 0) << path;
}

ChildProgram::~ChildProgram() {
    if (_pid > 0 && !_ended) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
    close(_out);
    close(_err);
}

void ChildProgram::signal(int number) { kill(_pid, number); }

std::string ChildProgram::firstLine() {
    std::string line;
    char c = 0;
    // One byte at a time, so that what follows the newline stays in the pipe for allOf(). The ten
    // seconds apply to each byte, not to the whole line.
    while (readable(_out, 10'000) && read(_out, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

std::string ChildProgram::allOf(bool error) {
    std::string text;
    while (readable(error ? _err : _out, 10'000) && readSome(error ? _err : _out, text)) {
    }
    if (!error) {
        return text;
    }
    _errorText += text;
    return _errorText;
}

bool ChildProgram::waitForErrorLine(const std::string& fragment, Seconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        const std::size_t lineEnd = _errorText.find('\n', _searchFrom);
        if (lineEnd != std::string::npos) {
            const std::size_t lineStart = _searchFrom;
            // Moves on whether or not the line matches, so no later wait sees it again. With
            // "a\nbc\n" and fragment "b", the start goes from 0 to 2, then to 5 as "bc" matches.
            // An unfinished line stays until its newline arrives.
            _searchFrom = lineEnd + 1;
            if (_errorText.substr(lineStart, lineEnd - lineStart).find(fragment) !=
                std::string::npos) {
                return true;
            }
            continue;
        }
        if (!readable(_err, remainingMilliseconds(deadline)) || !readSome(_err, _errorText)) {
            return false;
        }
    }
}

int ChildProgram::exitStatus(Seconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    int status = 0;
    while (Clock::now() < deadline) {
        // With WNOHANG the result is 0 while the program runs. Death by a signal gives -1, as a
        // timeout does, but also sets _ended.
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _ended = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // A program blocked on a full pipe would never end.
        while (readable(_err, 0) && readSome(_err, _errorText)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

std::size_t linesWith(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    // The search resumes behind each match, so matches never overlap: "aa" is found once in "aaa".
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + fragment.size())) {
        ++count;
    }
    return count;
}

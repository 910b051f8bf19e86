// A program run as a script runs it, for tests of the development programs: its standard output
// and error on pipes, signals, and its exit status, each wait bounded.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

class ChildProgram {
public:
    using Seconds = std::chrono::seconds;

    // `environment` entries ("NAME=value") are added to this process's environment.
    ChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});
    // Kills a program that is still running.
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    void signal(int number);
    pid_t pid() const { return _pid; }

    // The first line of the standard output, without its end.
    std::string firstLine();
    // All the program writes to its standard error (`error`) or output until it closes it.
    std::string allOf(bool error);
    // Reads the standard error until a line after the one the last wait found holds
    // `fragment`; false when none did within `wait`. What was read is kept in errorText().
    bool waitForErrorLine(const std::string& fragment, Seconds wait = Seconds(20));
    const std::string& errorText() const { return _errorText; }

    // The exit status, or -1 for a program that did not exit by itself within `wait`.
    int exitStatus(Seconds wait = Seconds(10));

private:
    pid_t _pid = -1;
    int _out = -1;
    int _err = -1;
    bool _ended = false;
    std::string _errorText;
    // Where the next wait starts looking: after the line the last one found.
    std::size_t _searchFrom = 0;
};

// The number of lines of a program's output `text` that hold `fragment`.
std::size_t linesWith(const std::string& text, const std::string& fragment);

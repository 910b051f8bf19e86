// A practice server on a free port of 127.0.0.1, running on a thread of its own, for tests that
// drive the real client against it.
#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <string>
#include <thread>

#include "tools/practice/PracticeServer.h"

class PracticeServerThread {
public:
    // The settings' port is replaced by a free one.
    explicit PracticeServerThread(PracticeServer::Settings settings = {});
    // Stops the server on its thread and waits for the thread.
    ~PracticeServerThread();
    PracticeServerThread(const PracticeServerThread&) = delete;
    PracticeServerThread& operator=(const PracticeServerThread&) = delete;

    // The port, as a resolver's service.
    const std::string& service() const { return _service; }

private:
    asio::io_context _loop;
    asio::executor_work_guard<asio::io_context::executor_type> _work;
    PracticeServer _server;
    std::string _service;
    std::thread _thread;
};

// An HTTP server for tests, on 127.0.0.1 and a free port: records the method, path and body of
// every request and answers each with the status and body a test sets, or holds the connection
// open without a word. Every wait has a time-out.
#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpListener {
public:
    static constexpr std::chrono::milliseconds kWait{10000};

    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };

    LoopbackHttpListener();
    ~LoopbackHttpListener();
    LoopbackHttpListener(const LoopbackHttpListener&) = delete;
    LoopbackHttpListener& operator=(const LoopbackHttpListener&) = delete;

    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const;

    // The answer to the requests that come after; 200 with an empty body at first.
    void answerWith(int status, std::string body);
    // Requests that come after are recorded and never answered; their connections stay open
    // until the listener goes.
    void stopAnswering();

    // The next request that arrived, in order.
    std::optional<Request> nextRequest(std::chrono::milliseconds timeout = kWait);

private:
    struct Session;

    void accept();
    void readHead(const std::shared_ptr<Session>& session);
    void readBody(const std::shared_ptr<Session>& session, std::size_t length);
    void record(const std::shared_ptr<Session>& session);

    asio::io_context _loop;
    asio::executor_work_guard<asio::io_context::executor_type> _work;
    asio::ip::tcp::acceptor _acceptor;
    std::vector<std::shared_ptr<Session>> _held;  // the server thread only

    std::mutex _mutex;
    std::condition_variable _arrived;
    std::deque<Request> _requests;
    bool _answering = true;
    int _status = 200;
    std::string _answer;

    std::thread _thread;
};

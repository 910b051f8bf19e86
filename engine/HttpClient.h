// The engine's HTTP client, on libcurl. Requests are handed over from any thread and performed
// on the client's own worker thread, several at once, each within a time-out; the sender never
// waits for the network. A response callback runs on the main thread through the scheduler's
// hand-over, at the start of a frame step. The worker starts with the first request and is
// joined by shutdown() or the destructor; the process-wide client goes at exit.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/HttpRequest.h"

namespace engine {

class Scheduler;

class HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};
    // A longer response body fails the request, so that no server can fill the memory.
    static constexpr std::size_t kMaxResponseBytes = 1024 * 1024;

    // The process's client, handing its answers to the director's scheduler.
    static HttpClient& getInstance();

    explicit HttpClient(Scheduler& mainThread, std::chrono::milliseconds timeout = kDefaultTimeout);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Any thread; returns at once. After shutdown the request is dropped with a log line.
    void send(HttpRequest request);
    // Abandons the requests in progress and the queued ones (their callbacks never run) and
    // joins the worker; logs how many were left unfinished. Any thread but the worker; later
    // calls do nothing.
    void shutdown();

private:
    class Transfers;

    // Returns the number of requests left unfinished.
    std::size_t stop();
    void run();

    Scheduler& _mainThread;
    const std::chrono::milliseconds _timeout;
    // Created with the client, so that a sender can wake the worker before it runs.
    const std::unique_ptr<Transfers> _transfers;

    std::mutex _mutex;
    std::vector<HttpRequest> _queued;
    bool _stopping = false;
    std::thread _worker;
    std::size_t _abandoned = 0;  // written by the worker as it ends, read after the join
};

}  // namespace engine

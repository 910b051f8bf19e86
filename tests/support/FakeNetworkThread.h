// A thread of its own that runs the tasks given to it in order: the stand-in for a connection's
// network thread when a test calls a receiver's handlers (onWorldData, onTeamInfo, ...) the way
// a connection would, while the test's own thread plays the main thread.
//
//   FakeNetworkThread network;
//   network.run([&] { manager.onPlayerData(message); });   // returns once it has run
//   network.post([&] { ... });                             // returns at once
//   network.drain();                                       // waits for every posted task
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class FakeNetworkThread {
public:
    FakeNetworkThread();
    // Runs what is still queued, then joins.
    ~FakeNetworkThread();
    FakeNetworkThread(const FakeNetworkThread&) = delete;
    FakeNetworkThread& operator=(const FakeNetworkThread&) = delete;

    void post(std::function<void()> task);
    void run(std::function<void()> task);
    void drain();
    std::thread::id id() const { return _thread.get_id(); }

private:
    void loop();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::function<void()>> _tasks;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

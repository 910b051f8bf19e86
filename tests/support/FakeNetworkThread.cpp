/*
 * Runs posted tasks one at a time, in order, on a thread of its own; one mutex guards the queue
 * and both flags, and one condition variable serves worker and waiters.
 */
#include "support/FakeNetworkThread.h"

#include <utility>

FakeNetworkThread::FakeNetworkThread() : _thread([this] { loop(); }) {}

FakeNetworkThread::~FakeNetworkThread() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    // Tasks still queued run before the join returns, as loop leaves only on an empty queue.
    _thread.join();
}

void FakeNetworkThread::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _tasks.push_back(std::move(task));
    }
    _changed.notify_all();
}

void FakeNetworkThread::run(std::function<void()> task) {
    post(std::move(task));
    drain();
}

void FakeNetworkThread::drain() {
    std::unique_lock<std::mutex> lock(_mutex);
    // A running task has already left the queue, so _busy must be checked too.
    _changed.wait(lock, [this] { return _tasks.empty() && !_busy; });
}

void FakeNetworkThread::loop() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || !_tasks.empty(); });
        if (_tasks.empty()) {
            return;
        }
        std::function<void()> task = std::move(_tasks.front());
        _tasks.pop_front();
        _busy = true;
        // Unlocked, so a task may itself post.
        lock.unlock();
        task();
        lock.lock();
        _busy = false;
        _changed.notify_all();
    }
}

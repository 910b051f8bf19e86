/*
 * Starts the server on the constructing thread, then hands its loop to a new one.
 */
#include "support/PracticeServerThread.h"

#include <asio/post.hpp>
#include <stdexcept>
#include <utility>

namespace {

PracticeServer::Settings onAFreePort(PracticeServer::Settings settings) {
    settings.port = 0;
    return settings;
}

}  // namespace

PracticeServerThread::PracticeServerThread(PracticeServer::Settings settings)
    : _work(asio::make_work_guard(_loop)), _server(_loop, onAFreePort(std::move(settings))) {
    if (!_server.start()) {
        throw std::runtime_error("the practice server cannot listen on 127.0.0.1");
    }
    // Read here, before the thread runs the loop that owns the listener.
    _service = std::to_string(_server.port());
    _thread = std::thread([this] { _loop.run(); });
}

PracticeServerThread::~PracticeServerThread() {
    // Posted so that stop() runs on the loop's thread. Dropping the work guard then lets run()
    // return once no work is left, which the join waits for.
    asio::post(_loop, [this] { _server.stop(); });
    _work.reset();
    _thread.join();
}

/*
 * Runs a FrameServer on a thread of its own and passes between it and the test in both directions.
 * Inwards, onConnected(), onFrame() and onClosed() update the state under _mutex and wake the
 * waiting calls through _changed. Outwards, each request becomes a Step that addStep() posts to
 * the loop, where runSteps() works through the session's queue. Only the newest connection counts:
 * it replaces _session, and frames and closes of earlier ones are ignored.
 */
#include "support/LoopbackServer.h"

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <stdexcept>
#include <utility>

namespace {

// Splitting into 5 pieces thus takes at least 4 x 20 = 80 ms.
constexpr std::chrono::milliseconds kPieceGap{20};

}  // namespace

struct LoopbackServer::Session {
    Session(asio::io_context& loop, std::shared_ptr<FrameConnection> connection)
        : connection(std::move(connection)), timer(loop) {}

    std::shared_ptr<FrameConnection> connection;
    asio::steady_timer timer;
    std::deque<Step> steps;
    // True from the start of a Write or Pause until its handler runs; it keeps a newly added step
    // from overtaking.
    bool stepRunning = false;
};

LoopbackServer::LoopbackServer() : _work(asio::make_work_guard(_loop)), _server(_loop, *this) {
    // Listening comes before the thread starts, so a throw here leaves no thread to join.
    if (!_server.listen(0)) {
        throw std::runtime_error("the loopback server cannot listen on 127.0.0.1");
    }
    _thread = std::thread([this] { _loop.run(); });
}

LoopbackServer::~LoopbackServer() {
    _loop.stop();
    _thread.join();
}

std::string LoopbackServer::service() const { return std::to_string(_server.port()); }

// _accepted never goes down, so to wait for a second client after the first has left, pass 2.
bool LoopbackServer::waitForClients(int count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _accepted >= count; });
}

std::optional<LoopbackServer::Frame> LoopbackServer::nextFrame(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(_mutex);
    if (!_changed.wait_for(lock, timeout, [&] { return !_frames.empty(); })) {
        return std::nullopt;
    }
    Frame frame = std::move(_frames.front());
    _frames.pop_front();
    return frame;
}

// False until the time-out if no client has ever connected; once true, it stays so until the next
// client connects.
bool LoopbackServer::waitForClientClose(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _currentClosed; });
}

void LoopbackServer::sendRaw(std::vector<std::uint8_t> bytes) {
    addStep(Step{Step::Write, std::move(bytes)});
}

// 10 bytes in pieces of 4 become the writes 0-4, 4-8 and 8-10 with two pauses between. `pieceSize`
// must not be 0, or the offset would never advance; empty input adds no step.
void LoopbackServer::sendInPieces(const std::vector<std::uint8_t>& bytes, std::size_t pieceSize) {
    for (std::size_t offset = 0; offset < bytes.size(); offset += pieceSize) {
        const std::size_t end = std::min(bytes.size(), offset + pieceSize);
        if (offset != 0) {
            addStep(Step{Step::Pause, {}});
        }
        addStep(Step{Step::Write,
                     std::vector<std::uint8_t>(bytes.begin() + offset, bytes.begin() + end)});
    }
}

void LoopbackServer::closeClient() { addStep(Step{Step::Close, {}}); }

void LoopbackServer::resetClient() { addStep(Step{Step::Reset, {}}); }

void LoopbackServer::stopReading() { addStep(Step{Step::StopReading, {}}); }

void LoopbackServer::onConnected(const std::shared_ptr<FrameConnection>& connection) {
    // Set before the count goes up, so that a step added after waitForClients() finds this
    // session.
    _session = std::make_shared<Session>(_loop, connection);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        ++_accepted;
        _currentClosed = false;
        _frames.clear();
    }
    _changed.notify_all();
}

void LoopbackServer::onFrame(FrameConnection& connection, const FrameView& frame) {
    if (!isCurrent(connection)) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _frames.push_back(
            Frame{frame.type, std::vector<std::uint8_t>(frame.bytes, frame.bytes + frame.length),
                  std::vector<std::uint8_t>(frame.body(), frame.body() + frame.bodyLength())});
    }
    _changed.notify_all();
}

void LoopbackServer::onClosed(FrameConnection& connection) {
    if (!isCurrent(connection)) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _currentClosed = true;
    }
    _changed.notify_all();
}

// Comparing addresses is enough: _session owns its connection, so no other can have the same
// address meanwhile.
bool LoopbackServer::isCurrent(const FrameConnection& connection) const {
    return _session && _session->connection.get() == &connection;
}

void LoopbackServer::addStep(Step step) {
    // Posted because _session belongs to the server thread. Steps added by one thread keep their
    // order, and a step that finds no session is dropped.
    asio::post(_loop, [this, step = std::move(step)]() mutable {
        if (!_session) {
            return;
        }
        _session->steps.push_back(std::move(step));
        runSteps(_session);
    });
}

// Starts the oldest step unless one is running. Write and Pause return at once and go on through
// stepDone(); the other kinds end within the call, so the next step follows directly.
void LoopbackServer::runSteps(const std::shared_ptr<Session>& session) {
    if (session->stepRunning || session->steps.empty()) {
        return;
    }
    Step step = std::move(session->steps.front());
    session->steps.pop_front();
    FrameConnection& connection = *session->connection;
    // The session holds the connection and the timer, which hold these handlers: a weak
    // reference keeps that from being a cycle that outlives the server.
    const std::weak_ptr<Session> weak = session;
    const auto done = [this, weak] {
        if (const std::shared_ptr<Session> alive = weak.lock()) {
            stepDone(alive);
        }
    };
    switch (step.kind) {
        case Step::Write:
            session->stepRunning = true;
            connection.send(std::move(step.bytes), done);
            return;
        case Step::Pause:
            session->stepRunning = true;
            session->timer.expires_after(kPieceGap);
            // The error is ignored: if the wait was cancelled because the session went, the weak
            // reference in `done` no longer locks.
            session->timer.async_wait([done](const asio::error_code&) { done(); });
            return;
        case Step::Close:
            connection.close();
            break;
        case Step::Reset:
            connection.reset();
            break;
        case Step::StopReading:
            connection.stopReading();
            break;
    }
    runSteps(session);
}

void LoopbackServer::stepDone(const std::shared_ptr<Session>& session) {
    session->stepRunning = false;
    runSteps(session);
}

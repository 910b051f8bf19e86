#include "support/LoopbackServer.h"

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <utility>

#include "Server/MessageHeader.h"
#include "Server/adata.h"

namespace {

using asio::ip::tcp;

constexpr std::chrono::milliseconds kPieceGap{20};

}  // namespace

struct LoopbackServer::Session {
    explicit Session(asio::io_context& loop) : socket(loop), timer(loop) {}

    tcp::socket socket;
    asio::steady_timer timer;
    std::vector<std::uint8_t> inbox;
    std::uint8_t readBuffer[4096];
    std::deque<Step> steps;
    bool stepRunning = false;
    bool reading = true;
    bool closed = false;
};

LoopbackServer::LoopbackServer()
    : _work(asio::make_work_guard(_loop)),
      _acceptor(_loop, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    accept();
    _thread = std::thread([this] { _loop.run(); });
}

LoopbackServer::~LoopbackServer() {
    _loop.stop();
    _thread.join();
}

std::string LoopbackServer::service() const {
    return std::to_string(_acceptor.local_endpoint().port());
}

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

bool LoopbackServer::waitForClientClose(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _currentClosed; });
}

void LoopbackServer::sendRaw(std::vector<std::uint8_t> bytes) {
    addStep(Step{Step::Write, std::move(bytes)});
}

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

void LoopbackServer::accept() {
    auto session = std::make_shared<Session>(_loop);
    _acceptor.async_accept(session->socket, [this, session](const asio::error_code& error) {
        if (error) {
            return;
        }
        _session = session;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            ++_accepted;
            _currentClosed = false;
            _frames.clear();
        }
        _changed.notify_all();
        read(session);
        accept();
    });
}

void LoopbackServer::read(const std::shared_ptr<Session>& session) {
    session->socket.async_read_some(asio::buffer(session->readBuffer),
                                    [this, session](const asio::error_code& error, std::size_t n) {
                                        if (error) {
                                            markClosed(*session);
                                            return;
                                        }
                                        session->inbox.insert(session->inbox.end(),
                                                              session->readBuffer,
                                                              session->readBuffer + n);
                                        cutFrames(*session);
                                        if (session->reading) {
                                            read(session);
                                        }
                                    });
}

void LoopbackServer::cutFrames(Session& session) {
    std::vector<std::uint8_t>& inbox = session.inbox;
    for (;;) {
        adata::zero_copy_buffer stream;
        stream.set_read(inbox.data(), inbox.size());
        game::msg_header header;
        adata::read(stream, header);
        if (!stream.good() || inbox.size() - stream.read_length() < header.len) {
            return;
        }
        const auto bodyStart = inbox.begin() + static_cast<std::ptrdiff_t>(stream.read_length());
        const auto frameEnd = bodyStart + static_cast<std::ptrdiff_t>(header.len);
        Frame frame{header.type, std::vector<std::uint8_t>(inbox.begin(), frameEnd),
                    std::vector<std::uint8_t>(bodyStart, frameEnd)};
        inbox.erase(inbox.begin(), frameEnd);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_session.get() == &session) {
                _frames.push_back(std::move(frame));
            }
        }
        _changed.notify_all();
    }
}

void LoopbackServer::markClosed(Session& session) {
    session.closed = true;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_session.get() == &session) {
            _currentClosed = true;
        }
    }
    _changed.notify_all();
}

void LoopbackServer::addStep(Step step) {
    asio::post(_loop, [this, step = std::move(step)]() mutable {
        if (!_session) {
            return;
        }
        _session->steps.push_back(std::move(step));
        runSteps(_session);
    });
}

void LoopbackServer::runSteps(const std::shared_ptr<Session>& session) {
    if (session->stepRunning || session->steps.empty()) {
        return;
    }
    Step step = std::move(session->steps.front());
    session->steps.pop_front();
    asio::error_code ignored;
    switch (step.kind) {
        case Step::Write: {
            session->stepRunning = true;
            auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(step.bytes));
            asio::async_write(session->socket, asio::buffer(*bytes),
                              [this, session, bytes](const asio::error_code&, std::size_t) {
                                  stepDone(session);
                              });
            return;
        }
        case Step::Pause:
            session->stepRunning = true;
            session->timer.expires_after(kPieceGap);
            session->timer.async_wait(
                [this, session](const asio::error_code&) { stepDone(session); });
            return;
        case Step::Close:
            session->socket.shutdown(tcp::socket::shutdown_both, ignored);
            session->socket.close(ignored);
            break;
        case Step::Reset:
            session->socket.set_option(asio::socket_base::linger(true, 0), ignored);
            session->socket.close(ignored);
            break;
        case Step::StopReading:
            session->reading = false;
            break;
    }
    runSteps(session);
}

void LoopbackServer::stepDone(const std::shared_ptr<Session>& session) {
    session->stepRunning = false;
    runSteps(session);
}

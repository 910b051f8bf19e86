// The listener's accept loop and each connection's chain: read, cut frames, hand them over; one
// write at a time from the queue; one close notice, posted, whoever closed.
#include "tools/net/FrameServer.h"

#include <algorithm>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <utility>

#include "Server/FrameHeader.h"
#include "Server/MessageData.h"
#include "Server/MessageHeader.h"
#include "engine/Log.h"

namespace {

using asio::ip::tcp;

}  // namespace

// Opens nothing yet: the acceptor and the retry timer are only tied to the loop here, and the
// listener is held by reference, so it has to outlive the server.
FrameServer::FrameServer(asio::io_context& loop, FrameListener& listener)
    : _listener(listener), _acceptor(loop), _acceptRetry(loop) {}

FrameServer::~FrameServer() { close(); }

bool FrameServer::listen(std::uint16_t port) {
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    asio::error_code error;
    _acceptor.open(endpoint.protocol(), error);
    if (!error) {
        // Set before bind, where it takes effect: a restarted server can then take a port whose
        // old connections still linger in TIME_WAIT.
        _acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        _acceptor.bind(endpoint, error);
    }
    if (!error) {
        _acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        // Logged before the close below, which overwrites `error`.
        engine::log("cannot listen on 127.0.0.1:%u: %s", static_cast<unsigned>(port),
                    error.message().c_str());
        _acceptor.close(error);
        return false;
    }
    accept();
    return true;
}

std::uint16_t FrameServer::port() const {
    asio::error_code error;
    // Asks the socket rather than remembering the argument, so after listen(0) this is the port
    // the system chose.
    const tcp::endpoint local = _acceptor.local_endpoint(error);
    return error ? 0 : local.port();
}

void FrameServer::close() {
    asio::error_code ignored;
    _acceptor.close(ignored);
    _acceptRetry.cancel();
    for (const std::weak_ptr<FrameConnection>& weak : _connections) {
        if (const std::shared_ptr<FrameConnection> connection = weak.lock()) {
            // Detached before closing: the notice that close() posts then finds no listener and
            // stays silent.
            connection->detach();
            connection->close();
        }
    }
    _connections.clear();
}

void FrameServer::accept() {
    _acceptor.async_accept([this](const asio::error_code& error, tcp::socket socket) {
        // Closing the acceptor aborts the pending accept; the is_open() test covers one that had
        // already completed when close() ran.
        if (error == asio::error::operation_aborted || !_acceptor.is_open()) {
            return;
        }
        if (error) {
            acceptLater(error);
            return;
        }
        _acceptFailing = false;
        serve(std::move(socket));
        accept();
    });
}

// An accept can fail for a while (no descriptor left, say) and then succeed again: only close()
// ends the loop. One log line for each run of failures.
void FrameServer::acceptLater(const asio::error_code& error) {
    // The flag falls again at the next successful accept. A second of failures means about ten
    // tries and one log line.
    if (!_acceptFailing) {
        engine::log("cannot accept a connection: %s; trying again every %lld ms",
                    error.message().c_str(), static_cast<long long>(kAcceptRetry.count()));
    }
    _acceptFailing = true;
    _acceptRetry.expires_after(kAcceptRetry);
    _acceptRetry.async_wait([this](const asio::error_code& waited) {
        if (waited || !_acceptor.is_open()) {
            return;
        }
        accept();
    });
}

void FrameServer::serve(tcp::socket socket) {
    auto connection = std::make_shared<FrameConnection>(FrameConnection::Key{}, std::move(socket),
                                                        _listener, ++_accepted);
    // Connections own themselves through their pending handlers, so the list holds weak pointers
    // and sheds the expired ones at each accept.
    _connections.erase(std::remove_if(_connections.begin(), _connections.end(),
                                      [](const auto& weak) { return weak.expired(); }),
                       _connections.end());
    _connections.push_back(connection);
    // Comes before start(), so the listener knows the connection before its first frame. It may
    // close it right here; start() then reads nothing.
    _listener.onConnected(connection);
    connection->start();
}

// The private Key keeps creation to the server, while make_shared can still reach a public
// constructor.
FrameConnection::FrameConnection(Key, tcp::socket socket, FrameListener& listener,
                                 std::uint64_t number)
    : _socket(std::move(socket)), _listener(&listener), _number(number) {
    asio::error_code ignored;
    // Turns off Nagle's algorithm, so small frames are not held back to be merged.
    _socket.set_option(tcp::no_delay(true), ignored);
}

void FrameConnection::start() {
    if (_open) {
        read();
    }
}

void FrameConnection::send(std::vector<std::uint8_t> bytes, std::function<void()> done) {
    // The count includes the write in progress: with 256 entries queued, the next send closes the
    // connection, and its own `done` is posted below.
    if (_open && _writes.size() >= kMaxQueuedWrites) {
        engine::log("connection %llu reads nothing (%zu frames unwritten): closing",
                    static_cast<unsigned long long>(_number), _writes.size());
        close();
    }
    if (!_open) {
        postDone(std::move(done));
        return;
    }
    _writes.push_back(Write{std::move(bytes), std::move(done)});
    if (!_writing) {
        write();
    }
}

// Only a flag, tested after the current read's frames are cut, so those still arrive. With no read
// pending, a peer's close shows only when a write fails.
void FrameConnection::stopReading() { _reading = false; }

void FrameConnection::close() { shutDown(false); }

void FrameConnection::reset() { shutDown(true); }

void FrameConnection::read() {
    // One read at a time, since all share _readBuffer; the captured pointer keeps the connection
    // alive until the handler has run.
    _socket.async_read_some(
        asio::buffer(_readBuffer),
        [self = shared_from_this()](const asio::error_code& error, std::size_t bytes) {
            self->handleRead(error, bytes);
        });
}

void FrameConnection::handleRead(const asio::error_code& error, std::size_t bytes) {
    if (error || !_open) {
        close();
        return;
    }
    _inbox.insert(_inbox.end(), _readBuffer.begin(),
                  _readBuffer.begin() + static_cast<std::ptrdiff_t>(bytes));
    cutFrames();
    if (_open && _reading) {
        read();
    }
}

// Walks the inbox by offset and erases once at the end. With 40 bytes holding frames of a 6-byte
// header and a 10-byte body, `start` goes 0, 16, 32, and 8 bytes wait for the next read.
void FrameConnection::cutFrames() {
    std::size_t start = 0;
    // Tested for each frame, because onFrame may close the connection; the frames behind it are
    // then not delivered.
    while (_open) {
        const std::uint8_t* frame = _inbox.data() + start;
        const std::size_t available = _inbox.size() - start;
        game::msg_header header;
        std::size_t headerLength = 0;
        const FrameHeaderRead status =
            readFrameHeader(frame, available, MessageData::kBufferSize, header, headerLength);
        if (status == FrameHeaderRead::Malformed || status == FrameHeaderRead::TooLong) {
            engine::log("connection %llu sent a malformed frame header: closing",
                        static_cast<unsigned long long>(_number));
            close();
            return;
        }
        const std::size_t length = headerLength + header.len;
        if (status == FrameHeaderRead::Incomplete || available < length) {
            break;
        }
        if (_listener != nullptr) {
            _listener->onFrame(*this, FrameView{header.type, frame, headerLength, length});
        }
        start += length;
    }
    _inbox.erase(_inbox.begin(), _inbox.begin() + static_cast<std::ptrdiff_t>(start));
}

// Needs a queued entry and no write in progress. The buffer points into the front entry, which a
// deque leaves in place while others are appended or erased behind it.
void FrameConnection::write() {
    _writing = true;
    asio::async_write(_socket, asio::buffer(_writes.front().bytes),
                      [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                          self->handleWrite(error);
                      });
}

void FrameConnection::handleWrite(const asio::error_code& error) {
    // Cleared before close(), so that dropWrites() spares no entry after a failed write.
    _writing = false;
    Write written = std::move(_writes.front());
    _writes.pop_front();
    if (error) {
        close();
    } else if (_open && !_writes.empty()) {
        // Started before `done` runs: a send() from there finds _writing set and only queues. The
        // other way round, two writes could overlap on the socket.
        write();
    }
    // Last: it may queue the next frame.
    if (written.done) {
        written.done();
    }
}

void FrameConnection::shutDown(bool reset) {
    if (!_open) {
        return;
    }
    // Set first, so any later close or reset returns above and only one notice is posted.
    _open = false;
    asio::error_code ignored;
    if (reset) {
        // A linger time of zero makes the close below send a reset and discard unsent data.
        _socket.set_option(asio::socket_base::linger(true, 0), ignored);
    } else {
        _socket.shutdown(tcp::socket::shutdown_both, ignored);
    }
    _socket.close(ignored);
    dropWrites();
    // Posted, so onClosed never runs inside the listener's own call to close(); the captured
    // pointer keeps the connection alive until then.
    asio::post(_socket.get_executor(), [self = shared_from_this()] { self->notifyClosed(); });
}

// The write in progress keeps its bytes until its handler has run; the others go now.
void FrameConnection::dropWrites() {
    // With three entries and a write in progress, the second and third are dropped and
    // handleWrite() later takes the first.
    const auto first = _writes.begin() + (_writing ? 1 : 0);
    for (auto write = first; write != _writes.end(); ++write) {
        postDone(std::move(write->done));
    }
    _writes.erase(first, _writes.end());
}

// Posted rather than called, so `done` never runs inside the caller's send() or close().
void FrameConnection::postDone(std::function<void()> done) {
    if (done) {
        asio::post(_socket.get_executor(), std::move(done));
    }
}

void FrameConnection::notifyClosed() {
    if (_listener != nullptr) {
        _listener->onClosed(*this);
    }
}

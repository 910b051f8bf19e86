// A TCP listener on 127.0.0.1 for the game client's development peers (the practice server, the
// tests' loopback server): accepts connections, cuts each one's byte stream into frames (header
// record, then a body of the header's length) and writes whole frames in order.
//
// Everything runs on the thread of the event loop: the listener's calls, and every operation of
// the server and its connections.
#pragma once

#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class FrameConnection;

// One whole frame as it arrived; the bytes are valid during the listener's call only.
struct FrameView {
    std::uint32_t type = 0;
    const std::uint8_t* bytes = nullptr;  // header, then body
    std::size_t headerLength = 0;
    std::size_t length = 0;

    const std::uint8_t* body() const { return bytes + headerLength; }
    std::size_t bodyLength() const { return length - headerLength; }
};

class FrameListener {
public:
    virtual void onConnected(const std::shared_ptr<FrameConnection>& connection) = 0;
    virtual void onFrame(FrameConnection& connection, const FrameView& frame) = 0;
    // Once per connection, whichever side closed it, never from inside another call of the
    // listener.
    virtual void onClosed(FrameConnection& connection) = 0;

protected:
    // The listener is never destroyed through this interface.
    ~FrameListener() = default;
};

class FrameServer {
public:
    FrameServer(asio::io_context& loop, FrameListener& listener);
    ~FrameServer();
    FrameServer(const FrameServer&) = delete;
    FrameServer& operator=(const FrameServer&) = delete;

    // Listens on 127.0.0.1 at the port, or at a free one for 0. False, logged, when it cannot.
    bool listen(std::uint16_t port);
    // The port listened on; 0 before listen.
    std::uint16_t port() const;
    // Stops accepting and closes every connection; the listener hears nothing more.
    void close();

    // How long a failed accept waits before the next.
    static constexpr std::chrono::milliseconds kAcceptRetry{100};

private:
    void accept();
    void acceptLater(const asio::error_code& error);
    void serve(asio::ip::tcp::socket socket);

    FrameListener& _listener;
    asio::ip::tcp::acceptor _acceptor;
    asio::steady_timer _acceptRetry;
    bool _acceptFailing = false;
    std::vector<std::weak_ptr<FrameConnection>> _connections;
    std::uint64_t _accepted = 0;
};

class FrameConnection : public std::enable_shared_from_this<FrameConnection> {
    struct Key {};

public:
    // Frames waiting to be written before a peer that reads nothing gets its connection closed.
    static constexpr std::size_t kMaxQueuedWrites = 256;

    FrameConnection(Key, asio::ip::tcp::socket socket, FrameListener& listener,
                    std::uint64_t number);

    // Counted from 1 in the order the server accepted them: the connection's name in log lines.
    std::uint64_t number() const { return _number; }

    // Queues bytes to be written after those queued before. `done` runs once the write has
    // ended, written or dropped with the connection.
    void send(std::vector<std::uint8_t> bytes, std::function<void()> done = {});
    // Reads nothing more after the read in progress; the peer's writes then back up.
    void stopReading();
    // Closes at once; unwritten frames are dropped.
    void close();
    // Closes with a reset instead of an orderly end.
    void reset();

private:
    friend class FrameServer;
    struct Write {
        std::vector<std::uint8_t> bytes;
        std::function<void()> done;
    };

    void start();
    void detach() { _listener = nullptr; }
    void read();
    void handleRead(const asio::error_code& error, std::size_t bytes);
    void cutFrames();
    void write();
    void handleWrite(const asio::error_code& error);
    void shutDown(bool reset);
    void dropWrites();
    void postDone(std::function<void()> done);
    void notifyClosed();

    asio::ip::tcp::socket _socket;
    FrameListener* _listener;
    std::uint64_t _number;
    std::array<std::uint8_t, 4096> _readBuffer{};
    // Bytes received and not yet cut into frames; never more than one frame and one read.
    std::vector<std::uint8_t> _inbox;
    std::deque<Write> _writes;
    bool _writing = false;
    bool _reading = true;
    bool _open = true;
};

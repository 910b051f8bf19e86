// A game server for tests, on 127.0.0.1 and a free port: accepts the client, cuts its frames and
// decodes them, and does to the current client what a test asks, in order: sends well-formed,
// split, raw or malformed frames, closes, resets, or stops reading. Every wait has a time-out.
#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/RecordTestTools.h"
#include "tools/net/FrameServer.h"

class LoopbackServer : private FrameListener {
public:
    static constexpr std::chrono::milliseconds kWait{10000};

    // One frame the client sent.
    struct Frame {
        std::uint32_t type = 0;
        std::vector<std::uint8_t> bytes;  // header and body, as they arrived
        std::vector<std::uint8_t> body;

        template <class R>
        R decode() const {
            R record;
            record_test::decodeInto(body, record);
            return record;
        }
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The listening port, as a resolver's service.
    std::string service() const;

    // True once `count` clients have connected since the server started.
    bool waitForClients(int count, std::chrono::milliseconds timeout = kWait);
    // The current client's next frame.
    std::optional<Frame> nextFrame(std::chrono::milliseconds timeout = kWait);
    // True once the current connection has ended, by either side.
    bool waitForClientClose(std::chrono::milliseconds timeout = kWait);

    // What a test does to the current client, once waitForClients has seen it; each step
    // starts when the one before has ended.
    void sendRaw(std::vector<std::uint8_t> bytes);
    template <class R>
    void send(const R& record, std::uint32_t type) {
        sendRaw(record_test::frameOf(record, type));
    }
    // One write per piece, with a pause between, so that they arrive in separate reads as far
    // as TCP allows.
    void sendInPieces(const std::vector<std::uint8_t>& bytes, std::size_t pieceSize);
    void closeClient();
    void resetClient();
    void stopReading();

private:
    struct Session;
    struct Step {
        enum Kind { Write, Pause, Close, Reset, StopReading } kind;
        std::vector<std::uint8_t> bytes;
    };

    void onConnected(const std::shared_ptr<FrameConnection>& connection) override;
    void onFrame(FrameConnection& connection, const FrameView& frame) override;
    void onClosed(FrameConnection& connection) override;
    bool isCurrent(const FrameConnection& connection) const;
    void addStep(Step step);
    void runSteps(const std::shared_ptr<Session>& session);
    void stepDone(const std::shared_ptr<Session>& session);

    asio::io_context _loop;
    asio::executor_work_guard<asio::io_context::executor_type> _work;
    FrameServer _server;
    std::shared_ptr<Session> _session;  // the server thread only

    std::mutex _mutex;
    std::condition_variable _changed;
    int _accepted = 0;
    bool _currentClosed = false;
    std::deque<Frame> _frames;

    std::thread _thread;
};

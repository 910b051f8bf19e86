/*
 * Serves HTTP on one thread that runs _loop: accept() takes a connection, readHead() and
 * readBody() gather its request, and record() queues it for the test and writes the prepared
 * answer. Each step starts the next from its completion handler, and the shared pointers in the
 * handlers keep the Session alive in between. The queue and the answer are shared with the test's
 * thread under _mutex, and _arrived wakes nextRequest().
 */
#include "support/LoopbackHttpListener.h"

#include <algorithm>
#include <asio/read.hpp>
#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

using asio::ip::tcp;

// A request head larger than this ends the connection.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

std::string lowered(std::string text) {
    // std::tolower is undefined for negative characters, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The Content-Length of a request head; 0 when it has none.
std::size_t contentLength(const std::string& head) {
    const std::string lower = lowered(head);
    // The leading line break ties the match to the start of a header line, so "X-Content-Length:"
    // does not count. For "Content-Length: 12" strtoul skips the blank, stops at the line's end
    // and gives 12.
    const std::string name = "\r\ncontent-length:";
    const std::size_t at = lower.find(name);
    return at == std::string::npos ? 0
                                   : std::strtoul(lower.c_str() + at + name.size(), nullptr, 10);
}

}  // namespace

struct LoopbackHttpListener::Session {
    // If the buffer fills up before the blank line arrives, async_read_until fails and the session
    // is dropped.
    explicit Session(asio::io_context& loop) : socket(loop), input(kMaxHeadBytes) {}

    tcp::socket socket;
    asio::streambuf input;
    Request request;
};

LoopbackHttpListener::LoopbackHttpListener()
    : _work(asio::make_work_guard(_loop)),
      _acceptor(_loop, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    // The first accept is queued before the thread starts; the work guard keeps run() from
    // returning when nothing is pending.
    accept();
    _thread = std::thread([this] { _loop.run(); });
}

// The handlers use `this`, so the thread has to end before any member goes.
LoopbackHttpListener::~LoopbackHttpListener() {
    _loop.stop();
    _thread.join();
}

std::string LoopbackHttpListener::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_acceptor.local_endpoint().port()) + path;
}

// Also ends an earlier stopAnswering(), but connections already held stay unanswered.
void LoopbackHttpListener::answerWith(int status, std::string body) {
    std::lock_guard<std::mutex> lock(_mutex);
    _answering = true;
    _status = status;
    _answer = std::move(body);
}

void LoopbackHttpListener::stopAnswering() {
    std::lock_guard<std::mutex> lock(_mutex);
    _answering = false;
}

std::optional<LoopbackHttpListener::Request> LoopbackHttpListener::nextRequest(
    std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(_mutex);
    if (!_arrived.wait_for(lock, timeout, [&] { return !_requests.empty(); })) {
        return std::nullopt;
    }
    Request request = std::move(_requests.front());
    _requests.pop_front();
    return request;
}

void LoopbackHttpListener::accept() {
    auto session = std::make_shared<Session>(_loop);
    _acceptor.async_accept(session->socket, [this, session](const asio::error_code& error) {
        if (error) {
            return;
        }
        readHead(session);
        accept();
    });
}

void LoopbackHttpListener::readHead(const std::shared_ptr<Session>& session) {
    asio::async_read_until(session->socket, session->input, "\r\n\r\n",
                           [this, session](const asio::error_code& error, std::size_t headLength) {
                               if (error) {
                                   return;
                               }
                               const auto* start =
                                   static_cast<const char*>(session->input.data().data());
                               // Copied out before consume() gives up the bytes; whatever was read
                               // past the blank line stays buffered for readBody().
                               const std::string head(start, headLength);
                               session->input.consume(headLength);
                               std::istringstream requestLine(head);
                               requestLine >> session->request.method >> session->request.path;
                               readBody(session, contentLength(head));
                           });
}

// With a length of 100 and 30 bytes buffered, the body takes those 30, grows to 100, and the
// socket fills the last 70. A length of 0 goes straight to record().
void LoopbackHttpListener::readBody(const std::shared_ptr<Session>& session, std::size_t length) {
    const std::size_t buffered = session->input.size();
    if (buffered >= length) {
        const auto* start = static_cast<const char*>(session->input.data().data());
        session->request.body.assign(start, length);
        session->input.consume(length);
        record(session);
        return;
    }
    // The body may be larger than the head's limit: read it into the request itself.
    session->request.body.assign(static_cast<const char*>(session->input.data().data()), buffered);
    session->input.consume(buffered);
    // Sized before the read starts, because the read writes into the string's own storage.
    session->request.body.resize(length);
    asio::async_read(session->socket,
                     asio::buffer(&session->request.body[buffered], length - buffered),
                     [this, session](const asio::error_code& error, std::size_t) {
                         if (!error) {
                             record(session);
                         }
                     });
}

void LoopbackHttpListener::record(const std::shared_ptr<Session>& session) {
    bool answering = false;
    auto reply = std::make_shared<std::string>();
    {
        // The answer is built under the lock that queues the request, so an answerWith() made
        // after nextRequest() returned it affects later requests only.
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.push_back(session->request);
        answering = _answering;
        *reply = "HTTP/1.1 " + std::to_string(_status) +
                 " Answer\r\nContent-Length: " + std::to_string(_answer.size()) +
                 "\r\nConnection: close\r\n\r\n" + _answer;
    }
    _arrived.notify_all();
    if (!answering) {
        _held.push_back(session);
        return;
    }
    // The handler's copy of `reply` keeps the bytes alive until the write ends.
    asio::async_write(session->socket, asio::buffer(*reply),
                      [session, reply](const asio::error_code&, std::size_t) {
                          asio::error_code ignored;
                          session->socket.shutdown(tcp::socket::shutdown_both, ignored);
                          session->socket.close(ignored);
                      });
}
